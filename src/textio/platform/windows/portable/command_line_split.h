// The command line of a Windows process as its programs split it, with
// what the split alone knows: whether a wildcard stood outside quotes. The
// shell (cmd) expands no pattern; each program does, for the arguments
// typed without quotes. Nothing here calls the system, so the rules are
// built and tested on every platform.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace textio::windows_rules {

struct SplitArgument {
  std::u16string text;
  // A * or ? stood outside double quotes: the argument is a pattern.
  bool unquotedWildcard = false;
};

// Splits as the system's CommandLineToArgvW does: the program's name up to
// its first blank or between quotes; then arguments apart at blanks and
// tabs outside quotes, where 2n backslashes before a quote give n and the
// quote opens or closes quoting, 2n+1 give n and a quote of the text, other
// backslashes stay, and "" inside quotes is a quote of the text.
std::vector<SplitArgument> splitCommandLine(std::u16string_view commandLine);

// The names in one folder that a pattern matches, as the system lists them
// (without "." and ".."); empty when none does.
using PatternMatches = std::function<std::vector<std::u16string>(const std::u16string &pattern)>;

// The arguments with each pattern in place of the names it matches, with
// its folder before each, in the order of the names; a pattern that
// matches nothing, and every argument in quotes, stays as it is. The
// program's own name is never expanded.
std::vector<std::u16string> expandPatterns(const std::vector<SplitArgument> &arguments,
                                           const PatternMatches &matches);

} // namespace textio::windows_rules
