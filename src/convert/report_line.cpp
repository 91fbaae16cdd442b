// The report line of a record, field by field from its layout's table.
#include "convert/report_line.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "convert/scratch_record.h"

namespace convert {
namespace {

// text right-justified in the width bytes at field; it is no wider.
void writeRightJustified(std::string_view text, std::size_t width, char *field) {
  char *const start = std::fill_n(field, width - text.size(), ' ');
  if (!text.empty())
    std::memcpy(start, text.data(), text.size());
}

// The id at the start of record, between its apostrophes, each doubled one
// taken once, right-justified in its field; record then holds what follows
// it. False when it is not there or is wider than its field.
bool writePointIdField(std::string_view &record, std::size_t width, char *field) {
  if (record.empty() || record[0] != SCRATCH_QUOTE)
    return false;
  std::array<char, LONGEST_POINT_ID> id;
  std::size_t length = 0;
  for (std::size_t at = 1; at < record.size(); ++at) {
    if (record[at] == SCRATCH_QUOTE) {
      if (at + 1 == record.size() || record[at + 1] != SCRATCH_QUOTE) {
        writeRightJustified({id.data(), length}, width, field);
        record.remove_prefix(at + 1);
        return true;
      }
      ++at;
    }
    if (length == width)
      return false;
    id[length++] = record[at];
  }
  return false;
}

// The value after the comma at the start of record, right-justified in its
// field; record then holds what follows it.
bool writeValueField(std::string_view &record, const LayoutField &layoutField, char *field) {
  if (record.empty() || record[0] != SCRATCH_SEPARATOR)
    return false;
  record.remove_prefix(1);
  // One pass to the next comma, each byte judged on the way.
  std::size_t length = 0;
  bool refused = false;
  while (length < record.size() && record[length] != SCRATCH_SEPARATOR)
    refused |= !textio::isFixedTextByte(record[length++]);
  if (refused || length > layoutField.width)
    return false;
  const std::string_view text = record.substr(0, length);
  writeRightJustified(text, layoutField.width, field);
  record.remove_prefix(text.size());
  return true;
}

} // namespace

bool writeReportLineOfRecord(const ReportLayout &layout, std::string_view record, char *line) {
  const LayoutField &idField = layout.fields[0];
  if (!writePointIdField(record, idField.width, line))
    return false;
  line += idField.width;
  for (const LayoutField &field : layout.fields.subspan(1)) {
    *line++ = SCRATCH_SEPARATOR;
    if (!writeValueField(record, field, line))
      return false;
    line += field.width;
  }
  return record.empty();
}

} // namespace convert
