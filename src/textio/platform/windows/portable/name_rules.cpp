// The pipe prefix, matched as the system matches it.
#include "textio/platform/windows/portable/name_rules.h"

#include <cctype>

namespace textio::windows_rules {
namespace {

bool isSlash(char character) {
  return character == '\\' || character == '/';
}

bool sameLetterIgnoringCase(char left, char right) {
  return std::tolower(static_cast<unsigned char>(left)) ==
         std::tolower(static_cast<unsigned char>(right));
}

} // namespace

bool isPipeName(std::string_view name) {
  // Slashes where the pattern has '/', letters in any case elsewhere.
  constexpr std::string_view PATTERN = "//./pipe/";
  if (name.size() <= PATTERN.size())
    return false;
  for (std::size_t index = 0; index < PATTERN.size(); ++index) {
    const bool matches = PATTERN[index] == '/'
                             ? isSlash(name[index])
                             : sameLetterIgnoringCase(name[index], PATTERN[index]);
    if (!matches)
      return false;
  }
  return true;
}

} // namespace textio::windows_rules
