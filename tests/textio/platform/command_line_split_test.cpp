// The Windows command line as its programs split it, and the patterns
// typed outside quotes expanded into the names they match.
#include "textio/platform/windows/portable/command_line_split.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using textio::windows_rules::expandPatterns;
using textio::windows_rules::SplitArgument;
using textio::windows_rules::splitCommandLine;

TEST(CommandLineSplit, SplitsAsTheSystemDoes) {
  struct Case {
    std::u16string line;
    std::vector<std::u16string> arguments;
    const char *why;
  };
  const Case cases[] = {
      {u"gsi2csv.exe a.gsi b.csv", {u"gsi2csv.exe", u"a.gsi", u"b.csv"}, "plain"},
      {u"\"C:\\Program Files\\g\\gsi2csv.exe\" a",
       {u"C:\\Program Files\\g\\gsi2csv.exe", u"a"},
       "the program's name in quotes, its backslashes as they are"},
      {u"g  \t a.gsi\t\"my report.csv\"  ",
       {u"g", u"a.gsi", u"my report.csv"},
       "blanks and tabs between, a blank in quotes"},
      {u"g C:\\dir\\a.gsi", {u"g", u"C:\\dir\\a.gsi"}, "backslashes before no quote stay"},
      {u"g a\\\\\"b c\"", {u"g", u"a\\b c"}, "two backslashes before a quote give one"},
      {u"g a\\\"b", {u"g", u"a\"b"}, "one backslash before a quote gives the quote"},
      {u"g a\\\\\\\"b", {u"g", u"a\\\"b"}, "three give a backslash and the quote"},
      {u"g \"a\"\"b\"", {u"g", u"a\"b"}, "two quotes inside quotes give one"},
      {u"g \"\"", {u"g", u""}, "an empty argument in quotes"},
      {u"g", {u"g"}, "the program alone"},
      {u"g \"dir\\\\\"", {u"g", u"dir\\"}, "a folder with its backslash before the closing quote"},
  };
  for (const Case &item : cases) {
    std::vector<std::u16string> split;
    for (const SplitArgument &argument : splitCommandLine(item.line))
      split.push_back(argument.text);
    EXPECT_EQ(split, item.arguments) << item.why;
  }
}

TEST(CommandLineSplit, OnlyAWildcardOutsideQuotesMakesAPattern) {
  struct Case {
    std::u16string line;
    std::vector<bool> patterns;
  };
  const Case cases[] = {
      {u"g *.gsi", {false, true}},      {u"g a?.gsi b.csv", {false, true, false}},
      {u"g \"*.gsi\"", {false, false}}, {u"g \"my dir\"\\*.gsi", {false, true}},
      {u"g \"my *\"x", {false, false}}, {u"g*.exe a", {false, false}},
  };
  for (const Case &item : cases) {
    std::vector<bool> patterns;
    for (const SplitArgument &argument : splitCommandLine(item.line))
      patterns.push_back(argument.unquotedWildcard);
    EXPECT_EQ(patterns, item.patterns) << std::string(item.line.begin(), item.line.end());
  }
}

TEST(CommandLineSplit, APatternBecomesTheNamesItMatchesWithItsFolder) {
  const std::map<std::u16string, std::vector<std::u16string>> folder = {
      {u"*.gsi", {u"b.gsi", u"A.gsi", u"c.GSI"}},
      {u"sub\\*.gsi", {u"x.gsi"}},
      {u"C:*.csv", {u"r.csv"}},
  };
  const auto matches = [&](const std::u16string &pattern) {
    const auto found = folder.find(pattern);
    return found == folder.end() ? std::vector<std::u16string>{} : found->second;
  };
  struct Case {
    std::u16string line;
    std::vector<std::u16string> expanded;
    const char *why;
  };
  const Case cases[] = {
      {u"g *.gsi", {u"g", u"A.gsi", u"b.gsi", u"c.GSI"}, "in the system's order, case aside"},
      {u"g sub\\*.gsi r.csv", {u"g", u"sub\\x.gsi", u"r.csv"}, "with the pattern's folder"},
      {u"g C:*.csv", {u"g", u"C:r.csv"}, "with the pattern's drive"},
      {u"g *.txt", {u"g", u"*.txt"}, "a pattern that matches nothing stays"},
      {u"g \"*.gsi\"", {u"g", u"*.gsi"}, "a pattern in quotes stays"},
      {u"*.gsi a", {u"*.gsi", u"a"}, "the program's name is never expanded"},
  };
  for (const Case &item : cases)
    EXPECT_EQ(expandPatterns(splitCommandLine(item.line), matches), item.expanded) << item.why;
}

} // namespace
