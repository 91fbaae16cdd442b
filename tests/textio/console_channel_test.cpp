#include "textio/console_channel.h"

#include <gtest/gtest.h>

#include "support/error_stop_capture.h"
#include "support/fake_platform.h"

namespace {

using testing_support::errorNumberOf;
using testing_support::errorStopOf;
using testing_support::FakePlatform;
using textio::Console;
using textio::ConsoleRecordState;
using textio::StandardStream;

// --- Rendering records by the carriage-control rules ---

struct RenderCase {
  // The two flags as they stand before the record. This one says that the line end of an earlier
  // record is still owed.
  bool lineEndPending;
  bool skipCarriageControl;
  std::string record;
  // Chooses FormatEnd::Backslash, which leaves the cursor behind the text, as a prompt needs.
  bool endedByBackslash;
  std::string expectedBytes;
  // In each row this equals endedByBackslash: the flag follows from how this record ended, not
  // from what it was before.
  bool expectedSkipCarriageControl;
};

class RenderRecord : public testing::TestWithParam<RenderCase> {};

TEST_P(RenderRecord, WritesTheBytesAndSetsTheFlags) {
  const RenderCase &example = GetParam();
  ConsoleRecordState state{example.lineEndPending, example.skipCarriageControl};
  std::string output;
  textio::renderConsoleRecord(example.record,
                              example.endedByBackslash ? textio::FormatEnd::Backslash
                                                       : textio::FormatEnd::Plain,
                              state, output);
  EXPECT_EQ(output, example.expectedBytes);
  // Holds for each row, even the empty record that writes no bytes: once a record is out, its own
  // line end is owed.
  EXPECT_TRUE(state.lineEndPending);
  EXPECT_EQ(state.skipCarriageControl, example.expectedSkipCarriageControl);
}

// The first character of a record is its carriage control unless the skip flag is set. With a line
// end owed, "0abc" gives the owed CR LF, one more for the blank line, then "abc". "1" gives the
// same bytes whether or not a line end is owed. "+" puts a lone CR in place of the owed CR LF, so
// the text overprints the line, and an unknown character such as "X" acts like a blank.
INSTANTIATE_TEST_SUITE_P(
    CarriageControl, RenderRecord,
    testing::Values(
        // At the start, or after a read: the text without its control character.
        RenderCase{false, false, " abc", false, "abc", false},
        // A line end owed: it comes first.
        RenderCase{true, false, " abc", false, "\r\nabc", false},
        // After a record ended by "\": the whole record, nothing before it.
        RenderCase{true, true, " abc", false, " abc", false},
        RenderCase{true, false, " prompt: ", true, "\r\nprompt: ", true},
        RenderCase{true, true, " prompt: ", true, " prompt: ", true},
        // The record of one blank only ends the current line.
        RenderCase{true, false, " ", false, "\r\n", false},
        RenderCase{false, false, " ", false, "", false},
        RenderCase{false, false, "0abc", false, "\r\nabc", false},
        RenderCase{true, false, "0abc", false, "\r\n\r\nabc", false},
        RenderCase{false, false, "1abc", false, "\r\n\f\r \rabc", false},
        RenderCase{true, false, "1abc", false, "\r\n\f\r \rabc", false},
        RenderCase{true, false, "+abc", false, "\rabc", false},
        RenderCase{true, false, "Xabc", false, "\r\nabc", false},
        RenderCase{false, false, "", false, "", false}));

// --- The console over a fake platform ---

class ConsoleTest : public testing::Test {
protected:
  // Both streams are needed, since one character device alone does not make the channel shared.
  // The tests call this before they construct the console.
  void makeTerminal() {
    platform.setCharacterDevice(StandardStream::Input);
    platform.setCharacterDevice(StandardStream::Output);
  }
  // Reads up to the LF and drops it, but keeps a CR before it, so a typed "a" comes back as "a\r".
  // It neither begins nor ends a read statement: calls in a row read successive lines, and a test
  // that needs the effects of skipRestOfRecord must call it itself.
  std::string readLine(Console &console) {
    std::string line;
    for (char byte = console.nextChar(); byte != '\n'; byte = console.nextChar())
      line += byte;
    return line;
  }
  FakePlatform platform;
};

TEST_F(ConsoleTest, SharesOneChannelOnlyWhenBothStreamsAreCharacterDevices) {
  EXPECT_FALSE(Console(platform).isShared());
  platform.setCharacterDevice(StandardStream::Input);
  EXPECT_FALSE(Console(platform).isShared());
  platform.setCharacterDevice(StandardStream::Output);
  EXPECT_TRUE(Console(platform).isShared());
}

TEST_F(ConsoleTest, EachRecordReachesStandardOutputInOneWrite) {
  Console console(platform);
  console.writeConsoleRecord(" first", textio::FormatEnd::Plain);
  console.writeConsoleRecord(" second", textio::FormatEnd::Plain);
  EXPECT_EQ(platform.standardOutput(), "first\r\nsecond");
  // Two writes for two records: the CR LF owed by the first goes out in the same write as
  // "second". The last line end comes from finishConsole.
  EXPECT_EQ(platform.callCount(testing_support::CallKind::Write), 2u);
  console.finishConsole();
  EXPECT_EQ(platform.standardOutput(), "first\r\nsecond\r\n");
}

TEST_F(ConsoleTest, ReadOnTheSharedChannelEndsTheOwedLineUnlessAPromptIsShowing) {
  makeTerminal();
  platform.setStandardInput({"a\r\n", "b\r\n"});
  Console console(platform);
  console.writeConsoleRecord(" text", textio::FormatEnd::Plain);
  console.beginConsoleRead();
  EXPECT_EQ(platform.standardOutput(), "text\r\n");
  EXPECT_EQ(readLine(console), "a\r");
  // The read before this was not ended with skipRestOfRecord, so a line end is still owed and the
  // prompt starts with a second CR LF. The read after the prompt is ended that way, and
  // finishConsole then adds nothing.
  console.writeConsoleRecord(" prompt: ", textio::FormatEnd::Backslash);
  console.beginConsoleRead();
  EXPECT_EQ(platform.standardOutput(), "text\r\n\r\nprompt: ");
  // The Enter that ended the typed line has moved the cursor: nothing owed.
  console.nextChar();
  console.skipRestOfRecord();
  console.finishConsole();
  EXPECT_EQ(platform.standardOutput(), "text\r\n\r\nprompt: ");
}

TEST_F(ConsoleTest, ReadsOnSeparateChannelsLeaveTheOutputFlagsAlone) {
  platform.setStandardInput({"a\nb\n"});
  Console console(platform);
  console.writeConsoleRecord(" prompt: ", textio::FormatEnd::Backslash);
  console.beginConsoleRead();
  console.nextChar();
  console.skipRestOfRecord();
  // The prompt's backslash still counts after the read, so this record is written whole, its blank
  // included. That blank is the second one after "prompt:", and finishConsole supplies the CR LF.
  console.writeConsoleRecord(" ", textio::FormatEnd::Plain);
  console.finishConsole();
  EXPECT_EQ(platform.standardOutput(), "prompt:  \r\n");
}

TEST_F(ConsoleTest, RedirectedInputKeepsWhatFollowsTheRecordForTheNextRead) {
  // The first chunk holds two whole lines and the start of a third. After the 'o',
  // skipRestOfRecord drops only "ne" and its LF, so "two" must come next.
  platform.setStandardInput({"one\ntwo\nthr", "ee\nfour"});
  Console console(platform);
  console.beginConsoleRead();
  EXPECT_EQ(console.nextChar(), 'o');
  console.skipRestOfRecord();
  console.beginConsoleRead();
  EXPECT_EQ(readLine(console), "two");
  // A line that a pipe hands over in two pieces stays one record.
  EXPECT_EQ(readLine(console), "three");
  // The end of the data completes the last line.
  EXPECT_EQ(readLine(console), "four");
}

TEST_F(ConsoleTest, ATypedLineServesOneStatementAtMost) {
  makeTerminal();
  platform.setStandardInput({"one two\r\n", "three\r\n"});
  Console console(platform);
  console.beginConsoleRead();
  EXPECT_EQ(console.nextChar(), 'o');
  // Drops "ne two" with its line end, so the next statement waits for a new typed line instead of
  // going on with "two".
  console.skipRestOfRecord();
  console.beginConsoleRead();
  EXPECT_EQ(readLine(console), "three\r");
}

TEST_F(ConsoleTest, UnreadCharHandsOutTheSameByteAgain) {
  platform.setStandardInput({"xy\n"});
  Console console(platform);
  EXPECT_EQ(console.nextChar(), 'x');
  console.unreadChar();
  EXPECT_EQ(console.nextChar(), 'x');
  EXPECT_EQ(console.nextChar(), 'y');
}

TEST_F(ConsoleTest, TypedLinesOfUpTo130CharactersAreRead) {
  makeTerminal();
  std::string longest(130, 'a');
  // 130 characters and CR LF make 132 bytes, the longest typed line taken. The second line has
  // 133, and the stop comes at its first nextChar, before any of its bytes is handed out.
  platform.setStandardInput({longest + "\r\n", std::string(131, 'b') + "\r\n"});
  Console console(platform);
  EXPECT_EQ(readLine(console), longest + "\r");
  auto stop = errorStopOf([&] { console.nextChar(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->number(), textio::ErrorNumber::TypedLineTooLong);
  // The 34 characters compared are CR LF, the 31 of the heading and the CR after it. The rest of
  // the report is left out of the check.
  EXPECT_EQ(textio::formatErrorReport(*stop, nullptr).substr(0, 34),
            "\r\nrun-time error F6407: READ(CON)\r");
}

TEST_F(ConsoleTest, ATypedLineTooLongIsReadToItsLineEndBeforeTheStop) {
  // What is left of the line would otherwise be read by whatever reads the
  // terminal next. The next line stays.
  struct Case {
    std::vector<std::string> line;
  };
  const Case cases[] = {
      {{std::string(131, 'a') + "\r\n"}},
      {{std::string(132, 'a') + "\r\n"}},
      {{std::string(400, 'a') + "/tail\r\n"}},
      // A terminal that hands the rest over in several pieces.
      {{std::string(132, 'a'), std::string(20, 'b'), "c\r\n"}},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    fake.setCharacterDevice(StandardStream::Input);
    fake.setCharacterDevice(StandardStream::Output);
    std::vector<std::string> input = example.line;
    input.push_back("next\r\n");
    fake.setStandardInput(input);
    Console console(fake);
    EXPECT_EQ(errorNumberOf([&] { console.nextChar(); }), 6407) << example.line.front().size();
    char left[16] = {};
    // Reads the platform directly, past the console. Any bytes left of the long line would come
    // before "next", and the buffer has room to show them.
    const auto received = fake.read(fake.standardStream(StandardStream::Input), left, sizeof left);
    EXPECT_EQ(std::string(left, received.value), "next\r\n") << example.line.front().size();
  }
}

TEST_F(ConsoleTest, ATypedLineTooLongWhoseRestCannotBeReadStillStops) {
  // With None the second read finds the input at its end; with Other it fails. Either way the
  // number stays 6407, not the 6501 or 6500 of an ordinary read, and the count of two shows that
  // the read is not tried again.
  for (const textio::FailureCause cause :
       {textio::FailureCause::None, textio::FailureCause::Other}) {
    FakePlatform fake;
    fake.setCharacterDevice(StandardStream::Input);
    fake.setCharacterDevice(StandardStream::Output);
    // Only the first 132 bytes arrive; the terminal then ends or fails.
    fake.setStandardInput({std::string(132, 'a')});
    if (cause != textio::FailureCause::None)
      fake.failCall(testing_support::CallKind::Read, cause, 2);
    Console console(fake);
    EXPECT_EQ(errorNumberOf([&] { console.nextChar(); }), 6407);
    EXPECT_EQ(fake.callCount(testing_support::CallKind::Read), 2u);
  }
}

TEST_F(ConsoleTest, LongRedirectedLinesAreNoError) {
  // The limit of 130 characters is for typed lines only; 500 redirected ones pass.
  std::string line(500, 'c');
  platform.setStandardInput({line + "\n"});
  Console console(platform);
  EXPECT_EQ(readLine(console), line);
}

TEST_F(ConsoleTest, EndOfInputAndReadFailures) {
  struct Case {
    std::vector<std::string> chunks;
    bool terminal;
    textio::FailureCause failure;
    int expected;
  };
  // On a terminal a Control-Z just before the line end makes the whole line end of input: in
  // "ab\x1a" not even the 'a' is handed out. A broken pipe counts as the end of the data, while
  // another failure is a read error, 6500. The "x" in those two rows is there to be read, so the
  // stop comes from the failed call.
  const Case cases[] = {
      {{}, false, textio::FailureCause::None, 6501},
      {{}, true, textio::FailureCause::None, 6501},
      {{"ab\x1a\r\n"}, true, textio::FailureCause::None, 6501},
      {{"\x1a\r\n"}, true, textio::FailureCause::None, 6501},
      {{"x"}, false, textio::FailureCause::BrokenPipe, 6501},
      {{"x"}, false, textio::FailureCause::Other, 6500},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    fake.setStandardInput(example.chunks);
    if (example.terminal) {
      fake.setCharacterDevice(StandardStream::Input);
      fake.setCharacterDevice(StandardStream::Output);
    }
    if (example.failure != textio::FailureCause::None)
      fake.failCall(testing_support::CallKind::Read, example.failure);
    Console console(fake);
    EXPECT_EQ(errorNumberOf([&] { console.nextChar(); }), example.expected)
        << testing::PrintToString(example.chunks);
  }
}

TEST_F(ConsoleTest, AControlZElsewhereIsAnOrdinaryByte) {
  // The literal is split because a hex escape takes in every hex digit that follows, and 'a' and
  // 'b' are such digits.
  platform.setStandardInput({"\x1a"
                             "ab\n"});
  Console console(platform);
  EXPECT_EQ(readLine(console), "\x1a"
                               "ab");
}

TEST_F(ConsoleTest, WriteFailures) {
  struct Case {
    textio::FailureCause cause;
    std::size_t bytesWritten;
    int expected;
  };
  // A write that reports no failure but takes no bytes is numbered like a full disk, 6422. If 2 of
  // the 4 bytes of "text" go out, the run carries on.
  const Case cases[] = {
      {textio::FailureCause::AccessDenied, 0, 6421},
      {textio::FailureCause::None, 0, 6422},
      {textio::FailureCause::DiskFull, 0, 6422},
      // Other failures, partial writes included, are not the run's concern.
      {textio::FailureCause::None, 2, 0},
      {textio::FailureCause::BrokenPipe, 0, 0},
      {textio::FailureCause::Other, 0, 0},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    testing_support::Fault fault;
    fault.kind = testing_support::CallKind::Write;
    fault.cause = example.cause;
    fault.bytesWritten = example.bytesWritten;
    fake.injectFault(fault);
    Console console(fake);
    auto stop = errorStopOf([&] { console.writeConsoleRecord(" text", textio::FormatEnd::Plain); });
    // 0 stands for no stop at all.
    EXPECT_EQ(stop ? static_cast<int>(stop->number()) : 0, example.expected);
    if (stop) {
      EXPECT_EQ(stop->statement(), textio::Statement::Write);
    }
  }
}

// --- File names for blank opens ---

TEST_F(ConsoleTest, ArgumentsAreTakenFirstTrimmedAndInTurn) {
  // Arguments go to blank opens in the order of asking, whatever the unit number. Only the outer
  // blanks are trimmed, so the one inside "second report.csv" stays.
  platform.setArguments({"  first.gsi ", "second report.csv"});
  Console console(platform);
  EXPECT_EQ(console.askFileName(100), "first.gsi");
  EXPECT_EQ(console.askFileName(300), "second report.csv");
  EXPECT_EQ(platform.standardOutput(), "");
}

TEST_F(ConsoleTest, AskedNamesRepeatThePromptUntilTheAnswerIsNotBlank) {
  // Three answers, one of blanks, one empty and one with the name, hence three prompts. The record
  // written below puts out no bytes but owes a line end, which is the CR LF before the first
  // prompt.
  platform.setStandardInput({"   \r\n\r\n  name.csv  \r\n"});
  Console console(platform);
  console.writeConsoleRecord(" ", textio::FormatEnd::Plain);
  EXPECT_EQ(console.askFileName(300), "name.csv");
  const std::string prompt = "File name missing or blank - please enter file name\r\nUNIT 300? ";
  EXPECT_EQ(platform.standardOutput(), "\r\n" + prompt + prompt + prompt);
  // The line end stays owed.
  console.finishConsole();
  EXPECT_EQ(platform.standardOutput(), "\r\n" + prompt + prompt + prompt + "\r\n");
}

TEST_F(ConsoleTest, ABlankArgumentLeadsStraightToThePrompt) {
  platform.setArguments({"   "});
  platform.setStandardInput({"x.gsi\n"});
  Console console(platform);
  console.writeConsoleRecord(" ", textio::FormatEnd::Plain);
  EXPECT_EQ(console.askFileName(-5), "x.gsi");
  // The same blank record came first as in the test above, yet no CR LF stands before the prompt
  // here: a blank argument was taken first. The unit number keeps its sign.
  EXPECT_EQ(platform.standardOutput(),
            "File name missing or blank - please enter file name\r\nUNIT -5? ");
}

TEST_F(ConsoleTest, ARedirectedAnswerEndsAtTheFirstCarriageReturnOrLineFeed) {
  // The tab is part of the name. Unlike nextChar, which hands a CR on as data, reading a name ends
  // at it.
  platform.setStandardInput({"a\tb\rXc.csv\n"});
  Console console(platform);
  EXPECT_EQ(console.askFileName(300), "a\tb");
  // The CR took the byte after it too.
  EXPECT_EQ(console.askFileName(300), "c.csv");
}

TEST_F(ConsoleTest, ATypedAnswerIsOneReadWithoutItsLineEnd) {
  makeTerminal();
  platform.setStandardInput({"  typed name  \r\n"});
  Console console(platform);
  EXPECT_EQ(console.askFileName(100), "typed name");
  // Pins how many bytes the name read asks the terminal for, which is more than a typed record may
  // hold.
  EXPECT_EQ(platform.callsOf(testing_support::CallKind::Read).front().count, 260u);
}

TEST_F(ConsoleTest, EndOfInputWhileAskingNamesTheOpen) {
  for (bool terminal : {false, true}) {
    FakePlatform fake;
    fake.setCharacterDevice(StandardStream::Input, terminal);
    fake.setCharacterDevice(StandardStream::Output, terminal);
    Console console(fake);
    // No input is set, so the first answer already meets the end. The stop must name Open, the
    // statement that needed the name, though a read ran out.
    auto stop = errorStopOf([&] { console.askFileName(100); });
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->number(), textio::ErrorNumber::EndOfInput);
    EXPECT_EQ(stop->statement(), textio::Statement::Open);
  }
}

} // namespace

namespace {

using testing_support::CallKind;

// --- The end of input is final ---

TEST_F(ConsoleTest, OnceTheInputHasEndedEveryLaterReadEndsWithoutReading) {
  // Each input ends before the question at the UNIT prompt: however it
  // ended, that question stops with end of input, reads nothing more, and
  // none of the bytes of the read that held the end comes back as a name.
  struct Case {
    std::vector<std::string> chunks;
    bool terminal;
  };
  const Case cases[] = {
      {{"'d1.gsi'\x1a\r\n", "late.csv\r\n"}, false},
      {{",\x1a\r\n", "late.csv\r\n"}, false},
      {{"ab\x1a\r\n", "late.csv\r\n"}, true},
      // A terminal that would take a line after its Ctrl-D.
      {{"", "late.csv\r\n"}, true},
      {{"", "late.csv\r\n"}, false},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    fake.setCharacterDevice(StandardStream::Input, example.terminal);
    fake.setCharacterDevice(StandardStream::Output, example.terminal);
    fake.setStandardInput(example.chunks);
    Console console(fake);
    console.beginConsoleRead();
    EXPECT_EQ(errorNumberOf([&] { console.nextChar(); }), 6501)
        << testing::PrintToString(example.chunks);
    const std::size_t readsAtTheEnd = fake.callCount(CallKind::Read);
    for (int again = 0; again < 2; ++again) {
      auto stop = errorStopOf([&] { console.askFileName(300); });
      ASSERT_TRUE(stop) << testing::PrintToString(example.chunks);
      EXPECT_EQ(stop->number(), textio::ErrorNumber::EndOfInput);
      EXPECT_EQ(stop->statement(), textio::Statement::Open);
    }
    console.beginConsoleRead();
    EXPECT_EQ(errorNumberOf([&] { console.nextChar(); }), 6501);
    EXPECT_EQ(fake.callCount(CallKind::Read), readsAtTheEnd)
        << testing::PrintToString(example.chunks);
  }
}

TEST_F(ConsoleTest, AControlZLineTypedAtTheUnitPromptEndsTheInput) {
  makeTerminal();
  platform.setStandardInput({"x\x1a\r\n", "late.csv\r\n"});
  Console console(platform);
  EXPECT_EQ(errorNumberOf([&] { console.askFileName(300); }), 6501);
  EXPECT_EQ(errorNumberOf([&] { console.askFileName(300); }), 6501);
  EXPECT_EQ(platform.callCount(CallKind::Read), 1u);
}

TEST_F(ConsoleTest, TheEndOfTheDataBehindTheLastLineIsNotReadForAgain) {
  platform.setStandardInput({"a.gsi", ""});
  Console console(platform);
  EXPECT_EQ(console.askFileName(100), "a.gsi");
  const std::size_t reads = platform.callCount(CallKind::Read);
  EXPECT_EQ(errorNumberOf([&] { console.askFileName(300); }), 6501);
  EXPECT_EQ(platform.callCount(CallKind::Read), reads);
}

TEST_F(ConsoleTest, ATypedAnswerThatEndsWithTheInputAnswersAndNothingIsReadAgain) {
  makeTerminal();
  // A long line whose rest the terminal hands over without its line end.
  platform.setStandardInput({std::string(200, ' '), "name.csv", "", "late.csv\r\n"});
  Console console(platform);
  EXPECT_EQ(console.askFileName(300), "name.csv");
  EXPECT_EQ(errorNumberOf([&] { console.askFileName(300); }), 6501);
  EXPECT_EQ(platform.callCount(CallKind::Read), 3u);
}

// --- A byte-order mark at the start of redirected input ---

TEST_F(ConsoleTest, AByteOrderMarkBeforeRedirectedInputIsNoPartOfTheFirstAnswer) {
  struct Case {
    std::vector<std::string> chunks;
  };
  const Case cases[] = {
      {{"\xEF\xBB\xBFs.gsi\r\nout.csv"}},
      // The mark in pieces of its own.
      {{"\xEF", "\xBB\xBF", "s.gsi\r\nout.csv\r\n"}},
      {{"\xEF\xBB\xBF", "s.gsi\nout.csv\n"}},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    fake.setStandardInput(example.chunks);
    Console console(fake);
    EXPECT_EQ(console.askFileName(100), "s.gsi") << testing::PrintToString(example.chunks);
    EXPECT_EQ(console.askFileName(300), "out.csv") << testing::PrintToString(example.chunks);
  }
}

TEST_F(ConsoleTest, RedirectedInputInUtf16IsReadAsTheTextItIs) {
  using namespace std::string_literals;
  struct Case {
    std::vector<std::string> chunks;
    const char *why;
  };
  const Case cases[] = {
      {{"\xFF\xFEs\0.\0g\0s\0i\0\r\0\n\0\xE7\0.\0c\0s\0v\0"s}, "little-endian"},
      {{"\xFE\xFF\0s\0.\0g\0s\0i\0\r\0\n\0\xE7\0.\0c\0s\0v"s}, "big-endian"},
      {{"\xFF"s, "\xFEs"s, "\0.\0g\0s\0i\0\n"s, "\0\xE7\0.\0c\0s\0v\0\n\0"s},
       "the mark and code units cut between pieces"},
      {{"\xFF\xFE"s, "s\0.\0g\0s\0i\0\n\0\xE7\0.\0c\0s\0v\0"s}, "the mark alone first"},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    fake.setStandardInput(example.chunks);
    Console console(fake);
    EXPECT_EQ(console.askFileName(100), "s.gsi") << example.why;
    EXPECT_EQ(console.askFileName(300), "ç.csv") << example.why;
  }
}

TEST_F(ConsoleTest, AUtf16InputLongerThanOnePieceLosesNothing) {
  // 200 letters in UTF-16 are 400 bytes, decoded into pieces of the buffer.
  const std::string line(200, 'n');
  std::string bytes = "\xFF\xFE";
  for (const char letter : line + "\r\nlast")
    bytes += std::string{letter, '\0'};
  platform.setStandardInput({bytes});
  Console console(platform);
  EXPECT_EQ(readLine(console), line + "\r");
  EXPECT_EQ(readLine(console), "last");
  // A mark and nothing after it is an empty input.
  FakePlatform markOnly;
  markOnly.setStandardInput({"\xFF\xFE"});
  Console empty(markOnly);
  EXPECT_EQ(errorNumberOf([&] { empty.nextChar(); }), 6501);
}

TEST_F(ConsoleTest, AByteOrderMarkKeepsAFullPieceFull) {
  // The first piece after the mark is topped up to the whole buffer, so a
  // long first line is never completed with a supplied line end.
  const std::string line(200, 'n');
  platform.setStandardInput({"\xEF\xBB\xBF" + line.substr(0, 129), line.substr(129) + "\n"});
  Console console(platform);
  EXPECT_EQ(readLine(console), line);
}

TEST_F(ConsoleTest, AByteOrderMarkIsTakenOnlyAtTheStartAndOnlyWhenRedirected) {
  platform.setStandardInput({"a\n\xEF\xBB\xBF"
                             "b\n"});
  Console console(platform);
  EXPECT_EQ(readLine(console), "a");
  EXPECT_EQ(readLine(console), "\xEF\xBB\xBF"
                               "b");
  FakePlatform terminal;
  terminal.setCharacterDevice(StandardStream::Input);
  terminal.setCharacterDevice(StandardStream::Output);
  terminal.setStandardInput({"\xEF\xBB\xBF"
                             "c\r\n"});
  Console typed(terminal);
  EXPECT_EQ(readLine(typed), "\xEF\xBB\xBF"
                             "c\r");
  // A mark and nothing after it is an empty input.
  FakePlatform markOnly;
  markOnly.setStandardInput({"\xEF\xBB\xBF"});
  Console empty(markOnly);
  EXPECT_EQ(errorNumberOf([&] { empty.nextChar(); }), 6501);
}

// --- Long answers at the UNIT prompt ---

TEST_F(ConsoleTest, AnAnswerWithMoreThan1024TrailingBlanksIsStillTheName) {
  for (const bool terminal : {false, true}) {
    FakePlatform fake;
    fake.setCharacterDevice(StandardStream::Input, terminal);
    fake.setCharacterDevice(StandardStream::Output, terminal);
    fake.setStandardInput({"  out.csv" + std::string(1500, ' ') + "\r\n"});
    Console console(fake);
    EXPECT_EQ(console.askFileName(300), "out.csv") << terminal;
  }
}

} // namespace
