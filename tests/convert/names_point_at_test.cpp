// What a name points at, over the fake platform: the program's streams, a
// survey where the report goes, the dialogue's own stream, and the lock
// taken only once the three files are open. The end-to-end table of the
// same cases is tests/end_to_end/names_point_at_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/error_messages.h"
#include "support/fake_platform.h"
#include "support/program_run.h"

namespace {

using testing_support::CallKind;
using testing_support::FakePlatform;
using testing_support::ProgramRun;
using textio::StandardStream;

const std::string EARLIER_SCRATCH = "'99999999' 99999999 99999999 99999999 9999\r\n";
const std::string EARLIER_REPORT = "an earlier report\r\n";

std::string reportWords(const ProgramRun &run) {
  const std::size_t words = run.standardError.find("\r\n- ");
  return words == std::string::npos ? "" : run.standardError.substr(words + 4);
}

TEST(NamesPointAt, TheGsiFileIsNoneOfTheProgramsOwnStreams) {
  for (const StandardStream stream :
       {StandardStream::Input, StandardStream::Output, StandardStream::Error}) {
    FakePlatform platform;
    platform.addPipe("own", {testing_support::gsiLines(2)});
    platform.addFile("out.csv", EARLIER_REPORT);
    platform.setStandardStreamFile(stream, "own");
    platform.setArguments({"own", "out.csv"});
    const ProgramRun run = testing_support::runProgram(platform);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.standardError.starts_with("\r\nrun-time error F6413: OPEN(own)\r\n"))
        << run.standardError;
    EXPECT_NE(reportWords(run).find("stream of the program's own"), std::string::npos);
    EXPECT_FALSE(platform.hasFile("scratch"));
    EXPECT_EQ(platform.contents("out.csv"), EARLIER_REPORT);
    EXPECT_EQ(platform.callCount(CallKind::Read, "own"), 0u);
  }
}

TEST(NamesPointAt, AReportNamedAtItsQuestionThatIsASurveyIsRefusedThere) {
  FakePlatform platform;
  platform.addFile("in.gsi", testing_support::gsiLines(2));
  platform.addFile("b.gsi", testing_support::gsiLines(3));
  platform.addFile("scratch", EARLIER_SCRATCH);
  platform.setStandardInput({"in.gsi\n,\nb.gsi\n"});
  const ProgramRun run = testing_support::runProgram(platform);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(run.standardError.starts_with("\r\nrun-time error F6413: OPEN(b.gsi)\r\n"))
      << run.standardError;
  EXPECT_NE(reportWords(run).find("never replaced by a report"), std::string::npos);
  EXPECT_EQ(platform.contents("b.gsi"), testing_support::gsiLines(3));
  // Refused before the lock was taken and anything emptied.
  EXPECT_EQ(platform.contents("scratch"), EARLIER_SCRATCH);
  EXPECT_EQ(platform.callCount(CallKind::LockFile), 0u);
}

TEST(NamesPointAt, AnEarlierReportOrAnyOtherFileIsStillReplaced) {
  for (const std::string &earlier :
       std::vector<std::string>{EARLIER_REPORT, "\r\n  \r\n", "x", "110001 not a word\r\n"}) {
    FakePlatform platform;
    platform.addFile("in.gsi", testing_support::gsiLines(2));
    platform.addFile("out.csv", earlier);
    platform.setArguments({"in.gsi", "out.csv"});
    const ProgramRun run = testing_support::runProgram(platform);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(platform.sizeOf("out.csv"), 2u * 60u);
  }
}

TEST(NamesPointAt, ANameOfStandardErrorsFileIsRefusedBeforeTheBannerSayingStandardError) {
  FakePlatform platform;
  platform.addFile("in.gsi", testing_support::gsiLines(2));
  platform.addFile("log.txt", EARLIER_REPORT);
  platform.setStandardStreamFile(StandardStream::Error, "log.txt");
  platform.setArguments({"in.gsi", "log.txt"});
  const ProgramRun run = testing_support::runProgram(platform);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_TRUE(run.standardError.starts_with("\r\nrun-time error F6413: OPEN(log.txt)\r\n"));
  EXPECT_NE(reportWords(run).find("standard error"), std::string::npos);
  EXPECT_EQ(platform.callCount(CallKind::Open), 0u);
}

// gsi2csv in.gsi out.csv </dev/null >>in.gsi: the banner would be appended
// to the survey. The first argument is checked before the banner too.
TEST(NamesPointAt, AFirstArgumentThatIsStandardOutputsFileIsRefusedBeforeTheBanner) {
  FakePlatform platform;
  platform.addFile("in.gsi", testing_support::gsiLines(2));
  platform.setStandardStreamFile(StandardStream::Output, "in.gsi");
  platform.setArguments({"in.gsi", "out.csv"});
  platform.setStandardInput({});
  const ProgramRun run = testing_support::runProgram(platform);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(run.standardError,
            "\r\nrun-time error F6413: OPEN(in.gsi)\r\n- this is the file "
            "standard output goes to - the console's lines would land in it\r\n");
  EXPECT_EQ(platform.contents("in.gsi"), testing_support::gsiLines(2));
  EXPECT_EQ(platform.callCount(CallKind::Open), 0u);
  EXPECT_FALSE(platform.hasFile("out.csv"));
}

// The GSI file as standard error's file, named as an argument or as an
// answer: nothing at all is written to standard error, and the report of the
// stop goes to standard output where that is a device such as a terminal.
TEST(NamesPointAt, AGsiFileThatIsStandardErrorsFileGetsNoErrorReport) {
  const std::string report = "\r\nrun-time error F6413: OPEN(in.gsi)\r\n- the GSI file is the file "
                             "standard error goes to - nothing is written into it, not even this "
                             "report\r\n";
  struct Case {
    std::string description;
    std::vector<std::string> arguments;
    std::string answers;
    bool outputIsDevice;
    bool reportOnOutput;
  };
  const Case cases[] = {
      {"argument, output a file", {"in.gsi", "out.csv"}, "", false, false},
      {"argument, output a terminal", {"in.gsi", "out.csv"}, "", true, true},
      {"answer, output a file", {}, "in.gsi\nout.csv\n", false, false},
      {"answer, output a terminal", {}, "in.gsi\nout.csv\n", true, true},
  };
  for (const Case &example : cases) {
    FakePlatform platform;
    platform.addFile("in.gsi", testing_support::gsiLines(2));
    platform.setStandardStreamFile(StandardStream::Error, "in.gsi");
    platform.setCharacterDevice(StandardStream::Output, example.outputIsDevice);
    platform.setArguments(example.arguments);
    platform.setStandardInput({example.answers});
    const ProgramRun run = testing_support::runProgram(platform);
    EXPECT_EQ(run.exitStatus, 1) << example.description;
    EXPECT_EQ(run.standardError, "") << example.description;
    EXPECT_EQ(run.standardOutput.find(report) != std::string::npos, example.reportOnOutput)
        << example.description << ": " << run.standardOutput;
    EXPECT_FALSE(platform.hasFile("out.csv")) << example.description;
    EXPECT_EQ(platform.contents("in.gsi"), testing_support::gsiLines(2)) << example.description;
  }
}

TEST(NamesPointAt, AReportOnStandardOutputsPipeSendsTheDialogueToStandardError) {
  FakePlatform platform;
  platform.addFile("in.gsi", testing_support::gsiLines(2));
  platform.addPipe("stdout-pipe");
  platform.setStandardStreamFile(StandardStream::Output, "stdout-pipe");
  platform.setArguments({"in.gsi", "stdout-pipe"});
  const ProgramRun run = testing_support::runProgram(platform);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_TRUE(platform.standardOutputSentToError());
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_NE(run.standardError.find("Nome do ficheiro de input:"), std::string::npos);
  EXPECT_EQ(platform.contents("stdout-pipe").size(), 2u * 60u);
}

TEST(NamesPointAt, AnyOtherReportLeavesTheDialogueOnStandardOutput) {
  const std::vector<std::vector<std::string>> commandLines = {
      {"in.gsi", "out.csv"}, {"in.gsi"}, {}, {"stdout-pipe"}};
  for (const std::vector<std::string> &arguments : commandLines) {
    FakePlatform platform;
    platform.addFile("in.gsi", testing_support::gsiLines(2));
    platform.addPipe("stdout-pipe");
    platform.setStandardStreamFile(StandardStream::Output, "stdout-pipe");
    platform.setArguments(arguments);
    platform.setStandardInput({"in.gsi\nout.csv\n"});
    testing_support::runProgram(platform);
    EXPECT_FALSE(platform.standardOutputSentToError()) << testing::PrintToString(arguments);
  }
}

TEST(NamesPointAt, TheLockIsTakenOnceTheThreeFilesAreOpenAndTheNoticeNamesItsHolder) {
  FakePlatform platform;
  platform.addFile("in.gsi", testing_support::gsiLines(2));
  platform.addFile("scratch", EARLIER_SCRATCH);
  platform.holdLockElsewhere("scratch");
  platform.setLockHolder(4242);
  platform.setStandardInput({"in.gsi\nout.csv\n"});
  const ProgramRun run = testing_support::runProgram(platform);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "\r\nwaiting for another run using \"scratch\" in this folder "
                               "(process 4242) - Ctrl-C stops the wait\r\n");
  std::size_t lastOpen = 0;
  std::size_t firstLock = platform.calls().size();
  for (std::size_t index = 0; index < platform.calls().size(); ++index) {
    const CallKind kind = platform.calls()[index].kind;
    if (kind == CallKind::Open)
      lastOpen = index;
    if (kind == CallKind::LockFile && firstLock == platform.calls().size())
      firstLock = index;
  }
  EXPECT_LT(lastOpen, firstLock);
}

TEST(NamesPointAt, ScratchOfAnotherUserAndAFolderWithoutFilesAreNamed) {
  struct Case {
    textio::FailureCause cause;
    bool scratchThere;
    std::string firstLine;
    std::string words;
  };
  const Case cases[] = {
      {textio::FailureCause::OwnedByAnotherUser, true, "run-time error F6414: OPEN(scratch)",
       "belongs to another user"},
      {textio::FailureCause::NotFound, false, "run-time error F6416: OPEN(scratch)",
       "cannot hold files"},
  };
  for (const Case &item : cases) {
    FakePlatform platform;
    platform.addFile("in.gsi", testing_support::gsiLines(2));
    if (item.scratchThere)
      platform.addFile("scratch", EARLIER_SCRATCH);
    testing_support::Fault fault;
    fault.kind = CallKind::Open;
    fault.target = "scratch";
    fault.cause = item.cause;
    platform.injectFault(fault);
    platform.setStandardInput({"in.gsi\nout.csv\n"});
    const ProgramRun run = testing_support::runProgram(platform);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.standardError.starts_with("\r\n" + item.firstLine + "\r\n"))
        << run.standardError;
    EXPECT_NE(reportWords(run).find(item.words), std::string::npos) << run.standardError;
  }
}

TEST(NamesPointAt, AMissingPortIsNamedAsAMissingDevice) {
  for (const std::string name : {"prn", "lpt2", "COM1", "aux"}) {
    FakePlatform platform;
    platform.addFile("in.gsi", testing_support::gsiLines(2));
    platform.setStandardInput({"in.gsi\n" + name + "\n"});
    const ProgramRun run = testing_support::runProgram(platform);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.standardError.starts_with("\r\nrun-time error F6416: OPEN(" + name + ")"))
        << run.standardError;
    EXPECT_NE(reportWords(run).find("no such device"), std::string::npos) << run.standardError;
  }
}

} // namespace
