// The Windows command line split and its patterns expanded.
#include "textio/platform/windows/portable/command_line_split.h"

#include <algorithm>

namespace textio::windows_rules {
namespace {

bool isBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t';
}

bool isWildcard(char16_t unit) {
  return unit == u'*' || unit == u'?';
}

// The program's name: no backslash rule, only quotes.
std::size_t splitProgramName(std::u16string_view line, std::vector<SplitArgument> &arguments) {
  SplitArgument program;
  std::size_t at = 0;
  bool quoted = false;
  for (; at < line.size(); ++at) {
    const char16_t unit = line[at];
    if (unit == u'"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && isBlank(unit))
      break;
    program.text += unit;
  }
  arguments.push_back(std::move(program));
  return at;
}

// The folder part of a pattern, the separator or drive colon included.
std::u16string folderOf(const std::u16string &pattern) {
  const std::size_t end = pattern.find_last_of(u"\\/:");
  return end == std::u16string::npos ? std::u16string() : pattern.substr(0, end + 1);
}

char16_t foldedLetter(char16_t unit) {
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

// The order the system lists a folder's names in, letter case aside.
bool listedBefore(const std::u16string &left, const std::u16string &right) {
  return std::lexicographical_compare(
      left.begin(), left.end(), right.begin(), right.end(),
      [](char16_t a, char16_t b) { return foldedLetter(a) < foldedLetter(b); });
}

} // namespace

std::vector<SplitArgument> splitCommandLine(std::u16string_view line) {
  std::vector<SplitArgument> arguments;
  std::size_t at = splitProgramName(line, arguments);
  for (;;) {
    while (at < line.size() && isBlank(line[at]))
      ++at;
    if (at >= line.size())
      return arguments;
    SplitArgument argument;
    bool quoted = false;
    while (at < line.size() && (quoted || !isBlank(line[at]))) {
      std::size_t backslashes = 0;
      while (at < line.size() && line[at] == u'\\') {
        ++backslashes;
        ++at;
      }
      if (at < line.size() && line[at] == u'"') {
        argument.text.append(backslashes / 2, u'\\');
        if (backslashes % 2 == 1) {
          argument.text += u'"';
        } else if (quoted && at + 1 < line.size() && line[at + 1] == u'"') {
          argument.text += u'"';
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
        continue;
      }
      argument.text.append(backslashes, u'\\');
      if (backslashes > 0 || at >= line.size())
        continue;
      if (!quoted && isWildcard(line[at]))
        argument.unquotedWildcard = true;
      argument.text += line[at++];
    }
    arguments.push_back(std::move(argument));
  }
}

std::vector<std::u16string> expandPatterns(const std::vector<SplitArgument> &arguments,
                                           const PatternMatches &matches) {
  std::vector<std::u16string> expanded;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const SplitArgument &argument = arguments[index];
    std::vector<std::u16string> names;
    if (index > 0 && argument.unquotedWildcard)
      names = matches(argument.text);
    if (names.empty()) {
      expanded.push_back(argument.text);
      continue;
    }
    std::sort(names.begin(), names.end(), listedBefore);
    const std::u16string folder = folderOf(argument.text);
    for (const std::u16string &name : names)
      expanded.push_back(folder + name);
  }
  return expanded;
}

} // namespace textio::windows_rules
