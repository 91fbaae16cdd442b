// The report line, field by field from its table.
#include "convert/report_line.h"

#include <algorithm>
#include <cstring>

namespace convert {

void writeTextField(std::string_view value, std::span<char> field) {
  if (value.size() >= field.size()) {
    std::copy_n(value.begin(), field.size(), field.begin());
    return;
  }
  const auto start = std::fill_n(field.begin(), field.size() - value.size(), ' ');
  std::copy(value.begin(), value.end(), start);
}

std::string formatTextField(std::string_view value, std::size_t width) {
  std::string field(width, ' ');
  writeTextField(value, field);
  return field;
}

namespace {

// The line, made in bytes of its own with room after it, so that a number
// field may be stored in a few moves that reach into the bytes after it,
// which are written after it; then copied whole.
using MadeLine = std::array<char, REPORT_LINE_LENGTH + textio::DECIMAL_FIELD_SLACK>;

void writeValueFields(const ScratchFields &fields, MadeLine &made) {
  for (std::size_t value = 0; value < MEASURED_VALUE_COUNT; ++value) {
    const ReportField &field = REPORT_NUMBER_FIELDS[value];
    char *const bytes = made.data() + field.at;
    if (fields.values[value].empty())
      std::fill_n(bytes, field.width, ' ');
    else
      textio::writeDecimalFieldOfText(fields.values[value], field.decimals, field.width, bytes);
  }
}

// The id and the commas around the value fields, and the line copied out.
void finishLine(const ScratchFields &fields, MadeLine &made, char *line) {
  writeTextField(fields.pointId, {made.data(), REPORT_POINT_ID_WIDTH});
  for (const ReportField &field : REPORT_NUMBER_FIELDS)
    made[field.at - 1] = ',';
  std::memcpy(line, made.data(), REPORT_LINE_LENGTH);
}

} // namespace

void writeReportLine(const ScratchFields &fields, char *line) {
  MadeLine made;
  writeValueFields(fields, made);
  finishLine(fields, made, line);
}

bool writeReportLineOfRecord(std::string_view record, char *line) {
  ScratchFields fields;
  const std::optional<std::string_view> values = readScratchPointId(record, fields);
  if (!values)
    return false;
  MadeLine made;
  if (!textio::writeFieldsOfDecimalRow(*values, ',', REPORT_NUMBER_FIELDS, made.data())) {
    if (!readScratchValues(*values, fields))
      return false;
    writeValueFields(fields, made);
  }
  finishLine(fields, made, line);
  return true;
}

ReportLine formatReportLine(const ScratchFields &fields) {
  ReportLine line;
  writeReportLine(fields, line.data());
  return line;
}

} // namespace convert
