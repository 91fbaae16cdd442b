// The IEEE 754 double as bits: its fields, the one set of constants that
// name them, and the exact value of a double as a whole number times a power
// of two. What reads a double's binary value or builds one from bits does it
// here.
#pragma once

#include <bit>
#include <cstdint>

namespace textio {

// The fraction field; with the hidden bit of a normal double, the 53 bits of
// the significand.
inline constexpr int FRACTION_BITS = 52;
inline constexpr int SIGNIFICAND_BITS = FRACTION_BITS + 1;
inline constexpr std::uint64_t HIDDEN_BIT = std::uint64_t{1} << FRACTION_BITS;
inline constexpr std::uint64_t FRACTION_MASK = HIDDEN_BIT - 1;
// 2^53: every whole number below it is a double.
inline constexpr std::uint64_t EXACT_INTEGER_LIMIT = HIDDEN_BIT << 1;

// The exponent field holds the exponent of 1.fraction plus EXPONENT_BIAS;
// its largest value marks the infinities and NaNs, and 0 the subnormals,
// which have the exponent of the smallest normal.
inline constexpr int EXPONENT_BIAS = 1023;
inline constexpr int MAX_BIASED_EXPONENT = 2047;
inline constexpr int MIN_NORMAL_EXPONENT = 1 - EXPONENT_BIAS;
// Derived: the exponent field less this is the exponent of the whole-number
// significand, 1fraction, which is 2^52 times 1.fraction.
inline constexpr int INTEGER_SIGNIFICAND_BIAS = EXPONENT_BIAS + FRACTION_BITS;
// A subnormal is its fraction times 2^SUBNORMAL_EXPONENT, -1074.
inline constexpr int SUBNORMAL_EXPONENT = MIN_NORMAL_EXPONENT - FRACTION_BITS;

// Adding 1.5 * 2^52 to a double of magnitude below 2^51 leaves it in
// [2^52, 2^53), where the spacing is 1: the sum is the value rounded to a
// whole number, and that number is the difference of the two bit patterns.
inline constexpr double ROUNDING_SHIFT = 0x1.8p52;
static_assert(ROUNDING_SHIFT == 1.5 * static_cast<double>(HIDDEN_BIT));

inline int biasedExponentOf(double value) {
  return static_cast<int>(std::bit_cast<std::uint64_t>(value) >> FRACTION_BITS) &
         MAX_BIASED_EXPONENT;
}

// A double's value as significand * 2^exponent, exactly.
struct BinaryValue {
  std::uint64_t significand = 0;
  int exponent = 0;
};

// The binary value of a finite magnitude; zero has significand 0.
inline BinaryValue binaryValueOf(double magnitude) {
  const std::uint64_t fraction = std::bit_cast<std::uint64_t>(magnitude) & FRACTION_MASK;
  const int biased = biasedExponentOf(magnitude);
  if (biased == 0)
    return {fraction, SUBNORMAL_EXPONENT};
  return {fraction | HIDDEN_BIT, biased - INTEGER_SIGNIFICAND_BIAS};
}

// The positive normal double of the biased exponent, 1 to
// MAX_BIASED_EXPONENT - 1, and the significand, HIDDEN_BIT to 2^53 - 1.
inline double normalDouble(int biasedExponent, std::uint64_t significand) {
  return std::bit_cast<double>((static_cast<std::uint64_t>(biasedExponent) << FRACTION_BITS) |
                               (significand & FRACTION_MASK));
}

} // namespace textio
