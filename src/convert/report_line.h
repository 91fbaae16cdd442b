// The report line and its text field; its number fields are the numeric
// layer's fixed-point fields (textio/numeric/fixed_field.h). Pure functions:
// values in, bytes out, no heap allocation on the report line's path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "convert/scratch_record.h"
#include "textio/numeric/fixed_field.h"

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
// value right-justified in width characters with blanks on the left, or its
// leftmost width characters when it is longer; bytes are copied unchanged.
std::string formatTextField(std::string_view value, std::size_t width);
void writeTextField(std::string_view value, std::span<char> field);

namespace report_layout {

inline constexpr std::size_t POINT_ID_WIDTH = 12;
inline constexpr std::size_t ANGLE_WIDTH = 12;
inline constexpr std::size_t LENGTH_WIDTH = 9;
static_assert(POINT_ID_WIDTH + 2 * ANGLE_WIDTH + 2 * LENGTH_WIDTH + 4 == REPORT_LINE_LENGTH);

// writeTextField for the point id. One of a scratch record's length is
// right-aligned behind blanks, which copies of lengths known here make in a
// few moves; any other length goes through writeTextField.
inline constexpr std::size_t POINT_ID_LENGTH = ScratchRecord::TEXT_LENGTH;
static_assert(POINT_ID_LENGTH < POINT_ID_WIDTH);

[[gnu::always_inline]] inline void writeReportPointId(std::string_view pointId, char *field) {
  if (pointId.size() != POINT_ID_LENGTH) {
    writeTextField(pointId, {field, POINT_ID_WIDTH});
    return;
  }
  std::memset(field, ' ', POINT_ID_WIDTH - POINT_ID_LENGTH);
  std::memcpy(field + POINT_ID_WIDTH - POINT_ID_LENGTH, pointId.data(), POINT_ID_LENGTH);
}

// The line: the point id, then each number after a comma, the two of each
// width and places written by writePair.template operator()<Decimals,
// Width>(first, second, firstField, secondField).
template <typename Numbers, typename WritePair>
[[gnu::always_inline]] inline void layOutReportLine(std::string_view pointId,
                                                    const Numbers &numbers, WritePair writePair,
                                                    char *line) {
  constexpr std::size_t HZ_AT = POINT_ID_WIDTH + 1;
  constexpr std::size_t V_AT = HZ_AT + ANGLE_WIDTH + 1;
  constexpr std::size_t DISTANCE_AT = V_AT + ANGLE_WIDTH + 1;
  constexpr std::size_t HEIGHT_AT = DISTANCE_AT + LENGTH_WIDTH + 1;
  static_assert(HEIGHT_AT + LENGTH_WIDTH == REPORT_LINE_LENGTH);
  writeReportPointId(pointId, line);
  for (const std::size_t at : {HZ_AT, V_AT, DISTANCE_AT, HEIGHT_AT})
    line[at - 1] = ',';
  writePair.template operator()<REPORT_ANGLE_DECIMALS, ANGLE_WIDTH>(numbers[0], numbers[1],
                                                                    line + HZ_AT, line + V_AT);
  writePair.template operator()<REPORT_LENGTH_DECIMALS, LENGTH_WIDTH>(
      numbers[2], numbers[3], line + DISTANCE_AT, line + HEIGHT_AT);
}

} // namespace report_layout

// The line of quotient digits written at line, REPORT_LINE_LENGTH bytes:
// where it is to be written, so that no copy of it is made, and inline in
// the loop that makes one a record.
[[gnu::always_inline]] inline void
writeReportLineOfQuotientDigits(std::string_view pointId,
                                const std::array<std::uint64_t, 4> &digits, char *line) {
  report_layout::layOutReportLine(
      pointId, digits,
      []<int Decimals, std::size_t Width>(std::uint64_t first, std::uint64_t second,
                                          char *firstField, char *secondField) {
        textio::writeTwoFixedFieldsOfQuotientDigits<Decimals, Width>(first, second, firstField,
                                                                     secondField);
      },
      line);
}

} // namespace convert
