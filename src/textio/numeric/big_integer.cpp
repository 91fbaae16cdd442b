// The fixed-capacity natural number: schoolbook arithmetic on 32-bit limbs
// with 64-bit intermediates, least significant limb first, no leading zero
// limb, so that size and comparison need no scan.
#include "textio/numeric/big_integer.h"

#include <bit>
#include <limits>

namespace textio {

// Zero stores no limb at all, and isZero relies on that; 2^32 becomes the limbs {0, 1}.
BigInteger::BigInteger(std::uint64_t value) {
  for (; value != 0; value >>= LIMB_BITS)
    limbs_[size_++] = static_cast<std::uint32_t>(value);
}

int BigInteger::bitLength() const {
  if (size_ == 0)
    return 0;
  // The top limb is never zero, so its width settles the count: {0, 1} gives 32 + 1 = 33.
  return static_cast<int>(size_ - 1) * LIMB_BITS +
         static_cast<int>(std::bit_width(limbs_[size_ - 1]));
}

void BigInteger::multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::size_t index = 0; index < size_; ++index) {
    // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64, and the carry left over fits in
    // one limb.
    const std::uint64_t product = std::uint64_t{limbs_[index]} * factor + carry;
    limbs_[index] = static_cast<std::uint32_t>(product);
    carry = product >> LIMB_BITS;
  }
  if (carry != 0)
    limbs_[size_++] = static_cast<std::uint32_t>(carry);
}

void BigInteger::multiplyByPower(std::uint32_t base, int count) {
  std::uint32_t factor = 1;
  for (int step = 0; step < count; ++step) {
    // Dividing the limit tests for overflow before it happens. With base 10 the factor stops at
    // 10^9, so 10^22 is applied as 10^9, 10^9 and 10^4.
    if (factor > std::numeric_limits<std::uint32_t>::max() / base) {
      multiplyAdd(factor);
      factor = 1;
    }
    factor *= base;
  }
  multiplyAdd(factor);
}

void BigInteger::shiftLeft(int bits) {
  if (size_ == 0 || bits == 0)
    return;
  const auto limbShift = static_cast<std::size_t>(bits / LIMB_BITS);
  const int bitShift = bits % LIMB_BITS;
  limbs_[size_] = 0;
  // Runs from the top down because the result lands in the same array; going up would overwrite
  // limbs still to be read.
  for (std::size_t index = size_ + 1; index-- > 0;) {
    const std::uint32_t high = limbs_[index] << bitShift;
    // Shifting a 32-bit limb by 32 is undefined, so whole-limb shifts take no low part.
    const std::uint32_t low =
        bitShift == 0 || index == 0 ? 0 : limbs_[index - 1] >> (LIMB_BITS - bitShift);
    limbs_[index + limbShift] = high | low;
  }
  for (std::size_t index = 0; index < limbShift; ++index)
    limbs_[index] = 0;
  size_ += limbShift + 1;
  trim();
}

void BigInteger::shiftRightOne() {
  for (std::size_t index = 0; index < size_; ++index) {
    // The limb above is still unshifted here, which is why this loop runs upward.
    const std::uint32_t carried = index + 1 < size_ ? limbs_[index + 1] << (LIMB_BITS - 1) : 0;
    limbs_[index] = (limbs_[index] >> 1) | carried;
  }
  trim();
}

void BigInteger::subtract(const BigInteger &other) {
  std::uint64_t borrow = 0;
  for (std::size_t index = 0; index < size_; ++index) {
    const std::uint64_t subtrahend = (index < other.size_ ? other.limbs_[index] : 0) + borrow;
    // For {0, 1} - {1}, the low limb borrows and becomes 2^32 - 1, the upper becomes 0 and is
    // trimmed.
    borrow = subtrahend > limbs_[index] ? 1 : 0;
    limbs_[index] = static_cast<std::uint32_t>((borrow << LIMB_BITS) + limbs_[index] - subtrahend);
  }
  trim();
}

std::uint32_t BigInteger::divideWithRemainder(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (std::size_t index = size_; index-- > 0;) {
    // The remainder is below divisor, so each quotient digit fits in a limb.
    const std::uint64_t dividend = (remainder << LIMB_BITS) | limbs_[index];
    limbs_[index] = static_cast<std::uint32_t>(dividend / divisor);
    remainder = dividend % divisor;
  }
  trim();
  return static_cast<std::uint32_t>(remainder);
}

bool operator>=(const BigInteger &left, const BigInteger &right) {
  if (left.size_ != right.size_)
    return left.size_ > right.size_;
  for (std::size_t index = left.size_; index-- > 0;) {
    if (left.limbs_[index] != right.limbs_[index])
      return left.limbs_[index] > right.limbs_[index];
  }
  return true;
}

void BigInteger::trim() {
  // Testing size_ first keeps the index from wrapping when every limb is zero.
  while (size_ > 0 && limbs_[size_ - 1] == 0)
    --size_;
}

} // namespace textio
