// The first of the fixed-point field's two roundings: a double's exact binary
// value rounded half up to 17 significant digits. Half up, not to even, so
// that no library conversion can stand in for it.
#pragma once

#include <cstdint>

namespace textio {

inline constexpr int SIGNIFICANT_DIGITS = 17;

// A positive finite magnitude rounded half up to 17 significant digits: it is
// about 0.significand times ten to the power exponent, and significand always
// has exactly 17 digits (trailing zeros kept), 10^16 <= significand < 10^17.
struct SignificantDigits {
  std::uint64_t significand = 0;
  int exponent = 0;

  bool operator==(const SignificantDigits &) const = default;
};

// The digits for any positive finite magnitude: 128-bit arithmetic for
// normal magnitudes from about 1e-6 to 1e16, significantDigitsExact for the
// rest.
SignificantDigits significantDigits(double magnitude);
// The same digits from the exact decimal expansion of the binary value, for
// any positive finite double, subnormals included: the reference.
SignificantDigits significantDigitsExact(double magnitude);

} // namespace textio
