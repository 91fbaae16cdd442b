// The program's own outputs told from their first bytes.
#include "convert/own_output.h"

#include <array>
#include <string>

#include "convert/report_layout.h"
#include "convert/survey_tables.h"

namespace convert {
namespace {

// As many bytes as are judged: a few report lines, and more than any
// table's header row or the plan's opening lines.
constexpr std::size_t JUDGED_BYTES = 4096;
constexpr std::string_view LINE_END = "\r\n";

// The plan's opening lines as the plan writes them, each ending in CR LF in
// the file.
constexpr std::array<std::string_view, 3> PLAN_OPENING = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"1200\" height=\"900\" "
    "viewBox=\"0 0 1200 900\">",
    "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>"};

bool isValueByte(char byte) {
  return byte == ' ' || byte == '-' || byte == '.' || byte == '*' || (byte >= '0' && byte <= '9');
}

// A report line without its line end: the id's columns, any bytes; then
// each value's columns after its comma.
bool isReportLine(std::string_view line) {
  if (line.size() != OBSERVATION_REPORT.lineLength())
    return false;
  std::size_t at = OBSERVATION_REPORT.fields[0].width;
  for (const LayoutField &field : OBSERVATION_REPORT.fields.subspan(1)) {
    if (line[at] != ',')
      return false;
    for (std::size_t column = at + 1; column <= at + field.width; ++column) {
      if (!isValueByte(line[column]))
        return false;
    }
    at += 1 + field.width;
  }
  return true;
}

bool beginsAsReport(std::string_view bytes) {
  std::size_t lines = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find(LINE_END);
    if (end == std::string_view::npos)
      // The rest is cut by the end of the bytes judged: a line's beginning.
      return lines > 0 && bytes.size() < OBSERVATION_REPORT.lineLength() + LINE_END.size();
    if (!isReportLine(bytes.substr(0, end)))
      return false;
    ++lines;
    bytes.remove_prefix(end + LINE_END.size());
  }
  return lines > 0;
}

bool beginsWithLine(std::string_view bytes, std::string_view line) {
  return bytes.starts_with(line) && bytes.substr(line.size()).starts_with(LINE_END);
}

bool beginsAsPlan(std::string_view bytes) {
  for (const std::string_view line : PLAN_OPENING) {
    if (!beginsWithLine(bytes, line))
      return false;
    bytes.remove_prefix(line.size() + LINE_END.size());
  }
  return true;
}

} // namespace

bool beginsAsOwnOutput(std::string_view bytes) {
  return beginsWithLine(bytes, OBSERVATIONS_HEADER) || beginsWithLine(bytes, POINTS_HEADER) ||
         beginsAsPlan(bytes) || beginsAsReport(bytes);
}

bool keptFromBatch(const textio::ReadNextBytes &readNext) {
  std::string bytes(JUDGED_BYTES, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const std::size_t count =
        readNext(std::span<char>(bytes.data() + filled, bytes.size() - filled));
    if (count == 0)
      break;
    filled += count;
  }
  bytes.resize(filled);
  // An empty file holds nothing to lose.
  return filled != 0 && !beginsAsOwnOutput(bytes);
}

} // namespace convert
