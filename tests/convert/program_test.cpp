// The whole program in memory: the dialogue's exact bytes, both passes, the
// files left behind and the error stop, over a fake platform.
#include "convert/error_messages.h"
#include "convert/program.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/program_run.h"
#include "support/test_names.h"

namespace {

using testing_support::FakePlatform;
using testing_support::gsiBlock;
using textio::StandardStream;

// With the blank that each use adds, a row is 50 bytes, as long as TITLE, which carries its own
// blank at the end.
const std::string ASTERISKS(49, '*');
const std::string TITLE = "Leitura de ficheiros GSI gerados pelo TC307/KV380 ";

class ProgramTest : public testing::Test {
protected:
  // Starts the whole program at once, so files, arguments and device settings must be in place
  // before the call. The answers go in as one piece of input holding all their lines.
  testing_support::ProgramRun run(const std::string &answers) {
    platform.setStandardInput({answers});
    return testing_support::runProgram(platform);
  }
  // Google Test builds a new fixture for each test, so no file or setting carries over, and the
  // platform can still be inspected after the run.
  FakePlatform platform;
};

TEST_F(ProgramTest, RedirectedDialogueShowsThePromptsWithoutTheAnswers) {
  platform.addFile("in.gsi");
  testing_support::ProgramRun outcome = run("in.gsi\nout.csv\n");
  // Each prompt ends in two blanks before its line end here, against one in the terminal dialogue
  // below.
  EXPECT_EQ(outcome.standardOutput, ASTERISKS + " \r\n" + TITLE + "\r\n" + ASTERISKS +
                                        " \r\n\r\nNome do ficheiro de input:  \r\n"
                                        "Nome do ficheiro de output:  \r\n");
  EXPECT_EQ(outcome.exitStatus, 0);
}

TEST_F(ProgramTest, DialogueOnATerminalLeavesTheAnswersOnThePromptLines) {
  platform.setCharacterDevice(StandardStream::Input);
  platform.setCharacterDevice(StandardStream::Output);
  platform.addFile("in.gsi");
  // One element for each typed line, where the redirected runs pass all their answers in a single
  // string.
  platform.setStandardInput({"in.gsi\r\n", "out.csv\r\n"});
  EXPECT_EQ(testing_support::runProgram(platform).exitStatus, 0);
  // The expected bytes hold only what the program writes; the typed names are not part of its
  // standard output.
  EXPECT_EQ(platform.standardOutput(), ASTERISKS + " \r\n" + TITLE + "\r\n" + ASTERISKS +
                                           " \r\n\r\nNome do ficheiro de input: "
                                           "\r\nNome do ficheiro de output: \r\n");
}

TEST_F(ProgramTest, ConvertsEveryLineThroughScratch) {
  platform.addFile("in.gsi",
                   gsiBlock("00001001", "12345678", "09012345", "00012345", "1500") + "\r\n" +
                       gsiBlock("00001002", "36000000", "10000000", "99999999", "0001") + "\r\n");
  testing_support::ProgramRun outcome = run("in.gsi\nout.csv\n");
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(platform.contents("scratch"), "'00001001',123.45678,90.12345,12.345,1.500\r\n"
                                          "'00001002',360.00000,100.00000,99999.999,.001\r\n");
  EXPECT_EQ(platform.contents("out.csv"),
            "    00001001,   123.45678,    90.12345,   12.345,    1.500\r\n"
            "    00001002,   360.00000,   100.00000,99999.999,     .001\r\n");
  EXPECT_EQ(outcome.standardError, "");
}

TEST_F(ProgramTest, AnEmptyGsiFileEmptiesAnEarlierScratchAndReport) {
  platform.addFile("in.gsi");
  platform.addFile("scratch", "'00000001',.00001,.00001,.001,.001\r\n");
  platform.addFile("out.csv", "an earlier report\r\n");
  testing_support::ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(platform.contents("scratch"), "");
  EXPECT_EQ(platform.contents("out.csv"), "");
}

// One run that must stop with exit status 1. The GSI text is always stored as in.gsi, whatever
// name the answers give.
struct FailureCase {
  std::string description;
  std::string gsi;
  std::string answers;
  std::string expectedReport; // the first line of the error report
  std::string expectedLines;  // what out.csv holds afterwards
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. It makes the test output show the description instead of the whole structure.
void PrintTo(const FailureCase &example, std::ostream *stream) {
  *stream << example.description;
}

// A fixture of its own, because Google Test does not let TEST_F and TEST_P tests share one suite
// name.
class ProgramFailure : public ProgramTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ProgramFailure, StopsWithItsNumberAndKeepsTheLinesBefore) {
  const FailureCase &example = GetParam();
  platform.addFile("in.gsi", example.gsi);
  testing_support::ProgramRun outcome = run(example.answers);
  EXPECT_EQ(outcome.exitStatus, 1);
  // A report starts with an empty line, so its text begins at byte 2. This has to be an ASSERT,
  // since substr(2) throws on a shorter string.
  ASSERT_GE(outcome.standardError.size(), 2u);
  // The count is the position of the next carriage return less the two bytes skipped, which leaves
  // the first line without its line end.
  std::string firstLine = outcome.standardError.substr(2, outcome.standardError.find('\r', 2) - 2);
  EXPECT_EQ(firstLine, example.expectedReport);
  // A run that stops over a file name may leave no report at all, and then there are no lines to
  // compare.
  if (platform.hasFile("out.csv")) {
    EXPECT_EQ(platform.contents("out.csv"), example.expectedLines);
  }
}

// GOOD has no line end, so each use adds one where it needs it. Its fields become 100000 / 100000
// = 1.00000, 10000000 / 100000 = 100.00000 and 1000 / 1000 = 1.000.
const std::string GOOD = gsiBlock("00000001", "00100000", "10000000", "00001000", "1000");
const std::string GOOD_LINE = "    00000001,     1.00000,   100.00000,    1.000,    1.000\r\n";

INSTANTIATE_TEST_SUITE_P(
    Failures, ProgramFailure,
    testing::Values(
        FailureCase{"missing GSI file", "", "nothere.gsi\nout.csv\n",
                    "run-time error F6416: OPEN(nothere.gsi)", ""},
        FailureCase{"same name twice", GOOD, "in.gsi\nin.gsi\n",
                    "run-time error F6413: OPEN(in.gsi)", ""},
        FailureCase{"report named scratch", GOOD, "in.gsi\nscratch\n",
                    "run-time error F6413: OPEN(scratch)", ""},
        FailureCase{"device as GSI file", GOOD, "con\nout.csv\n", "run-time error F6401: OPEN(con)",
                    ""},
        FailureCase{"letter in a number field",
                    GOOD + "\r\n" +
                        gsiBlock("00000002", "0010A000", "10000000", "00001000", "1000"),
                    "in.gsi\nout.csv\n", "run-time error F6103: READ(in.gsi)", GOOD_LINE},
        FailureCase{"sign inside a number field",
                    GOOD + "\r\n" +
                        gsiBlock("00000002", "0012+345", "10000000", "00001000", "1000"),
                    "in.gsi\nout.csv\n", "run-time error F6103: READ(in.gsi)", GOOD_LINE},
        FailureCase{"short line before another", GOOD + "\r\nshort\r\n" + GOOD + "\r\n",
                    "in.gsi\nout.csv\n", "run-time error F6103: READ(in.gsi)", GOOD_LINE},
        FailureCase{"short last line", GOOD + "\r\nshort\r\n", "in.gsi\nout.csv\n",
                    "run-time error F6103: READ(in.gsi)", GOOD_LINE},
        FailureCase{"end of the answers", GOOD, "in.gsi\n", "run-time error F6501: READ(CON)", ""}),
    [](const testing::TestParamInfo<FailureCase> &testInfo) {
      return testing_support::testNameOf(testInfo.param.description);
    });

TEST_F(ProgramTest, TheErrorReportIsExactAndTheEndOfRunStillRuns) {
  platform.addFile("in.gsi", GOOD + "\r\nshort\r\n");
  testing_support::ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.standardError, "\r\nrun-time error F6103: READ(in.gsi)\r\n- word 1 of GSI "
                                   "line 2 is cut short - often a file in another layout\r\n");
  // The console's owed line end is the last byte on standard output.
  EXPECT_TRUE(outcome.standardOutput.ends_with("Nome do ficheiro de output:  \r\n"));
  EXPECT_EQ(platform.openHandleCount(), 0u);
}

// GSI-16 ids that fill all 12 columns of the report, with a digit, a plus
// and a letter in the first, and one of 8 characters.
const std::string LONG_IDS_GSI =
    "*110001+0000100000000001 21.324+0000000021732048 22.324+0000000009132707 "
    "31...0+0000000000106000 87...0+0000000000001300 \r\n"
    "*110002+0000+BCDEFGHIJKL 21.324+0000000021732048 22.324+0000000009132707 "
    "31...0+0000000000106000 87...0+0000000000001300 \r\n"
    "*110003+0000A00000000001 21.324+0000000021732048 22.324+0000000009132707 "
    "31...0+0000000000106000 87...0+0000000000001300 \r\n"
    "*110004+0000000000001004 21.324+0000000021732048 22.324+0000000009132707 "
    "31...0+0000000000106000 87...0+0000000000001300 \r\n";
const std::string LONG_IDS_REPORT =
    "100000000001,   217.32048,    91.32707,  106.000,    1.300\r\n"
    "+BCDEFGHIJKL,   217.32048,    91.32707,  106.000,    1.300\r\n"
    "A00000000001,   217.32048,    91.32707,  106.000,    1.300\r\n"
    "    00001004,   217.32048,    91.32707,  106.000,    1.300\r\n";

// A report on the console or standard error: every character of each line
// on a line of its own, the first below the dialogue's last line. After a
// typed answer the cursor is there already; after a redirected one the
// prompt's line is ended first, on the screen the report shows on.
TEST_F(ProgramTest, AReportOnTheConsoleShowsEveryColumnOnLinesOfTheirOwn) {
  struct Case {
    std::string report;
    bool typed;
    bool errorOnTheScreen;
    std::string outputEnd;
    std::string error;
  };
  const std::string typedPrompt = "Nome do ficheiro de input: \r\nNome do ficheiro de output: ";
  const std::string redirectedPrompt =
      "Nome do ficheiro de input:  \r\nNome do ficheiro de output:  ";
  const Case cases[] = {
      {"con", false, false, redirectedPrompt + "\r\n" + LONG_IDS_REPORT + "\r\n", ""},
      {"user", false, false, redirectedPrompt + "\r\n" + LONG_IDS_REPORT + "\r\n", ""},
      {"con", true, false, typedPrompt + LONG_IDS_REPORT + "\r\n", ""},
      {"USER", true, true, typedPrompt + LONG_IDS_REPORT + "\r\n", ""},
      // Standard error elsewhere: the console's bytes are as without a report.
      {"err", false, false, redirectedPrompt + "\r\n", LONG_IDS_REPORT},
      // Standard error on the console's screen: the prompt's line ended there.
      {"err", false, true, redirectedPrompt + "\r\n\r\n", LONG_IDS_REPORT},
      {"err", true, true, typedPrompt + "\r\n", LONG_IDS_REPORT},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    fake.addFile("in.gsi", LONG_IDS_GSI);
    if (example.typed) {
      fake.setCharacterDevice(StandardStream::Input);
      fake.setCharacterDevice(StandardStream::Output);
      fake.setStandardInput({"in.gsi\r\n", example.report + "\r\n"});
    } else {
      fake.setStandardInput({"in.gsi\n" + example.report + "\n"});
    }
    if (example.errorOnTheScreen) {
      fake.setCharacterDevice(StandardStream::Output);
      fake.setCharacterDevice(StandardStream::Error);
    }
    const testing_support::ProgramRun outcome = testing_support::runProgram(fake);
    const std::string description = example.report + (example.typed ? " typed" : " redirected") +
                                    (example.errorOnTheScreen ? ", error on the screen" : "");
    EXPECT_EQ(outcome.exitStatus, 0) << description << outcome.standardError;
    EXPECT_TRUE(outcome.standardOutput.ends_with(" \r\n\r\n" + example.outputEnd))
        << description << ": " << testing::PrintToString(outcome.standardOutput);
    EXPECT_EQ(outcome.standardError, example.error) << description;
  }
}

TEST_F(ProgramTest, BlankAnswersTakeTheCommandLineArguments) {
  platform.setArguments({"in.gsi", "out.csv"});
  platform.addFile("in.gsi", GOOD + "\r\n");
  // A lone comma is an answer without a value, so both names stay blank and the arguments fill
  // them in order: GSI file first, then report.
  testing_support::ProgramRun outcome = run(",\n,\n");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(platform.contents("out.csv"), GOOD_LINE);
}

TEST_F(ProgramTest, ALoneDoubleDashIsNoNameAndTheQuestionsAreAskedAsWithoutIt) {
  platform.setArguments({"--"});
  platform.addFile("in.gsi", GOOD + "\r\n");
  testing_support::ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(outcome.standardOutput, ASTERISKS + " \r\n" + TITLE + "\r\n" + ASTERISKS +
                                        " \r\n\r\nNome do ficheiro de input:  \r\n"
                                        "Nome do ficheiro de output:  \r\n");
  EXPECT_EQ(outcome.standardError, "");
  EXPECT_EQ(platform.contents("out.csv"), GOOD_LINE);
  EXPECT_EQ(platform.fileNames(), (std::vector<std::string>{"in.gsi", "out.csv", "scratch"}));
}

TEST_F(ProgramTest, AnInputWithoutAnAnswerLeavesEveryAnswerBlankWhenTheCommandLineHasNames) {
  // No input at all, only empty lines, only blanks, or a Ctrl-Z line at a
  // terminal: the names come from the arguments, and the console shows the
  // dialogue of blank answers.
  struct Case {
    std::vector<std::string> input;
    bool terminal;
  };
  const Case cases[] = {{{}, false}, {{"\n\n"}, false}, {{"   \r\n"}, false}, {{"\x1a\r\n"}, true}};
  FakePlatform answered;
  answered.setArguments({"in.gsi", "out.csv"});
  answered.addFile("in.gsi", GOOD + "\r\n");
  answered.setStandardInput({",\n,\n"});
  // This run is the yardstick for the console output of all the cases below, so it must succeed
  // before any comparison means something.
  const testing_support::ProgramRun withCommas = testing_support::runProgram(answered);
  ASSERT_EQ(withCommas.exitStatus, 0) << withCommas.standardError;
  for (const Case &example : cases) {
    FakePlatform fake;
    fake.setArguments({"in.gsi", "out.csv"});
    fake.addFile("in.gsi", GOOD + "\r\n");
    fake.setStandardInput(example.input);
    // Only the input becomes a terminal. Standard output stays redirected as in the comparison
    // run, so the dialogue can be compared byte for byte.
    fake.setCharacterDevice(StandardStream::Input, example.terminal);
    const testing_support::ProgramRun outcome = testing_support::runProgram(fake);
    // PrintToString shows control bytes as escapes, which keeps inputs made of blanks and line
    // ends apart in a failure message.
    const std::string description = testing::PrintToString(example.input);
    EXPECT_EQ(outcome.exitStatus, 0) << description << outcome.standardError;
    EXPECT_EQ(fake.contents("out.csv"), GOOD_LINE) << description;
    EXPECT_EQ(outcome.standardOutput, withCommas.standardOutput) << description;
    EXPECT_EQ(outcome.standardError, "") << description;
  }
}

TEST_F(ProgramTest, TheEndOfInputAtAQuestionSaysHowToGiveTheNames) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string firstLine;
  };
  const std::string words = "- end of input at a question - to take the names from the command "
                            "line, answer ',' to each question, or give no input at all\r\n";
  const Case cases[] = {
      // No names to take: the first question meets the end as before.
      {{}, "", "run-time error F6501: READ(CON)"},
      // The input ends after the first answer: still the end of input.
      {{"in.gsi", "out.csv"}, "in.gsi\n", "run-time error F6501: READ(CON)"},
      {{"in.gsi", "out.csv"}, ",\n", "run-time error F6501: READ(CON)"},
      // One name: the report's name is asked for, and the input has ended.
      {{"in.gsi"}, "", "run-time error F6501: OPEN()"},
      // A lone "--" is no name: as without it.
      {{"--"}, "", "run-time error F6501: READ(CON)"},
      {{"--", "in.gsi"}, "", "run-time error F6501: OPEN()"},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    fake.setArguments(example.arguments);
    fake.addFile("in.gsi", GOOD + "\r\n");
    fake.setStandardInput({example.input});
    const testing_support::ProgramRun outcome = testing_support::runProgram(fake);
    EXPECT_EQ(outcome.exitStatus, 1) << example.input;
    EXPECT_EQ(outcome.standardError, "\r\n" + example.firstLine + "\r\n" + words) << example.input;
    EXPECT_FALSE(fake.hasFile("out.csv")) << example.input;
  }
}

TEST_F(ProgramTest, AFailedReadOfTheInputIsNoEndOfIt) {
  platform.setArguments({"in.gsi", "out.csv"});
  platform.addFile("in.gsi", GOOD + "\r\n");
  // Both names are on the command line, so an input that had merely ended would let the run go on.
  // A read that fails must stop it with F6500 instead, without falling back on the arguments.
  platform.failCall(testing_support::CallKind::Read, textio::FailureCause::Other);
  testing_support::ProgramRun outcome = run("");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_TRUE(outcome.standardError.starts_with("\r\nrun-time error F6500: READ(CON)\r\n"))
      << outcome.standardError;
  EXPECT_FALSE(platform.hasFile("out.csv"));
}

} // namespace
