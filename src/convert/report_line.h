// The report line: the point id right-justified in 12 columns, then each
// measured value after a comma in its fixed-point field, the angles with 5
// decimals in 12 columns, the lengths with 3 in 9. The fields are one
// table that one loop writes; a value that is absent leaves its field
// blank. Pure functions: fields in, bytes out.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "convert/scratch_record.h"
#include "textio/numeric/decimal_row.h"

namespace convert {

inline constexpr std::size_t REPORT_LINE_LENGTH = 58;
using ReportLine = std::array<char, REPORT_LINE_LENGTH>;

// One field of the line: its first column, counted from 0, its width and,
// for a number, its places.
using ReportField = textio::RowField;

inline constexpr std::size_t REPORT_POINT_ID_WIDTH = 12;
// The number fields in the order of the measured values; a comma stands
// before each.
inline constexpr std::array<ReportField, MEASURED_VALUE_COUNT> REPORT_NUMBER_FIELDS = [] {
  constexpr std::array<std::size_t, MEASURED_VALUE_COUNT> WIDTHS = {12, 12, 9, 9};
  constexpr std::array<int, MEASURED_VALUE_COUNT> DECIMALS = {5, 5, 3, 3};
  std::array<ReportField, MEASURED_VALUE_COUNT> fields{};
  std::size_t at = REPORT_POINT_ID_WIDTH;
  for (std::size_t value = 0; value < MEASURED_VALUE_COUNT; ++value) {
    fields[value] = {at + 1, WIDTHS[value], DECIMALS[value]};
    at += 1 + WIDTHS[value];
  }
  return fields;
}();
static_assert(REPORT_NUMBER_FIELDS.back().at + REPORT_NUMBER_FIELDS.back().width ==
              REPORT_LINE_LENGTH);

// The line of an observation's fields, written at line, REPORT_LINE_LENGTH
// bytes.
void writeReportLine(const ScratchFields &fields, char *line);

// The line of a record of "scratch", made from the record and written at
// line, REPORT_LINE_LENGTH bytes: false when the bytes are not a record of
// an observation, with the bytes at line then undefined.
//   Takes first: a record whose values are each its field's text as it
//   stands or empty, all of its fields written from masks of its bytes
//   (textio::writeFieldsOfDecimalRow).
//   Else: readScratchRecord, then writeReportLine.
bool writeReportLineOfRecord(std::string_view record, char *line);
ReportLine formatReportLine(const ScratchFields &fields);

// value right-justified in field with blanks on the left, or its leftmost
// characters when it is longer; bytes are copied unchanged.
void writeTextField(std::string_view value, std::span<char> field);
std::string formatTextField(std::string_view value, std::size_t width);

} // namespace convert
