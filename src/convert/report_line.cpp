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

// The line is made left to right in bytes of its own with room after it,
// so that each number field may be stored in a few moves that reach into
// the next field, which is written after it; then copied whole.
namespace {

// The line, made left to right in bytes of its own with room after it, so
// that each number field may be stored in a few moves that reach into the
// next field, which is written after it; then copied whole.
using MadeLine = std::array<char, REPORT_LINE_LENGTH + textio::DECIMAL_FIELD_SLACK>;

// The id right-justified: its bytes, and what follows them in the id's
// room, which the fields written after it cover.
void writePointId(const ScratchFields &fields, MadeLine &made) {
  static_assert(LONGEST_POINT_ID <= REPORT_POINT_ID_WIDTH);
  std::memset(made.data(), ' ', REPORT_POINT_ID_WIDTH);
  std::memcpy(made.data() + REPORT_POINT_ID_WIDTH - fields.pointId.size(),
              fields.pointIdBytes.data(), LONGEST_POINT_ID);
}

void finishLine(MadeLine &made, char *line) {
  for (const ReportField &field : REPORT_NUMBER_FIELDS)
    made[field.at - 1] = ',';
  std::memcpy(line, made.data(), REPORT_LINE_LENGTH);
}

} // namespace

void writeReportLine(const ScratchFields &fields, char *line) {
  MadeLine made;
  writePointId(fields, made);
  for (std::size_t value = 0; value < MEASURED_VALUE_COUNT; ++value) {
    const ReportField &field = REPORT_NUMBER_FIELDS[value];
    char *const bytes = made.data() + field.at;
    if (fields.values[value].empty())
      std::fill_n(bytes, field.width, ' ');
    else
      textio::writeDecimalFieldOfText(fields.values[value], field.decimals, field.width, bytes);
  }
  finishLine(made, line);
}

bool writeReportLineOfRecord(std::string_view record, ReportLine &line) {
  ScratchFields fields;
  const std::optional<std::string_view> values = readScratchPointId(record, fields);
  if (!values)
    return false;
  // The id first: its copy reaches into the first field, written after it.
  MadeLine made;
  writePointId(fields, made);
  if (!textio::writeFieldsOfDecimalRow(*values, ',', REPORT_NUMBER_FIELDS, made.data())) {
    if (!readScratchValues(*values, fields))
      return false;
    writeReportLine(fields, line.data());
    return true;
  }
  finishLine(made, line.data());
  return true;
}

ReportLine formatReportLine(const ScratchFields &fields) {
  ReportLine line;
  writeReportLine(fields, line.data());
  return line;
}

} // namespace convert
