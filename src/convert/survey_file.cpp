// The test of a file's first line against the start of a GSI line.
#include "convert/survey_file.h"

#include <cstddef>

#include "convert/gsi_line.h"
#include "textio/record_end.h"

namespace convert {
namespace {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Where the first line that carries anything starts: the start of the line
// that holds the first byte other than a blank or a line end.
// The line ends are the record ends that every reader knows.
std::size_t firstLineWithContent(std::string_view bytes) {
  std::size_t lineStart = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (textio::record_end::isEndByte(bytes[at]))
      lineStart = at + 1;
    else if (bytes[at] != ' ' && bytes[at] != '\t')
      return lineStart;
  }
  return std::string_view::npos;
}

// A word as a GSI line holds one: two digits, four information
// characters, the sign, all on the line.
bool beginsAsGsiWord(std::string_view line) {
  line = line.substr(0, textio::record_end::firstEndIn(line));
  return line.size() > GsiLine::SIGN_COLUMN && GsiLine::hasWordIndex(line.data()) &&
         GsiLine::hasSign(line.data());
}

} // namespace

bool beginsAsGsiFile(std::string_view firstBytes) {
  if (firstBytes.starts_with(UTF8_BYTE_ORDER_MARK))
    firstBytes.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
  const std::size_t start = firstLineWithContent(firstBytes);
  if (start == std::string_view::npos)
    return false;
  std::string_view line = firstBytes.substr(start);
  if (line.starts_with('*'))
    line.remove_prefix(1);
  return beginsAsGsiWord(line);
}

} // namespace convert
