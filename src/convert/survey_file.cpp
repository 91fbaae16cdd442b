// The test of a file's first line against the start of a GSI line.
#include "convert/survey_file.h"

#include <cstddef>

namespace convert {
namespace {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::size_t INFORMATION_CHARACTERS = 4;

bool isLineEnd(char byte) {
  return byte == '\r' || byte == '\n';
}

bool isDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

// Where the first line that carries anything starts: the start of the line
// that holds the first byte other than a blank or a line end.
std::size_t firstLineWithContent(std::string_view bytes) {
  const std::size_t content = bytes.find_first_not_of(" \t\r\n");
  if (content == std::string_view::npos)
    return std::string_view::npos;
  const std::size_t lineEnd = bytes.find_last_of("\r\n", content);
  return lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
}

// A GSI-8 word: two digits, four information characters, the sign.
bool beginsAsGsiWord(std::string_view line) {
  constexpr std::size_t SIGN = 2 + INFORMATION_CHARACTERS;
  if (line.size() <= SIGN || !isDigit(line[0]) || !isDigit(line[1]))
    return false;
  for (std::size_t at = 2; at < SIGN; ++at) {
    if (isLineEnd(line[at]))
      return false;
  }
  return line[SIGN] == '+' || line[SIGN] == '-';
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
