// The report line, field by field from its table.
#include "convert/report_line.h"

#include <algorithm>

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

void writeReportLine(const ScratchFields &fields, char *line) {
  writeTextField(fields.pointId, {line, REPORT_POINT_ID_WIDTH});
  for (std::size_t value = 0; value < MEASURED_VALUE_COUNT; ++value) {
    const ReportField &field = REPORT_NUMBER_FIELDS[value];
    line[field.at - 1] = ',';
    const std::span<char> bytes(line + field.at, field.width);
    if (fields.values[value])
      textio::writeDecimalField(*fields.values[value], field.decimals, bytes);
    else
      std::fill(bytes.begin(), bytes.end(), ' ');
  }
}

ReportLine formatReportLine(const ScratchFields &fields) {
  ReportLine line;
  writeReportLine(fields, line.data());
  return line;
}

} // namespace convert
