// The words for the lines left out of the report: the kinds in their order,
// singular and plural, the first five line numbers and the mark of more.
#include "convert/passed_over_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using convert::LineKind;

std::string noticeOf(const std::vector<std::pair<LineKind, std::uint64_t>> &lines) {
  convert::PassedOverLines passedOver;
  for (const auto &[kind, line] : lines)
    passedOver.add(kind, line);
  return passedOver.notice();
}

TEST(PassedOverLines, CountsTheKindsInTheirOrderWithTheFirstLines) {
  struct Case {
    std::vector<std::pair<LineKind, std::uint64_t>> lines;
    std::string notice;
  };
  const Case cases[] = {
      {{{LineKind::Other, 2}},
       "1 line is not an observation and is not in the report: 1 other line (GSI line 2)"},
      {{{LineKind::Station, 498},
        {LineKind::Station, 499},
        {LineKind::Station, 527},
        {LineKind::Coordinate, 528},
        {LineKind::Station, 531}},
       "5 lines are not observations and are not in the report: 4 station lines (GSI lines 498, "
       "499, 527, 531), 1 coordinate line (GSI line 528)"},
      {{{LineKind::Other, 9},
        {LineKind::Code, 8},
        {LineKind::Coordinate, 7},
        {LineKind::Station, 1},
        {LineKind::Station, 2},
        {LineKind::Station, 3},
        {LineKind::Station, 5},
        {LineKind::Station, 6},
        {LineKind::Station, 10},
        {LineKind::Station, 11}},
       "10 lines are not observations and are not in the report: 7 station lines (GSI lines 1, "
       "2, 3, 5, 6, ...), 1 coordinate line (GSI line 7), 1 code line (GSI line 8), 1 other line "
       "(GSI line 9)"},
      {{{LineKind::Code, 1},
        {LineKind::Code, 2},
        {LineKind::Code, 3},
        {LineKind::Code, 4},
        {LineKind::Code, 5}},
       "5 lines are not observations and are not in the report: 5 code lines (GSI lines 1, 2, 3, "
       "4, 5)"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(noticeOf(c.lines), c.notice);
}

} // namespace

namespace {

struct LeftOut {
  LineKind kind;
  std::uint64_t line;
  bool unusual;
};

std::string kindsOf(const std::vector<LeftOut> &lines) {
  convert::PassedOverLines passedOver;
  for (const LeftOut &line : lines)
    passedOver.add(line.kind, line.line, line.unusual);
  return passedOver.kinds();
}

TEST(PassedOverLines, LinesNotInTheUsualLayoutAreNamedAfterTheirKind) {
  struct Case {
    std::vector<LeftOut> lines;
    std::string kinds;
  };
  const Case cases[] = {
      {{{LineKind::Station, 1, true}}, "1 station line (GSI line 1), not in the usual layout"},
      {{{LineKind::Station, 1, true}, {LineKind::Station, 4, false}},
       "2 station lines (GSI lines 1, 4), 1 of them not in the usual layout (GSI line 1)"},
      {{{LineKind::Station, 1, true},
        {LineKind::Station, 40, true},
        {LineKind::Station, 80, true},
        {LineKind::Station, 90, true},
        {LineKind::Station, 95, true},
        {LineKind::Station, 99, true},
        {LineKind::Code, 2, true},
        {LineKind::Code, 3, false}},
       "6 station lines (GSI lines 1, 40, 80, 90, 95, ...), 6 of them not in the usual layout "
       "(GSI lines 1, 40, 80, 90, 95, ...), 2 code lines (GSI lines 2, 3), 1 of them not in the "
       "usual layout (GSI line 2)"},
      {{{LineKind::Coordinate, 7, false}, {LineKind::Coordinate, 8, true}},
       "2 coordinate lines (GSI lines 7, 8), 1 of them not in the usual layout (GSI line 8)"},
  };
  for (const Case &example : cases)
    EXPECT_EQ(kindsOf(example.lines), example.kinds);
}

} // namespace
