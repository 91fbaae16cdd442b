// How far a run is, on standard error where that is a terminal: the whole
// program over a fake platform whose clock moves by a step at every
// reading, so that the run seems to take as long as a test needs.
#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/program_run.h"

namespace {

using testing_support::FakePlatform;
using textio::StandardStream;

// 320 GSI lines of 114 bytes (112 and CR LF): 36480 bytes. The meter looks
// at the clock at its start and after every 64 records: five times in each
// pass. Pass 1 looks after 7296, 14592, 21888, 29184 and 36480 bytes (20%
// to 100%); pass 2 after 63, 127, 191, 255 and 319 of its 320 records of
// one length (19%, 39%, 59%, 79%, 99%).
constexpr int LINES = 320;

std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

class ProgressTest : public testing::Test {
protected:
  ProgressTest() {
    platform.addFile("in.gsi", testing_support::gsiLines(LINES));
    platform.setArguments({"in.gsi", "out.csv"});
    platform.setCharacterDevice(StandardStream::Error);
  }

  testing_support::ProgramRun run() {
    platform.setStandardInput({});
    return testing_support::runProgram(platform);
  }

  FakePlatform platform;
};

struct ClockCase {
  std::uint64_t stepMilliseconds;
  std::string expected;
};

TEST_F(ProgressTest, ShowsHowFarTheRunIsOnceItHasTakenMoreThanASecond) {
  const std::string lastLine = "36480 of 36480 bytes read (100%), 99% written";
  const ClockCase cases[] = {
      // The clock stands still, or the last look is at one second exactly.
      {0, ""},
      {100, ""},
      // Past a second at the last look only.
      {101, "\r" + lastLine + "\r" + blanks(45) + "\r"},
      // Rewritten at most every 200 ms: at 1050 and 1350, not at 1200 or 1500.
      {150, "\r36480 of 36480 bytes read (100%), 39% written"
            "\r36480 of 36480 bytes read (100%), 79% written\r" +
                blanks(45) + "\r"},
      {200, "\r36480 of 36480 bytes read (100%), 19% written"
            "\r36480 of 36480 bytes read (100%), 39% written"
            "\r36480 of 36480 bytes read (100%), 59% written"
            "\r36480 of 36480 bytes read (100%), 79% written"
            "\r36480 of 36480 bytes read (100%), 99% written\r" +
                blanks(45) + "\r"},
      {400, "\r21888 of 36480 bytes read (60%)"
            "\r29184 of 36480 bytes read (80%)"
            "\r36480 of 36480 bytes read (100%)"
            "\r36480 of 36480 bytes read (100%), 19% written"
            "\r36480 of 36480 bytes read (100%), 39% written"
            "\r36480 of 36480 bytes read (100%), 59% written"
            "\r36480 of 36480 bytes read (100%), 79% written"
            "\r36480 of 36480 bytes read (100%), 99% written\r" +
                blanks(45) + "\r"},
  };
  for (const ClockCase &clock : cases) {
    SCOPED_TRACE(clock.stepMilliseconds);
    FakePlatform fresh;
    fresh.addFile("in.gsi", testing_support::gsiLines(LINES));
    fresh.setArguments({"in.gsi", "out.csv"});
    fresh.setCharacterDevice(StandardStream::Error);
    fresh.setClockStep(clock.stepMilliseconds);
    const testing_support::ProgramRun outcome = testing_support::runProgram(fresh);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardError, clock.expected);
    // One look at the start and one every 64 records, not one a line.
    EXPECT_EQ(fresh.clockReadings(), 11u);
  }
}

TEST_F(ProgressTest, OfAPipeSaysTheBytesReadWithoutATotal) {
  std::vector<std::string> pieces;
  const std::string lines = testing_support::gsiLines(LINES);
  for (std::size_t start = 0; start < lines.size(); start += 1000)
    pieces.push_back(lines.substr(start, 1000));
  platform.addPipe("in.gsi", pieces);
  platform.setClockStep(400);
  const testing_support::ProgramRun outcome = run();
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(outcome.standardError, "\r21888 bytes read"
                                   "\r29184 bytes read"
                                   "\r36480 bytes read"
                                   "\r36480 bytes read, 19% written"
                                   "\r36480 bytes read, 39% written"
                                   "\r36480 bytes read, 59% written"
                                   "\r36480 bytes read, 79% written"
                                   "\r36480 bytes read, 99% written\r" +
                                       blanks(29) + "\r");
}

// What a terminal shows at the end of what standard error received: a CR
// takes the cursor to the start of its line, an LF to the next line, and
// every other byte stands where the cursor is.
std::vector<std::string> screenOf(const std::string &bytes) {
  std::vector<std::string> lines(1);
  std::size_t column = 0;
  for (char byte : bytes) {
    if (byte == '\r') {
      column = 0;
    } else if (byte == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      std::string &line = lines.back();
      if (line.size() <= column)
        line.resize(column + 1, ' ');
      line[column++] = byte;
    }
  }
  for (std::string &line : lines)
    line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

struct EndCase {
  std::string description;
  std::string lastLine; // after the 320 observations
  std::string expectedStart;
  int exitStatus;
};

// The notice of the lines left out and the error report start on a clean
// line: the screen shows what it shows without the progress line.
TEST_F(ProgressTest, IsClearedBeforeANoticeAndBeforeAnErrorReport) {
  const EndCase cases[] = {
      {"a notice", "410001+00000000 42....+0000000A \r\n",
       "1 line is not an observation and is not in the report", 0},
      {"an error report", "this is no GSI line\r\n", "run-time error F6103: READ(in.gsi)", 1},
  };
  for (const EndCase &end : cases) {
    SCOPED_TRACE(end.description);
    FakePlatform fresh;
    fresh.addFile("in.gsi", testing_support::gsiLines(LINES) + end.lastLine);
    fresh.setArguments({"in.gsi", "out.csv"});
    fresh.setCharacterDevice(StandardStream::Error);
    fresh.setClockStep(400);
    const testing_support::ProgramRun outcome = testing_support::runProgram(fresh);
    EXPECT_EQ(outcome.exitStatus, end.exitStatus);
    ASSERT_EQ(outcome.standardError.front(), '\r');
    EXPECT_NE(outcome.standardError.find("bytes read"), std::string::npos);
    const std::vector<std::string> screen = screenOf(outcome.standardError);
    ASSERT_GE(screen.size(), 2u);
    EXPECT_EQ(screen[0], "");
    EXPECT_EQ(screen[1].substr(0, end.expectedStart.size()), end.expectedStart);
  }
}

struct QuietCase {
  std::string description;
  std::vector<std::string> arguments;
};

TEST_F(ProgressTest, ShowsNothingWhereTheReportWouldStandBesideItOrWithoutATerminal) {
  platform.setClockStep(400);
  platform.setCharacterDevice(StandardStream::Error, false);
  const testing_support::ProgramRun withoutTerminal = run();
  EXPECT_EQ(withoutTerminal.exitStatus, 0);
  EXPECT_EQ(withoutTerminal.standardError, "");
  // Without a terminal the clock is never looked at.
  EXPECT_EQ(platform.clockReadings(), 0u);

  const QuietCase cases[] = {
      {"the console", {"in.gsi", "con"}},
      {"the console by this program's name", {"in.gsi", "user"}},
      {"standard error", {"in.gsi", "err"}},
      {"standard output by the name of its pipe", {"in.gsi", "piped"}},
      {"a terminal by its name", {"in.gsi", "tty"}},
  };
  for (const QuietCase &quiet : cases) {
    SCOPED_TRACE(quiet.description);
    FakePlatform fresh;
    fresh.addFile("in.gsi", testing_support::gsiLines(LINES));
    fresh.addPipe("piped");
    fresh.addDevicePath("tty");
    fresh.setStandardStreamFile(StandardStream::Output, "piped");
    fresh.setArguments(quiet.arguments);
    fresh.setCharacterDevice(StandardStream::Error);
    fresh.setClockStep(400);
    const testing_support::ProgramRun outcome = testing_support::runProgram(fresh);
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
    EXPECT_EQ(outcome.standardError.find("bytes read"), std::string::npos);
  }
}

} // namespace
