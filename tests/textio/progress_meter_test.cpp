// The progress line on standard error: its wording, its rewriting in place
// and its clearing before the runtime's notices and error reports.
#include "textio/progress_meter.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "textio/runtime.h"
#include "textio/status_line.h"

namespace {

using testing_support::FakePlatform;
using textio::BatchPosition;
using textio::ProgressState;
using textio::StandardStream;

constexpr std::uint64_t LARGEST = 18446744073709551615u;

struct WordingCase {
  ProgressState state;
  std::string expected;
};

TEST(ProgressText, SaysTheBytesReadTheirShareAndTheFilesOfABatch) {
  const std::optional<std::uint64_t> unknown;
  const std::optional<BatchPosition> noBatch;
  const WordingCase cases[] = {
      {{0, 1000, unknown, noBatch}, "0 of 1000 bytes read (0%)"},
      {{9, 1000, unknown, noBatch}, "9 of 1000 bytes read (0%)"},
      {{10, 1000, unknown, noBatch}, "10 of 1000 bytes read (1%)"},
      {{999, 1000, unknown, noBatch}, "999 of 1000 bytes read (99%)"},
      {{1000, 1000, unknown, noBatch}, "1000 of 1000 bytes read (100%)"},
      {{1, 3, unknown, noBatch}, "1 of 3 bytes read (33%)"},
      {{2, 3, unknown, noBatch}, "2 of 3 bytes read (66%)"},
      {{898399988, 898399988, unknown, noBatch}, "898399988 of 898399988 bytes read (100%)"},
      // A file that grew while it was read has no share of its old size.
      {{1001, 1000, unknown, noBatch}, "1001 bytes read"},
      // A pipe: no size.
      {{0, unknown, unknown, noBatch}, "0 bytes read"},
      {{8192, unknown, unknown, noBatch}, "8192 bytes read"},
      // Sizes beyond what a hundred times fits in 64 bits.
      {{LARGEST, LARGEST, unknown, noBatch},
       "18446744073709551615 of 18446744073709551615 bytes read (100%)"},
      {{LARGEST / 2, LARGEST, unknown, noBatch},
       "9223372036854775807 of 18446744073709551615 bytes read (50%)"},
      {{1000, 1000, 0, noBatch}, "1000 of 1000 bytes read (100%), 0% written"},
      {{1000, 1000, 46, noBatch}, "1000 of 1000 bytes read (100%), 46% written"},
      {{8192, unknown, 99, noBatch}, "8192 bytes read, 99% written"},
      {{500, 1000, unknown, BatchPosition{3, 9}},
       "3 of 9 files done, 500 of 1000 bytes read (50%)"},
      {{500, unknown, unknown, BatchPosition{0, 1}}, "0 of 1 files done, 500 bytes read"},
  };
  for (const WordingCase &wording : cases)
    EXPECT_EQ(textio::progressText(wording.state), wording.expected);
}

// What the console is asked before the status line's first text.
class ScreenRecorder : public textio::ConsoleScreen {
public:
  void startLineFor(StandardStream stream) override { requests.push_back(stream); }
  std::vector<StandardStream> requests;
};

class StatusLineTest : public testing::Test {
protected:
  FakePlatform platform;
  ScreenRecorder screen;
  textio::StatusLine line{platform, screen};
};

TEST_F(StatusLineTest, IsRewrittenInPlaceWithBlanksOverALongerText) {
  line.show("abcdef");
  line.show("abc");
  line.show("abcd");
  EXPECT_EQ(platform.standardError(), "\rabcdef\rabc   \rabcd");
  EXPECT_TRUE(line.shown());
}

TEST_F(StatusLineTest, IsClearedWithBlanksOverItsTextAndTheCursorAtItsStart) {
  line.show("abcdef");
  line.show("abc");
  line.clear();
  EXPECT_EQ(platform.standardError(), "\rabcdef\rabc   \r   \r");
  EXPECT_FALSE(line.shown());
  // Once cleared, nothing is left to clear, and the next text owes no blanks.
  line.clear();
  line.show("ab");
  EXPECT_EQ(platform.standardError(), "\rabcdef\rabc   \r   \r\rab");
}

TEST_F(StatusLineTest, ClearsNothingWhenNothingIsShown) {
  line.clear();
  EXPECT_EQ(platform.standardError(), "");
}

TEST_F(StatusLineTest, EndsTheDialoguesOpenLineBeforeItsFirstTextOnly) {
  line.show("a");
  line.show("b");
  line.clear();
  line.show("c");
  EXPECT_EQ(screen.requests,
            (std::vector<StandardStream>{StandardStream::Error, StandardStream::Error}));
}

TEST_F(StatusLineTest, IsAvailableOnlyWhereStandardErrorIsATerminal) {
  EXPECT_FALSE(line.available());
  FakePlatform terminal;
  terminal.setCharacterDevice(StandardStream::Error);
  textio::StatusLine onTerminal{terminal, screen};
  EXPECT_TRUE(onTerminal.available());
}

TEST(RuntimeStatusLine, IsClearedBeforeANoticeAndBeforeAnErrorReport) {
  FakePlatform platform;
  textio::Runtime runtime(platform);
  const int status = runtime.run([&] {
    runtime.statusLine().show("12 bytes read");
    runtime.writeNotice("a notice");
    runtime.statusLine().show("24 bytes read");
    textio::errorStop(textio::ErrorNumber::ReadFailed, textio::Statement::Read, "in.gsi");
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(platform.standardError(), "\r12 bytes read\r             \r\r\na notice\r\n"
                                      "\r24 bytes read\r             \r"
                                      "\r\nrun-time error F6500: READ(in.gsi)\r\n");
}

TEST(RuntimeStatusLine, IsClearedAtTheEndOfRun) {
  FakePlatform platform;
  textio::Runtime runtime(platform);
  EXPECT_EQ(runtime.run([&] { runtime.statusLine().show("8 bytes read"); }), 0);
  EXPECT_EQ(platform.standardError(), "\r8 bytes read\r            \r");
}

} // namespace
