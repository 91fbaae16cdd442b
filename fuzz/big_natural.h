// Natural numbers of any size, just enough for the exact references of the
// fuzz targets: multiplication by a small factor, shifting, comparison, and
// decimal digits. Limbs are stored least significant first in a base that
// is 2^32 for comparisons with binary values, or 10^9 for decimal text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

// Adds one to the decimal digits, carrying leftwards; true when the carry
// ran out of the leftmost digit (all of them were nines).
inline bool incremented(std::string &digits) {
  for (std::size_t index = digits.size(); index-- > 0;) {
    if (digits[index] != '9') {
      ++digits[index];
      return false;
    }
    digits[index] = '0';
  }
  return true;
}

template <std::uint64_t BASE> class BigNatural {
public:
  explicit BigNatural(std::uint64_t value = 0) {
    while (value > 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value % BASE));
      value /= BASE;
    }
  }

  bool isZero() const { return limbs_.empty(); }

  // this = this * factor + addend
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend = 0) {
    std::uint64_t carry = addend;
    for (std::uint32_t &limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % BASE);
      carry = product / BASE;
    }
    while (carry > 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % BASE));
      carry /= BASE;
    }
    trim();
  }

  void multiplyByPower(std::uint32_t factor, int exponent) {
    for (int step = 0; step < exponent; ++step)
      multiplyAdd(factor);
  }

  // Negative, zero or positive as left is below, equal to or above right.
  friend int compare(const BigNatural &left, const BigNatural &right) {
    if (left.limbs_.size() != right.limbs_.size())
      return left.limbs_.size() < right.limbs_.size() ? -1 : 1;
    for (std::size_t index = left.limbs_.size(); index-- > 0;) {
      if (left.limbs_[index] != right.limbs_[index])
        return left.limbs_[index] < right.limbs_[index] ? -1 : 1;
    }
    return 0;
  }

  // The decimal digits, without leading zeros ("0" for zero); base 10^9 only.
  std::string decimalDigits() const {
    static_assert(BASE == 1000000000, "decimal digits need the decimal base");
    if (limbs_.empty())
      return "0";
    std::string digits = std::to_string(limbs_.back());
    for (std::size_t index = limbs_.size() - 1; index-- > 0;) {
      const std::string limb = std::to_string(limbs_[index]);
      digits += std::string(9 - limb.size(), '0') + limb;
    }
    return digits;
  }

private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0)
      limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

using BinaryNatural = BigNatural<std::uint64_t{1} << 32>;
using DecimalNatural = BigNatural<1000000000>;

// A positive finite double as significand times two to the exponent.
struct BinaryValue {
  std::uint64_t significand = 0;
  int exponent = 0;
};

inline BinaryValue binaryValueOf(double magnitude) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof magnitude);
  __builtin_memcpy(&bits, &magnitude, sizeof bits);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0)
    return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

} // namespace fuzzing
