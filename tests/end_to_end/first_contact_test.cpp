// The built program as a new user first meets it, from a shell or a script:
// the command line's requests and its limit of two names, names from the
// command line with no input at all, the words of the failures a user can
// mend, and an over-long typed line that must not reach the shell.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/command_line.h"
#include "expected_output.h"
#include "program_runner.h"
#include "support/command_line_requests.h"

namespace {

using end_to_end::example;
using end_to_end::NoInput;
using end_to_end::ProgramRun;
using end_to_end::runWithoutInput;
using end_to_end::runWithPipes;
using end_to_end::TemporaryDirectory;

const std::string AT_A_QUESTION = "- end of input at a question - to take the names from the "
                                  "command line, answer ',' to each question, or give no input "
                                  "at all\r\n";
const std::string LINK_TO_NOTHING =
    "- the name is a symbolic link to nothing - the file it points to does not exist\r\n";

class FirstContact : public testing::Test {
protected:
  void SetUp() override { directory.write("station.gsi", example("station.gsi")); }
  TemporaryDirectory directory;
};

TEST_F(FirstContact, HelpAndVersionAnswerOnStandardOutputWithNothingOpened) {
  for (const testing_support::CommandLineRequestCase &request :
       testing_support::commandLineRequestCases()) {
    const ProgramRun runs[] = {
        runWithoutInput(directory.path(), NoInput::NullDevice, {request.argument}),
        runWithoutInput(directory.path(), NoInput::Closed, {request.argument}),
        // Answers waiting on standard input are not read, and name nothing.
        runWithPipes(directory.path(), "station.gsi\nstation.csv\n", {request.argument}),
    };
    for (const ProgramRun &run : runs) {
      ASSERT_FALSE(run.timedOut) << request.argument;
      EXPECT_EQ(run.exitStatus, 0) << request.argument;
      EXPECT_EQ(run.standardOutput, request.standardOutput) << request.argument;
      EXPECT_EQ(run.standardError, "") << request.argument;
      EXPECT_EQ(directory.names(), std::vector<std::string>{"station.gsi"}) << request.argument;
    }
  }
}

TEST_F(FirstContact, ThreeNamesStopBeforeTheBannerWithStatus2AndTouchNothing) {
  // "gsi2csv *.gsi" in a folder of three GSI files.
  const std::vector<std::string> names = {"a.gsi", "b.gsi", "c.gsi"};
  for (const std::string &name : names)
    directory.write(name, "raw field data of " + name + "\r\n");
  for (const ProgramRun &run :
       {runWithPipes(directory.path(), ",\n,\n", names),
        runWithoutInput(directory.path(), NoInput::NullDevice, {"a.gsi", "b.gsi", "c.gsi", "d"})}) {
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, convert::tooManyNamesText());
  }
  for (const std::string &name : names)
    EXPECT_EQ(directory.read(name), "raw field data of " + name + "\r\n");
  EXPECT_EQ(directory.names(),
            (std::vector<std::string>{"a.gsi", "b.gsi", "c.gsi", "station.gsi"}));
}

TEST_F(FirstContact, WithNoInputAtAllTheNamesComeFromTheCommandLine) {
  for (const NoInput no : {NoInput::NullDevice, NoInput::Closed}) {
    const ProgramRun run = runWithoutInput(directory.path(), no, {"station.gsi", "station.csv"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    // The dialogue of two blank answers, byte for byte.
    EXPECT_EQ(run.standardOutput, end_to_end::REDIRECTED_DIALOGUE);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(directory.read("station.csv"), example("station.csv"));
    std::filesystem::remove(directory.path() / "station.csv");
  }
}

TEST_F(FirstContact, AnInputThatEndsAtAQuestionSaysHowToGiveTheNames) {
  struct Case {
    std::vector<std::string> arguments;
    bool closed;       // no input at all, standard input closed
    std::string input; // else piped
    std::string firstLine;
  };
  const Case cases[] = {
      // Without names on the command line there is nothing to take.
      {{}, true, "", "run-time error F6501: READ(CON)"},
      {{}, false, "", "run-time error F6501: READ(CON)"},
      // The input ends after the first answer.
      {{"station.gsi", "r.csv"}, false, "station.gsi\n", "run-time error F6501: READ(CON)"},
      // One name: the report's is asked for, and there is no input to answer.
      {{"station.gsi"}, true, "", "run-time error F6501: OPEN()"},
  };
  for (const Case &example : cases) {
    const ProgramRun run =
        example.closed ? runWithoutInput(directory.path(), NoInput::Closed, example.arguments)
                       : runWithPipes(directory.path(), example.input, example.arguments);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1) << example.firstLine;
    EXPECT_EQ(run.standardError, "\r\n" + example.firstLine + "\r\n" + AT_A_QUESTION);
    EXPECT_FALSE(directory.exists("r.csv"));
  }
}

TEST_F(FirstContact, ALinkToNothingIsNamedAsSuchAndNothingIsCreatedThroughIt) {
  std::filesystem::create_symlink("elsewhere.csv", directory.path() / "r.csv");
  std::filesystem::create_symlink("gone.gsi", directory.path() / "old.gsi");
  struct Case {
    std::string answers;
    std::string firstLine;
  };
  const Case cases[] = {
      {"station.gsi\nr.csv\n", "run-time error F6415: OPEN(r.csv)"},
      {"old.gsi\nout.csv\n", "run-time error F6416: OPEN(old.gsi)"},
  };
  for (const Case &example : cases) {
    const ProgramRun run = runWithPipes(directory.path(), example.answers);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardError, "\r\n" + example.firstLine + "\r\n" + LINK_TO_NOTHING);
  }
  EXPECT_FALSE(directory.exists("elsewhere.csv"));
  EXPECT_FALSE(directory.exists("gone.gsi"));
  EXPECT_FALSE(directory.exists("out.csv"));
}

TEST_F(FirstContact, AScratchThatCannotBeMadeNamesTheCurrentFolder) {
  const std::string refused = "\r\nrun-time error F6414: OPEN(scratch)\r\n- access denied to "
                              "\"scratch\" - the current folder may not be writable (or "
                              "\"scratch\" is a folder)\r\n";
  std::filesystem::create_directory(directory.path() / "scratch");
  const ProgramRun folder = runWithPipes(directory.path(), "station.gsi\nr.csv\n");
  EXPECT_EQ(folder.exitStatus, 1);
  EXPECT_EQ(folder.standardError, refused);
  // The system's administrator writes in any folder.
  if (::geteuid() == 0)
    return;
  const std::filesystem::path locked = directory.path() / "locked";
  std::filesystem::create_directory(locked);
  std::filesystem::copy_file(directory.path() / "station.gsi", locked / "station.gsi");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_exec);
  const ProgramRun readOnly = runWithPipes(locked, "station.gsi\nr.csv\n");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  EXPECT_EQ(readOnly.exitStatus, 1);
  EXPECT_EQ(readOnly.standardError, refused);
}

TEST_F(FirstContact, AReportToAPipeWhoseReaderHasGoneSaysSo) {
  const ProgramRun run =
      end_to_end::runWithUnreadOutput(directory.path(), ",\n,\n", {"station.gsi", "con"});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, "\r\nrun-time error F6423: WRITE(con)\r\n- the pipe's reader has "
                               "gone - nothing reads what is written to it any more\r\n");
}

TEST_F(FirstContact, ATypedLineTooLongIsReadToItsEndSoThatTheShellNeverRunsItsTail) {
  // A shell at the same terminal reads the next line after the run: with
  // the over-long line left behind, it would have read that line's tail.
  end_to_end::setProgramCommand({"/bin/sh", "-c",
                                 "\"$0\"; status=$?; IFS= read -r rest; "
                                 "printf '[%s] %s' \"$rest\" \"$status\"",
                                 GSI2CSV_PROGRAM});
  const std::string dragged = "'/home/surveyor/" + std::string(200, 'd') + "/station.gsi'";
  const ProgramRun run = end_to_end::runInTerminal(directory.path(), dragged + "\nnext\n");
  end_to_end::setProgramCommand({GSI2CSV_PROGRAM});
  ASSERT_FALSE(run.timedOut);
  EXPECT_TRUE(run.standardError.starts_with("\r\nrun-time error F6407: READ(CON)\r\n"))
      << run.standardError;
  EXPECT_TRUE(run.standardOutput.ends_with("[next] 1")) << run.standardOutput;
}

} // namespace
