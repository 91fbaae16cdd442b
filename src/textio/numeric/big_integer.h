// A natural number of fixed capacity, for the exact paths of both number
// directions: the decimal expansion of a double's binary value for the
// fixed-point field, and the quotient of a decimal text's digits by a power
// of ten in the conversion to double. No heap: the limbs live in the object, and each
// user asserts that its largest operand fits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace textio {

class BigInteger {
public:
  static constexpr int LIMB_BITS = 32;
  // The conversion to double needs 3821 bits (decimal_number.cpp), the
  // 17 significant digits 2547 (significant_digits.cpp).
  static constexpr int CAPACITY_BITS = 121 * LIMB_BITS;

  explicit BigInteger(std::uint64_t value = 0);

  bool isZero() const { return size_ == 0; }
  int bitLength() const;

  // this = this * factor + addend.
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend = 0);
  // this = this * base^count, in factors of base that fit in a limb.
  void multiplyByPower(std::uint32_t base, int count);
  void shiftLeft(int bits);
  void shiftRightOne();
  // this = this - other; requires this >= other.
  void subtract(const BigInteger &other);
  // this = this / divisor; returns the remainder. divisor is not 0.
  std::uint32_t divideWithRemainder(std::uint32_t divisor);

  friend bool operator>=(const BigInteger &left, const BigInteger &right);

private:
  static constexpr std::size_t LIMB_CAPACITY = CAPACITY_BITS / LIMB_BITS;

  void trim();

  // Least significant first; one limb beyond the capacity for the top of a
  // shift, which is zero when the result fits.
  std::array<std::uint32_t, LIMB_CAPACITY + 1> limbs_{};
  std::size_t size_ = 0;
};

} // namespace textio
