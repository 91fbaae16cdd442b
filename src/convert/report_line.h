// The report line and its text field; its number fields are the numeric
// layer's fixed-point fields (textio/numeric/fixed_field.h). Pure functions:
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

// The places of the angles and of the lengths.
inline constexpr int REPORT_ANGLE_DECIMALS = 5;
inline constexpr int REPORT_LENGTH_DECIMALS = 3;

// The same line for numbers given by the eight digits (offsets 0 to 9, first
// digit lowest, leading zeros included) of whole numbers n below 10^8 each,
// the values being n / 10^5 for the angles and n / 10^3 for the lengths as
// a double division gives them.
//   Takes: such digits.
//   Equivalent to: formatReportLine of those quotients, whose fields the
//   numeric layer's eight-digit tier writes from these same digits
//   (textio::writeFixedFieldOfQuotientDigits); no quotient is made here.
ReportLine formatReportLineOfQuotientDigits(std::string_view pointId,
                                            const std::array<std::uint64_t, 4> &digits);
// The same line written at line, REPORT_LINE_LENGTH bytes: where it is to be
// written, so that no copy of it is made.
void writeReportLineOfQuotientDigits(std::string_view pointId,
                                     const std::array<std::uint64_t, 4> &digits, char *line);

// value right-justified in width characters with blanks on the left, or its
// leftmost width characters when it is longer; bytes are copied unchanged.
std::string formatTextField(std::string_view value, std::size_t width);
void writeTextField(std::string_view value, std::span<char> field);

} // namespace convert
