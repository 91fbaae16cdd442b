// The pipe prefixes, matched as the system matches them, and the colon of a
// hidden stream.
#include "textio/platform/windows/portable/name_rules.h"

#include <cctype>
#include <optional>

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

bool sameTextIgnoringCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size())
    return false;
  for (std::size_t index = 0; index < left.size(); ++index) {
    if (!sameLetterIgnoringCase(left[index], right[index]))
      return false;
  }
  return true;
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

// The name after a leading "\\.\", "\\?\" or "\??\", either slash; nothing
// when it has none of them.
std::optional<std::string_view> inSystemNamespace(std::string_view name) {
  if (name.size() < 4 || !isSlash(name[0]) || !isSlash(name[3]))
    return std::nullopt;
  const bool local = isSlash(name[1]) && (name[2] == '?' || name[2] == '.');
  const bool objectManager = name[1] == '?' && name[2] == '?';
  if (!local && !objectManager)
    return std::nullopt;
  return name.substr(4);
}

// "C:" followed by a slash: a path on a drive, not the drive's volume itself.
bool isDriveLetterPath(std::string_view rest) {
  return rest.size() >= 3 && isDriveLetter(rest[0]) && rest[1] == ':' && isSlash(rest[2]);
}

bool isSharePath(std::string_view rest) {
  return rest.size() >= 4 && sameTextIgnoringCase(rest.substr(0, 3), "UNC") && isSlash(rest[3]);
}

} // namespace

bool isToldOnlyByItsOpen(std::string_view name) {
  if (isPipeName(name))
    return true;
  const std::optional<std::string_view> rest = inSystemNamespace(name);
  return rest && !isDriveLetterPath(*rest) && !isSharePath(*rest);
}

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
  // The path parts, up to the pipe's own name, which must not be empty.
  std::string_view rest = name;
  const auto takePart = [&rest](std::string_view wanted) {
    const std::size_t end = rest.find_first_of("\\/");
    if (end == std::string_view::npos || !sameTextIgnoringCase(rest.substr(0, end), wanted))
      return false;
    rest.remove_prefix(end + 1);
    return true;
  };
  // Any one part, a server's name.
  const auto takeAnyPart = [&rest]() {
    const std::size_t end = rest.find_first_of("\\/");
    if (end == 0 || end == std::string_view::npos)
      return false;
    rest.remove_prefix(end + 1);
    return true;
  };
  if (rest.size() < 2 || !isSlash(rest[0]) || !isSlash(rest[1]))
    return false;
  rest.remove_prefix(2);
  std::string_view afterPrefix = rest;
  if (takePart("?") || takePart(".")) {
    afterPrefix = rest;
    if (takePart("pipe"))
      return !rest.empty();
    rest = afterPrefix;
    if (takePart("GLOBALROOT") && takePart("Device") && takePart("NamedPipe"))
      return !rest.empty();
    rest = afterPrefix;
    if (!takePart("UNC"))
      return false;
  }
  return takeAnyPart() && takePart("pipe") && !rest.empty();
}

} // namespace textio::windows_rules
