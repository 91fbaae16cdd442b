// The whole program over the lines a survey file holds, on the fake
// platform: observations among station, coordinate and code lines, the
// notice that counts the lines left out, a file without an observation,
// the stop at a line that cannot be converted once every line before it is
// in the report, and the lines that carry nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/program_run.h"

namespace {

using testing_support::FakePlatform;
using testing_support::ProgramRun;

const std::string OBSERVATION =
    "110001+00001001 21.322+21732048 22.322+09132707 31..00+00106000 87..10+00001300 ";
const std::string OBSERVATION_LINE = "    00001001,   217.32048,    91.32707,  106.000,    1.300";
const std::string STATION =
    "110002+00000ST1 25.322+00000000 84..10+00001000 85..10+00002000 86..10+00000100 ";
const std::string COORDINATE = "*110003+00000000000000P2 81..00-0000000000068507 ";
const std::string CODE = "410004+?......2 42....+0000BP04 ";

struct Conversion {
  ProgramRun outcome;
  std::string report;
};

Conversion convert(const std::string &gsi) {
  FakePlatform platform;
  platform.setArguments({"in.gsi", "out.csv"});
  platform.addFile("in.gsi", gsi);
  platform.setStandardInput({});
  Conversion run{testing_support::runProgram(platform), {}};
  run.report = platform.hasFile("out.csv") ? platform.contents("out.csv") : "<none>";
  return run;
}

std::string lines(std::initializer_list<std::string> each, const std::string &end = "\r\n") {
  std::string joined;
  for (const std::string &line : each)
    joined += line + end;
  return joined;
}

// Words 88 of 16 bytes each, as many as count.
std::string wordsOf88(std::size_t count) {
  std::string words;
  for (std::size_t word = 0; word < count; ++word)
    words += "88..10+00001450 ";
  return words;
}

std::string notice(const std::string &text) {
  return "\r\n" + text + "\r\n";
}

std::string errorReport(const std::string &number, const std::string &words) {
  return "\r\nrun-time error F" + number + ": READ(in.gsi)\r\n- " + words + "\r\n";
}

TEST(SurveyLines, ReportsTheObservationsAndCountsTheLinesLeftOut) {
  struct Case {
    std::string description;
    std::string gsi;
    int status;
    std::string standardError;
    std::string report;
  };
  const Case cases[] = {
      {"observations only, and a trailing empty line", lines({OBSERVATION, OBSERVATION, ""}), 0, "",
       lines({OBSERVATION_LINE, OBSERVATION_LINE})},
      {"a station, a coordinate and a code line among them, LF alone",
       lines({STATION, OBSERVATION, COORDINATE, "", CODE, OBSERVATION}, "\n"), 0,
       notice("3 lines are not observations and are not in the report: 1 station line (GSI line "
              "1), 1 coordinate line (GSI line 3), 1 code line (GSI line 5)"),
       lines({OBSERVATION_LINE, OBSERVATION_LINE})},
      {"CR alone, the lines counted across blank ones", "\r\r" + lines({CODE, OBSERVATION}, "\r"),
       0, notice("1 line is not an observation and is not in the report: 1 code line (GSI line 3)"),
       lines({OBSERVATION_LINE})},
      {"a file without one observation", lines({COORDINATE, COORDINATE, "", STATION}), 1,
       errorReport("6105", "no observation lines: 1 station line (GSI line 4), 2 coordinate "
                           "lines (GSI lines 1, 2) - nothing to report"),
       ""},
      {"an empty file", "", 0,
       notice("the GSI file holds nothing to convert (no line, or blank lines only) - the report "
              "is empty"),
       ""},
      {"blank lines only", "\r\n   \r\n\n", 0,
       notice("the GSI file holds nothing to convert (no line, or blank lines only) - the report "
              "is empty"),
       ""},
      {"a station line whose only station word is 86",
       lines({OBSERVATION, "110002+00000ST1 86..10+00000100 "}), 0,
       notice("1 line is not an observation and is not in the report: 1 station line (GSI line "
              "2)"),
       lines({OBSERVATION_LINE})},
      {"word indices 90 to 99 are words like any other",
       lines({OBSERVATION + "900000+00000001 950000-00000002 990000+00000003 ",
              "990000+00000003 900000+00000001 "}),
       0,
       notice("1 line is not an observation and is not in the report: 1 other line (GSI line 2)"),
       lines({OBSERVATION_LINE})},
      {"a line of exactly 65,536 bytes", lines({OBSERVATION + wordsOf88(4091)}), 0, "",
       lines({OBSERVATION_LINE})},
      {"a repeat of a word other than the point word: the first counts",
       lines({OBSERVATION + "21.322+00000001 87..10+00000002 "}), 0, "", lines({OBSERVATION_LINE})},
      {"the longest line there can be: an id of 12 apostrophes, four negative 16-digit values",
       lines({"*110001+0000'''''''''''' 21.322-9999999999999999 22.322-9999999999999999 "
              "31..00-9999999999999999 87..10-9999999999999999 ",
              "*110002+0000'''''''''''' 21.322-0000000000012345 22.322-0000000000000001 "
              "31..00-0000000000012345 87..10-0000000000001500 "}),
       0, "",
       lines({"'''''''''''',************,************,*********,*********",
              "'''''''''''',     -.12345,     -.00001,  -12.345,   -1.500"})},
      {"an end-of-file mark after the last line, blank lines after it",
       lines({OBSERVATION, "\x1a", "", "  "}), 0, "", lines({OBSERVATION_LINE})},
      {"an end-of-file mark with a line after it", lines({OBSERVATION, "\x1a", "", OBSERVATION}), 1,
       errorReport("6103", "GSI line 4 holds more than blanks after the end-of-file mark (Ctrl-Z) "
                           "of GSI line 2 - often a file in another layout"),
       lines({OBSERVATION_LINE})},
      {"marks padding the last block, on the last line's own line",
       lines({OBSERVATION, OBSERVATION, OBSERVATION}) + "\x1a\x1a\x1a", 0, "",
       lines({OBSERVATION_LINE, OBSERVATION_LINE, OBSERVATION_LINE})},
      {"a mark right after the last word", OBSERVATION.substr(0, OBSERVATION.size() - 1) + "\x1a",
       0, "", lines({OBSERVATION_LINE})},
      {"a mark after a line's blank, blanks and marks after it",
       OBSERVATION + "\x1a  \x1a\r\n \x1a\n\x1a\x1a\r\n\r\n", 0, "", lines({OBSERVATION_LINE})},
      {"a mark inside a word: the bytes before it are the last line",
       lines({OBSERVATION, OBSERVATION.substr(0, 20) + "\x1a"}), 1,
       errorReport("6103", "word 2 of GSI line 2 is cut short - often a file in another layout"),
       lines({OBSERVATION_LINE})},
      {"more than blanks after a mark on its line",
       lines({OBSERVATION, OBSERVATION + "\x1a \x1aX", OBSERVATION}), 1,
       errorReport("6103",
                   "GSI line 2 holds more than blanks after its end-of-file mark (Ctrl-Z) in "
                   "column 81 - often a file in another layout"),
       lines({OBSERVATION_LINE})},
      {"a station line after a mark and a blank line",
       lines({OBSERVATION, "\x1a", "   ", "", STATION}), 1,
       errorReport("6103", "GSI line 5 holds more than blanks after the end-of-file mark (Ctrl-Z) "
                           "of GSI line 2 - often a file in another layout"),
       lines({OBSERVATION_LINE})},
      {"a byte-order mark before the first line", "\xEF\xBB\xBF" + lines({OBSERVATION, CODE}), 0,
       notice("1 line is not an observation and is not in the report: 1 code line (GSI line 2)"),
       lines({OBSERVATION_LINE})},
      {"a byte-order mark before a GSI-16 first line",
       "\xEF\xBB\xBF" + lines({COORDINATE, OBSERVATION}), 0,
       notice("1 line is not an observation and is not in the report: 1 coordinate line (GSI line "
              "1)"),
       lines({OBSERVATION_LINE})},
      {"a byte-order mark on a later line is its bytes",
       lines({OBSERVATION, "\xEF\xBB\xBF" + OBSERVATION}), 1,
       errorReport("6103", "word 1 of GSI line 2 does not start with a two-digit word index - "
                           "often a file in another layout"),
       lines({OBSERVATION_LINE})},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + lines({OBSERVATION}), 1,
       errorReport("6103", "word 1 of GSI line 1 does not start with a two-digit word index - "
                           "often a file in another layout"),
       ""},
  };
  for (const Case &c : cases) {
    const Conversion run = convert(c.gsi);
    EXPECT_EQ(run.outcome.exitStatus, c.status) << c.description;
    EXPECT_EQ(run.outcome.standardError, c.standardError) << c.description;
    EXPECT_EQ(run.report, c.report) << c.description;
  }
}

// A line that cannot be converted stops the run at it, once every line
// before it is in the report; pass 1 reads no line after it, so a later
// flaw of another kind is not the one named.
TEST(SurveyLines, StopsAtTheFirstLineThatCannotBeConverted) {
  const std::string letterInHz = "110001+00001001 21.322+2173204X 22.322+09132707 31..00+00106000 ";
  struct Case {
    std::string description;
    std::string gsi;
    std::string standardError;
    std::string report;
  };
  const Case cases[] = {
      {"a word cut short", lines({OBSERVATION, OBSERVATION.substr(0, 40), COORDINATE}),
       errorReport("6103", "word 3 of GSI line 2 is cut short - often a file in another layout"),
       lines({OBSERVATION_LINE})},
      {"a refused value on GSI line 1", lines({letterInHz, OBSERVATION}),
       errorReport("6103", "word 21 (word 2) of GSI line 1 is not a number: its data must be "
                           "digits after leading blanks - often a file in another layout"),
       ""},
      // A repeat count, a point and a sign are numbers to a free-format
      // read; here they stop the run at their line, not at a later one.
      {"a repeat count, then a line cut short",
       lines({OBSERVATION, "110001+00001001 21.322+2*123456 22.322+09132707 31..00+00106000 ",
              OBSERVATION.substr(0, 20)}),
       errorReport("6103", "word 21 (word 2) of GSI line 2 is not a number: its data must be "
                           "digits after leading blanks - often a file in another layout"),
       lines({OBSERVATION_LINE})},
      {"a number word of blanks only", lines({OBSERVATION, "110001+00001001 21.322+         "}),
       errorReport("6103", "word 21 (word 2) of GSI line 2 holds no digits - often a file in "
                           "another layout"),
       lines({OBSERVATION_LINE})},
      {"a GSI-16 id of 13 characters",
       lines({OBSERVATION, OBSERVATION, "*110003+000ABCDEFGHIJKLM 21.322+0000000021732048 ",
              letterInHz}),
       errorReport("6104", "the point id of GSI line 3 has 13 characters - the report never cuts "
                           "an id"),
       lines({OBSERVATION_LINE, OBSERVATION_LINE})},
      {"two observations joined on one line", lines({OBSERVATION, OBSERVATION + OBSERVATION}),
       errorReport("6103", "word 11 (word 6) of GSI line 2 stands twice - two lines joined? - "
                           "often a file in another layout"),
       lines({OBSERVATION_LINE})},
      {"two GSI-16 lines joined",
       lines({COORDINATE,
              "*110003+0000000000000001 21.322+0000000021732048 " + COORDINATE.substr(1)}),
       errorReport("6103", "word 11 (word 3) of GSI line 2 stands twice - two lines joined? - "
                           "often a file in another layout"),
       ""},
      {"a comma in a sign column", lines({OBSERVATION, "110001+00001001 21.322,21732048 "}),
       errorReport("6103", "word 2 of GSI line 2 has no '+' or '-' in its sign column - often a "
                           "file in another layout"),
       lines({OBSERVATION_LINE})},
      {"a point in a sign column", lines({"110001+00001001 31..00.00106000 "}),
       errorReport("6103", "word 2 of GSI line 1 has no '+' or '-' in its sign column - often a "
                           "file in another layout"),
       ""},
      {"a line of 65,537 bytes", lines({OBSERVATION, OBSERVATION + wordsOf88(4091) + " "}),
       errorReport("6103", "GSI line 2 is longer than 65,536 bytes - often a file in another "
                           "layout"),
       lines({OBSERVATION_LINE})},
      {"of two flawed values, the first in the line",
       lines({"110001+00001001 22.322+0913270X 31..00+0010600X 21.322+2173204X "}),
       errorReport("6103", "word 22 (word 2) of GSI line 1 is not a number: its data must be "
                           "digits after leading blanks - often a file in another layout"),
       ""},
      {"a GSI-16 id of 14 characters", lines({"*110003+00ABCDEFGHIJKLMN 21.322+0000000021732048 "}),
       errorReport("6104", "the point id of GSI line 1 has 14 characters - the report never cuts "
                           "an id"),
       ""},
      {"a GSI-16 id of 16 characters", lines({"*110003+A000000000000001 21.322+0000000021732048 "}),
       errorReport("6104", "the point id of GSI line 1 has 16 characters - the report never cuts "
                           "an id"),
       ""},
      {"a line of text", lines({OBSERVATION, "Station 12 backsight"}),
       errorReport("6103", "word 1 of GSI line 2 does not start with a two-digit word index - "
                           "often a file in another layout"),
       lines({OBSERVATION_LINE})},
  };
  for (const Case &c : cases) {
    const Conversion run = convert(c.gsi);
    EXPECT_EQ(run.outcome.exitStatus, 1) << c.description;
    EXPECT_EQ(run.outcome.standardError, c.standardError) << c.description;
    EXPECT_EQ(run.report, c.report) << c.description;
  }
}

TEST(SurveyLines, LeavesTheFieldOfAWordTheLineLacksBlank) {
  const Conversion run = convert(
      lines({"110001+00001001 31..00+00106000 ", "110002+00001002 21.322+21732048 22.322-00000001 ",
             "*110003+0000000HCCULUS01 87..16+0000000000125004 "
             "22.325+0000000015001234 22.322+0000000099999999 "}));
  EXPECT_EQ(run.outcome.exitStatus, 0) << run.outcome.standardError;
  EXPECT_EQ(run.report, lines({"    00001001,            ,            ,  106.000,         ",
                               "    00001002,   217.32048,     -.00001,         ,         ",
                               "   HCCULUS01,            ,  1500.12340,         ,   12.500"}));
}

// Record n of "scratch" is GSI line n, an empty line's record too: a read
// of "scratch" that fails in pass 2 names the GSI line of the record it
// was reading.
TEST(SurveyLines, EmptyLinesKeepTheirRecordsSoThatAFailureInPass2NamesItsLine) {
  std::vector<std::string> each(30, "");
  for (int observation = 0; observation < 40; ++observation)
    each.push_back(OBSERVATION);
  std::string gsi;
  for (const std::string &line : each)
    gsi += line + "\r\n";
  FakePlatform platform;
  platform.setArguments({"in.gsi", "out.csv"});
  platform.addFile("in.gsi", gsi);
  platform.setStandardInput({});
  // Scratch's second block of 1024 bytes: its 30 empty records of 2 bytes
  // and 21 of 45 bytes end at byte 1005, so byte 1024 is in record 52.
  platform.injectFault(
      {testing_support::CallKind::ReadAt, "scratch", textio::FailureCause::Other, 1, 1});
  const ProgramRun run = testing_support::runProgram(platform);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError,
            "\r\nrun-time error F6500: READ(scratch)\r\n- the file could not be read (GSI line "
            "52)\r\n");
  // The report holds the 21 observations before it.
  EXPECT_EQ(platform.contents("out.csv").size(), 21u * 60u);
}

} // namespace
