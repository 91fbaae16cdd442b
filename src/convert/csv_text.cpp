// Fields and rows of comma-separated values.
#include "convert/csv_text.h"

namespace convert {
namespace {

constexpr char QUOTE = '"';

} // namespace

bool csvFieldNeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void appendCsvField(std::string &row, std::string_view field) {
  if (!csvFieldNeedsQuotes(field)) {
    row += field;
    return;
  }
  row += QUOTE;
  for (const char byte : field) {
    row += byte;
    if (byte == QUOTE)
      row += QUOTE;
  }
  row += QUOTE;
}

std::string csvRow(std::initializer_list<std::string_view> fields) {
  std::string row;
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first)
      row += ',';
    first = false;
    appendCsvField(row, field);
  }
  row += CSV_ROW_END;
  return row;
}

} // namespace convert
