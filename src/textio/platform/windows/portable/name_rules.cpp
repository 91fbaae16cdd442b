// The pipe prefix, matched as the system matches it.
#include "textio/platform/windows/portable/name_rules.h"

#include <cctype>

namespace textio::windows_rules {
namespace {

bool isSlash(char character) {
  return character == '\\' || character == '/';
}

bool sameLetterIgnoringCase(char left, char right) {
  // The casts matter for bytes above 0x7F: where char is signed they are negative, and
  // std::tolower is undefined for negative values other than EOF.
  return std::tolower(static_cast<unsigned char>(left)) ==
         std::tolower(static_cast<unsigned char>(right));
}

bool isDriveLetter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// The name without a leading "\\?\" or "\\.\", either slash.
std::string_view withoutDevicePrefix(std::string_view name) {
  if (name.size() >= 4 && isSlash(name[0]) && isSlash(name[1]) &&
      (name[2] == '?' || name[2] == '.') && isSlash(name[3]))
    return name.substr(4);
  return name;
}

} // namespace

bool hasStreamColon(std::string_view name) {
  // A colon inside a pipe's own name names no stream, so "\\.\pipe\a:b" gives false.
  if (isPipeName(name))
    return false;
  // The prefix goes first, so that the drive letter behind it stands at the front: "\\?\C:\a.txt"
  // shrinks to "\a.txt" and has no colon left, while "C:\a.txt:x" keeps its second one.
  std::string_view rest = withoutDevicePrefix(name);
  if (rest.size() >= 2 && isDriveLetter(rest[0]) && rest[1] == ':')
    rest.remove_prefix(2);
  return rest.find(':') != std::string_view::npos;
}

std::u16string longPathForm(std::u16string_view fullPath) {
  if (fullPath.size() <= LONGEST_USUAL_PATH)
    return std::u16string(fullPath);
  // This test must precede the one for shares, because a device prefix begins with two backslashes
  // as well.
  if (fullPath.starts_with(u"\\\\?\\") || fullPath.starts_with(u"\\\\.\\"))
    return std::u16string(fullPath);
  // The share's own two backslashes are dropped: "\\server\share\a" becomes
  // "\\?\UNC\server\share\a".
  if (fullPath.starts_with(u"\\\\"))
    return u"\\\\?\\UNC\\" + std::u16string(fullPath.substr(2));
  return u"\\\\?\\" + std::u16string(fullPath);
}

bool isPipeName(std::string_view name) {
  // Slashes where the pattern has '/', letters in any case elsewhere.
  constexpr std::string_view PATTERN = "//./pipe/";
  // The bare nine-character prefix names no pipe; the check also keeps the loop's indexing within
  // name.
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
