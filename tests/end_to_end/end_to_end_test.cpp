// The built program, run in a temporary directory as a surveyor runs it:
// answers piped in or typed at a real pseudo-terminal, real files on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "expected_output.h"
#include "program_runner.h"
#include "shared_cases.h"

namespace {

using end_to_end::example;
using end_to_end::firstReportLine;
using end_to_end::runInTerminal;
using end_to_end::runWithPipes;
using end_to_end::TemporaryDirectory;

// Runs the built program once or more per test and checks what a user would see: exit status, the
// dialogue's exact bytes, the error report and the files left on disk. Each test gets its own
// fixture, so it starts with a fresh directory object and the example GSI file in it. Input goes
// in through a pipe or a terminal, and the two give slightly different dialogues, so a test must
// compare with the text for its own kind. Reports are checked against the bundled example's
// report.
class EndToEnd : public testing::Test {
protected:
  void SetUp() override { directory.write("station.gsi", example("station.gsi")); }
  TemporaryDirectory directory;
};

TEST_F(EndToEnd, ConvertsTheExampleWithPipedAnswers) {
  auto run = runWithPipes(directory.path(), "station.gsi\nstation.csv\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, end_to_end::REDIRECTED_DIALOGUE);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(directory.read("station.csv"), example("station.csv"));
  std::string scratch = directory.read("scratch");
  EXPECT_EQ(scratch.substr(0, 45), "'00001001',217.32048,91.32707,106.000,1.300\r\n");
  EXPECT_EQ(std::count(scratch.begin(), scratch.end(), '\n'), 20);
  EXPECT_EQ(directory.names(), (std::vector<std::string>{"scratch", "station.csv", "station.gsi"}));
}

// A symbolic link as "scratch", to a file or to nothing, is refused as a
// hard link is; a Linux user can make one in any shared folder.
TEST_F(EndToEnd, ScratchIsNeverAFileOfAnotherNameNorASurvey) {
  std::vector<end_to_end::ScratchPlanted> cases = end_to_end::scratchPlantedEverywhere();
  cases.push_back({"a symbolic link to keep.gsi",
                   [](const TemporaryDirectory &folder) {
                     std::filesystem::create_symlink("keep.gsi", folder.path() / "scratch");
                   },
                   1, "run-time error F6414: OPEN(scratch)"});
  end_to_end::expectScratchOfItsOwnOnly(directory, cases);
  // The words say what to do, and the link is still there, untouched.
  std::filesystem::create_symlink("keep.gsi", directory.path() / "link-scratch");
  std::filesystem::remove(directory.path() / "scratch");
  std::filesystem::rename(directory.path() / "link-scratch", directory.path() / "scratch");
  auto run = runWithPipes(directory.path(), "station.gsi\nout.csv\n");
  EXPECT_EQ(run.standardError, "\r\nrun-time error F6414: OPEN(scratch)\r\n- scratch is a link to "
                               "another file - remove the name scratch (the file it links to "
                               "stays) and run again\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(directory.path() / "scratch"));
}

TEST_F(EndToEnd, ScratchThatIsALinkToNothingCreatesNothingThroughIt) {
  std::filesystem::create_symlink("elsewhere.txt", directory.path() / "scratch");
  auto run = runWithPipes(directory.path(), "station.gsi\nout.csv\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6414: OPEN(scratch)");
  EXPECT_FALSE(directory.exists("elsewhere.txt"));
}

// Standard error appended to the GSI file (2>>s.gsi): the run stops with
// status 1 and writes nothing into it (a Wine process does not see its
// standard error as the file a Unix descriptor of it leads to), the error report included; with
// standard output a pipe, the report goes nowhere.
inline void
expectNothingWrittenIntoAGsiFileThatIsStandardError(const TemporaryDirectory &directory) {
  struct Case {
    std::string description;
    std::string answers;
    std::vector<std::string> arguments;
    std::string standardOutput;
  };
  const Case cases[] = {
      {"names as arguments", "", {"s.gsi", "r.csv"}, ""},
      {"names as answers", "s.gsi\nr.csv\n", {}, end_to_end::REDIRECTED_DIALOGUE},
  };
  for (const Case &example : cases) {
    directory.write("s.gsi", end_to_end::example("station.gsi"));
    auto run =
        end_to_end::runWithErrorInto(directory.path(), example.answers, "s.gsi", example.arguments);
    EXPECT_EQ(run.exitStatus, 1) << example.description;
    EXPECT_EQ(directory.read("s.gsi"), end_to_end::example("station.gsi")) << example.description;
    EXPECT_EQ(run.standardOutput, example.standardOutput) << example.description;
    EXPECT_FALSE(directory.exists("r.csv")) << example.description;
  }
}

TEST_F(EndToEnd, ABatchWithAGsiFileThatIsStandardErrorWritesNoLineThere) {
  // That file fails as a run would; the other converts, and no line of the
  // batch goes where standard error goes, a pipe of standard output not
  // being a terminal.
  directory.write("s.gsi", example("station.gsi"));
  directory.write("t.gsi", example("station.gsi"));
  auto run =
      end_to_end::runWithErrorInto(directory.path(), "", "s.gsi", {"--batch", "s.gsi", "t.gsi"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(directory.read("s.gsi"), example("station.gsi"));
  EXPECT_FALSE(directory.exists("s.csv"));
  EXPECT_EQ(directory.read("t.csv"), example("station.csv"));
}

TEST_F(EndToEnd, AGsiFileThatIsStandardErrorGetsNothingWritten) {
  expectNothingWrittenIntoAGsiFileThatIsStandardError(directory);
  // On a terminal, the error report is shown there instead.
  directory.write("s.gsi", example("station.gsi"));
  auto run =
      end_to_end::runInTerminalWithErrorInto(directory.path(), "", "s.gsi", {"s.gsi", "r.csv"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, "\r\nrun-time error F6413: OPEN(s.gsi)\r\n- the GSI file is the "
                                "file standard error goes to - nothing is written into it, not "
                                "even this report\r\n");
  EXPECT_EQ(directory.read("s.gsi"), example("station.gsi"));
}

TEST_F(EndToEnd, AFailedWriteLeavesWholeReportLines) {
  end_to_end::expectAFailedWriteLeavesWholeReportLines(directory);
}

TEST_F(EndToEnd, AFailedWriteLeavesWholeTableRows) {
  end_to_end::expectAFailedWriteLeavesWholeTableRows(directory);
}

TEST_F(EndToEnd, ConvertsTheExampleWithTypedAnswers) {
  auto run = runInTerminal(directory.path(), "station.gsi\nstation.csv\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, end_to_end::TERMINAL_DIALOGUE);
  EXPECT_EQ(directory.read("station.csv"), example("station.csv"));
}

TEST_F(EndToEnd, AnEmptyLineDoesNotAnswerAPrompt) {
  // At the first two questions an empty line or one of blanks only is passed over without a new
  // prompt, so the dialogue is the same as with two plain answers.
  auto run = runInTerminal(directory.path(), "\n   \nstation.gsi\nstation.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, end_to_end::TERMINAL_DIALOGUE);
  EXPECT_EQ(directory.read("station.csv"), example("station.csv"));
}

TEST_F(EndToEnd, BlankAnswersTakeTheCommandLineArguments) {
  // A lone comma and a lone slash both count as a blank answer. The first takes the first
  // argument, the second takes the second, whose surrounding blanks are not part of the file's
  // name.
  auto run = runWithPipes(directory.path(), ",\n/\n", {"station.gsi", " report.csv "});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read("report.csv"), example("station.csv"));
}

// A character device named by its path is a stream the report goes
// through: the null device takes it all, and the terminal shows it after the
// dialogue, with the run ending normally and scratch as always.
TEST_F(EndToEnd, ACharacterDeviceByItsPathTakesTheReport) {
  // Named on the command line, as a slash would end an answer.
  auto discarded = runWithPipes(directory.path(), ",\n,\n", {"station.gsi", "/dev/null"});
  ASSERT_FALSE(discarded.timedOut);
  EXPECT_EQ(discarded.exitStatus, 0) << discarded.standardError;
  EXPECT_EQ(discarded.standardError, "");
  const std::string scratch = directory.read("scratch");
  EXPECT_EQ(std::count(scratch.begin(), scratch.end(), '\n'), 20);

  auto shown = runInTerminal(directory.path(), ",\n,\n", {"station.gsi", "/dev/tty"});
  ASSERT_FALSE(shown.timedOut);
  EXPECT_EQ(shown.exitStatus, 0) << shown.standardError;
  EXPECT_NE(shown.standardOutput.find(example("station.csv")), std::string::npos)
      << shown.standardOutput;
}

TEST_F(EndToEnd, AConsoleReportShowsEveryColumnOnLinesOfTheirOwn) {
  end_to_end::expectAConsoleReportShowsEveryColumn(directory);
}

// Typed at a terminal, the answer's Enter has moved the cursor: the first
// report line stands right below the last answer, and the dialogue's own
// bytes are as without a report.
TEST_F(EndToEnd, AConsoleReportAfterTypedAnswersStartsBelowTheLastAnswer) {
  directory.write("long_ids.gsi", end_to_end::fixture("long_ids.gsi"));
  auto run = runInTerminal(directory.path(), "long_ids.gsi\ncon\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  const std::string dialogue = end_to_end::TERMINAL_DIALOGUE;
  EXPECT_EQ(run.standardOutput,
            dialogue.substr(0, dialogue.size() - 2) + end_to_end::fixture("long_ids.csv") + "\r\n");
}

// Only the bare reserved names are devices here: with a dot, even a
// trailing one alone, the name is a file that gets the report.
TEST_F(EndToEnd, AReservedNameWithATrailingDotIsAFile) {
  for (const std::string name : {"nul.", "con.", "ERR.", "aux."}) {
    auto run = runWithPipes(directory.path(), ",\n,\n", {"station.gsi", name});
    EXPECT_EQ(run.exitStatus, 0) << name << run.standardError;
    EXPECT_EQ(run.standardOutput, end_to_end::REDIRECTED_DIALOGUE) << name;
    EXPECT_EQ(run.standardError, "") << name;
    EXPECT_EQ(directory.read(name), example("station.csv")) << name;
  }
}

TEST_F(EndToEnd, GsiLinesGivenAsAnswersAreSaidToBeSo) {
  end_to_end::expectGsiLinesAsAnswersAreSaidToBeSo(directory);
}

TEST_F(EndToEnd, ABlankAnswerWithoutArgumentsIsAskedFor) {
  // The comma leaves the report's name blank and there is no argument to fill it, so unit 300 is
  // asked for. The line of two blanks is no name either, which gives the second prompt; report.csv
  // answers that one.
  auto run = runWithPipes(directory.path(), "station.gsi\n,\n  \nreport.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  const std::string prompt = "File name missing or blank - please enter file name\r\nUNIT 300? ";
  EXPECT_EQ(run.standardOutput, end_to_end::BANNER +
                                    "Nome do ficheiro de input:  \r\nNome do ficheiro de "
                                    "output:  \r\n" +
                                    prompt + prompt + "\r\n");
  EXPECT_EQ(directory.read("report.csv"), example("station.csv"));
}

TEST_F(EndToEnd, BlankAnswersAtATerminalAreAskedForAgainOnTheTerminal) {
  // Both first answers are blank, so unit 100 (the GSI file) and then unit 300 (the report) are
  // asked for. Here an empty line does count as an answer, unlike at the first two questions, and
  // brings the prompt again.
  auto run = runInTerminal(directory.path(), ",\n/\n  station.gsi \n\nreport.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  const std::string question = "\r\nFile name missing or blank - please enter file name\r\nUNIT ";
  // Each question begins on a line of its own; the empty answer asks again.
  EXPECT_EQ(run.standardOutput, end_to_end::BANNER +
                                    "Nome do ficheiro de input: \r\nNome do ficheiro de output: " +
                                    question + "100? " + question +
                                    "300? File name missing or blank - please enter "
                                    "file name\r\nUNIT 300? \r\n");
  EXPECT_EQ(directory.read("report.csv"), example("station.csv"));
}

TEST_F(EndToEnd, TypedLinesOfMoreThan130CharactersStopTheRun) {
  std::string longest(130, 'n');
  auto accepted = runInTerminal(directory.path(), longest + "\nout.csv\n");
  // The 130-character answer is read whole and names no file of this directory.
  EXPECT_EQ(firstReportLine(accepted.standardError), "run-time error F6416: OPEN(" + longest + ")");
  // One character more, 131, fails while the line is read, so the error names READ(CON) and no
  // longer an OPEN.
  auto refused = runInTerminal(directory.path(), longest + "n\nout.csv\n");
  EXPECT_EQ(firstReportLine(refused.standardError), "run-time error F6407: READ(CON)");
  EXPECT_EQ(refused.exitStatus, 1);
}

TEST_F(EndToEnd, EndOfInputAtAPromptStopsTheRun) {
  struct Case {
    bool terminal;
    std::string input;
  };
  // Two names on one line answer only the first question, so the second meets the end of input. At
  // a terminal a line holding Ctrl-Z ends the input, and so does Ctrl-D after a good first answer.
  const Case cases[] = {{false, ""},
                        {false, "station.gsi station.csv\n"},
                        {true, "\x1a\n"},
                        {true, "station.gsi\n\x04"}};
  // Within this loop the name example means the case and hides the function that reads the bundled
  // files.
  for (const Case &example : cases) {
    auto run = example.terminal ? runInTerminal(directory.path(), example.input)
                                : runWithPipes(directory.path(), example.input);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardError,
              "\r\nrun-time error F6501: READ(CON)\r\n- end of input at a question - to take the "
              "names from the command line, answer ',' to each question, or give no input at "
              "all\r\n")
        << testing::PrintToString(example.input);
    EXPECT_TRUE(run.standardOutput.ends_with("\r\n"));
  }
}

TEST_F(EndToEnd, RefusesTheSameFileUnderAnotherName) {
  // A hard link gives one file two unrelated names, so comparing names would not find the clash.
  // Opening the link as the report would put the GSI data itself at risk.
  std::filesystem::create_hard_link(directory.path() / "station.gsi",
                                    directory.path() / "link.csv");
  auto run = runWithPipes(directory.path(), "station.gsi\nlink.csv\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6413: OPEN(link.csv)");
  EXPECT_EQ(directory.read("station.gsi"), example("station.gsi"));
}

TEST_F(EndToEnd, OpenFailuresByCause) {
  end_to_end::expectOpenFailuresByCause(directory, '/');
}

TEST_F(EndToEnd, LinesAreReadAsTheyStandJoinedPaddedOrMarked) {
  end_to_end::expectLinesReadAsTheyStand(directory);
}

TEST_F(EndToEnd, ASurveyIsKeptHoweverFarDownItsFirstLineStands) {
  end_to_end::expectASurveyFarDownIsKept(directory);
}

TEST_F(EndToEnd, ABatchConvertsEachFileByItselfWithOneLineEach) {
  end_to_end::expectABatchConvertsEachFileByItself(directory);
}

TEST_F(EndToEnd, ABatchReplacesOnlyEmptyFilesAndItsOwnOutputs) {
  end_to_end::expectABatchReplacesOnlyItsOwnOutputs(directory);
}

TEST_F(EndToEnd, ABatchThatCannotBeRunOpensNothing) {
  end_to_end::expectABatchUsageErrorOpensNothing(directory);
}

TEST_F(EndToEnd, APlanBesideTheReportInARunAndInABatch) {
  end_to_end::expectAPlanBesideTheReport(directory);
}

TEST_F(EndToEnd, LineEndsOfEveryKindAndOddBytesAreRecords) {
  std::string gsi = example("station.gsi");
  std::string first = gsi.substr(0, gsi.find("\r\n"));
  // LF alone, a shift-out and a NUL inside the point id, a last line
  // without its line end, a line of 3000 bytes and more, of words that are
  // not read. (A Ctrl-Z ends the file wherever it stands.)
  std::string odd = first;
  odd[8] = '\x0e';
  odd[9] = '\0';
  std::string longLine = first;
  while (longLine.size() < 3000)
    longLine += "88..10+00001450 ";
  directory.write("odd.gsi", first + "\n" + odd + "\n" + longLine + "\r\n" + first);
  auto run = runWithPipes(directory.path(), "odd.gsi\nodd.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  std::string line = example("station.csv").substr(0, 60);
  std::string oddLine = line;
  oddLine[5] = '\x0e';
  oddLine[6] = '\0';
  EXPECT_EQ(directory.read("odd.csv"), line + oddLine + line + line);
}

} // namespace
