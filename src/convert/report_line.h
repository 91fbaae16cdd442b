// The report line and its text field; its number fields are the numeric
// layer's fixed-point fields (textio/numeric/fixed_field.h). Pure functions:
// values in, bytes out, no heap allocation on the report line's path.
#pragma once

#include <array>
#include <cstddef>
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

} // namespace convert
