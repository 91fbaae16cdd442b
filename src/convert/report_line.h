// The report line and its fields: the right-justified character field and the
// fixed-point number field with its two roundings (the exact binary value to
// 17 significant digits, half up; then those digits to the places the field
// shows, half up), its sign, leading-zero and overflow rules. Pure functions:
// values in, bytes out, no heap allocation on the report line's path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace convert {

inline constexpr std::size_t REPORT_LINE_LENGTH = 58;
using ReportLine = std::array<char, REPORT_LINE_LENGTH>;

// The 58 characters of one report line, without its record end: pointId in a
// field of 12, then hz and v with 5 decimals in fields of 12, then
// slopeDistance and targetHeight with 3 decimals in fields of 9, each number
// preceded by a comma.
ReportLine formatReportLine(std::string_view pointId, double hz, double v, double slopeDistance,
                            double targetHeight);

// value right-justified in width characters with blanks on the left, or its
// leftmost width characters when it is longer; bytes are copied unchanged.
std::string formatTextField(std::string_view value, std::size_t width);
void writeTextField(std::string_view value, std::span<char> field);

// value with exactly decimals digits after a period, right-justified in width
// characters, or width asterisks when it does not fit. decimals is at least 1.
std::string formatFixedField(double value, int width, int decimals);
// The same into field, whose size is the width.
void writeFixedField(double value, int decimals, std::span<char> field);

namespace detail {

// A positive finite magnitude rounded half up to 17 significant digits: it is
// about 0.significand times ten to the power exponent, and significand always
// has exactly 17 digits (trailing zeros kept), 10^16 <= significand < 10^17.
struct SignificantDigits {
  std::uint64_t significand = 0;
  int exponent = 0;

  bool operator==(const SignificantDigits &) const = default;
};

// The digits the number field uses: 128-bit arithmetic for magnitudes from
// about 1e-6 to 1e16, significantDigitsExact for the rest.
SignificantDigits significantDigits(double magnitude);
// The same digits from the exact decimal expansion of the binary value, for
// any positive finite double, subnormals included.
SignificantDigits significantDigitsExact(double magnitude);

// writeFixedField by way of the 17 significant digits for every value, with
// no shortcut: the same bytes, kept apart so that tests can compare the two.
void writeFixedFieldGeneral(double value, int decimals, std::span<char> field);

} // namespace detail

} // namespace convert
