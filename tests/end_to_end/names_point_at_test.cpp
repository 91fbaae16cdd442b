// The built program given names that point at something other than a plain
// new file: another survey, one of its own streams, a device, a reserved
// name, the file its dialogue goes to. Each case is a shell command as a
// user or a script types it, and what must hold after it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "expected_output.h"
#include "program_runner.h"

namespace {

using end_to_end::example;
using end_to_end::firstReportLine;
using end_to_end::TemporaryDirectory;

// What a file must hold after the run; ABSENT: that it does not exist.
const std::string ABSENT = "<absent>";

struct FileAfter {
  std::string name;
  std::string content;
};

struct LossCase {
  std::string what;
  std::string script; // bash, in the case's folder, the program as $B, errors to the file e
  int status;
  std::string firstErrorLine; // of the file e; empty: e holds no error report
  std::vector<FileAfter> files;
};

// Every case starts in a folder with two surveys and an earlier report.
const std::string EARLIER = "an earlier report\r\n";

std::vector<LossCase> lossCases() {
  const std::string gsi = example("station.gsi");
  const std::string report = example("station.csv");
  return {
      {"a second survey is never the report",
       "\"$B\" *.gsi </dev/null >o 2>e",
       1,
       "run-time error F6413: OPEN(b.gsi)",
       {{"b.gsi", gsi}, {"scratch", ABSENT}}},
      {"standard output's pipe as the GSI file",
       "set -o pipefail; \"$B\" /dev/stdout new.csv </dev/null 2>e | cat >o",
       1,
       "run-time error F6413: OPEN(/dev/stdout)",
       {{"b.gsi", gsi}, {"scratch", ABSENT}}},
      {"standard input's pipe as the GSI file",
       "printf ',\\n,\\n' | \"$B\" /dev/stdin out.csv >o 2>e",
       1,
       "run-time error F6413: OPEN(/dev/stdin)",
       {{"out.csv", ABSENT}, {"scratch", ABSENT}}},
      {"a link to the file behind standard input",
       "printf ',\\n,\\n' >answers; ln -s answers in.gsi; \"$B\" in.gsi out.csv <answers >o 2>e",
       1,
       "run-time error F6413: OPEN(in.gsi)",
       {{"out.csv", ABSENT}, {"a.gsi", gsi}}},
      {"a pipe of its own converts",
       "\"$B\" <(cat a.gsi) out.csv </dev/null >o 2>e",
       0,
       "",
       {{"out.csv", report}}},
      {"endless zeros",
       "\"$B\" /dev/zero r.csv </dev/null >o 2>e",
       1,
       "run-time error F6401: OPEN(/dev/zero)",
       {{"r.csv", EARLIER}, {"scratch", ABSENT}}},
      {"the null device by a reserved name",
       "\"$B\" nul r.csv </dev/null >o 2>e",
       1,
       "run-time error F6401: OPEN(nul)",
       {{"r.csv", EARLIER}, {"scratch", ABSENT}}},
      {"reserved names with an extension are files",
       "for n in aux.csv com1.csv nul.csv Prn.txt con.gsi; do \"$B\" a.gsi $n </dev/null >o 2>e "
       "|| exit 1; done",
       0,
       "",
       {{"aux.csv", report},
        {"com1.csv", report},
        {"nul.csv", report},
        {"Prn.txt", report},
        {"con.gsi", report}}},
      {"the report as standard output's file, appended",
       "\"$B\" a.gsi r.csv </dev/null >>r.csv 2>e",
       1,
       "run-time error F6413: OPEN(r.csv)",
       {{"r.csv", EARLIER}}},
      {"the report through standard output's pipe holds report lines only",
       "set -o pipefail; \"$B\" a.gsi /dev/stdout </dev/null 2>e | gzip >r.gz && gzip -dc r.gz >o",
       0,
       "",
       {{"o", report}}},
      {"-- ends the options",
       "cp a.gsi ./-x.gsi; \"$B\" -- -x.gsi r.csv </dev/null >o 2>e",
       0,
       "",
       {{"r.csv", report}}},
      {"-- before two names",
       "\"$B\" -- a.gsi r.csv </dev/null >o 2>e",
       0,
       "",
       {{"r.csv", report}}},
  };
}

// A folder with two surveys and an earlier report.
void prepare(const TemporaryDirectory &directory) {
  directory.write("a.gsi", example("station.gsi"));
  directory.write("b.gsi", example("station.gsi"));
  directory.write("r.csv", EARLIER);
}

// Runs script with bash in the directory, with the program as $B; its exit status.
int runScript(const TemporaryDirectory &directory, const std::string &script) {
  directory.write("run.sh", "B='" + std::string(GSI2CSV_PROGRAM) + "'\n" + script + "\n");
  const std::string command = "cd '" + directory.path().string() + "' && bash run.sh";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class NamesPointAt : public testing::Test {
protected:
  void SetUp() override { prepare(directory); }
  int runScript(const std::string &script) { return ::runScript(directory, script); }
  TemporaryDirectory directory;
};

TEST(NamesPointAtCases, EachLossOfOneNameIsRefusedUntouchedOrConvertsWhole) {
  for (const LossCase &item : lossCases()) {
    const TemporaryDirectory directory;
    prepare(directory);
    EXPECT_EQ(runScript(directory, item.script), item.status) << item.what;
    const std::string errors = directory.exists("e") ? directory.read("e") : "";
    if (!item.firstErrorLine.empty())
      EXPECT_EQ(firstReportLine(errors), item.firstErrorLine) << item.what << ": " << errors;
    else
      EXPECT_EQ(errors.find("run-time error"), std::string::npos) << item.what << ": " << errors;
    for (const FileAfter &file : item.files) {
      if (file.content == ABSENT)
        EXPECT_FALSE(directory.exists(file.name)) << item.what << ": " << file.name;
      else if (directory.exists(file.name))
        EXPECT_EQ(directory.read(file.name), file.content) << item.what << ": " << file.name;
      else
        ADD_FAILURE() << item.what << ": no " << file.name;
    }
  }
}

TEST_F(NamesPointAt, TheReportAsStandardErrorsFileSaysStandardError) {
  EXPECT_EQ(runScript("\"$B\" a.gsi r.csv </dev/null >o 2>>r.csv"), 1);
  const std::string held = directory.read("r.csv");
  EXPECT_TRUE(held.starts_with(EARLIER)) << held;
  EXPECT_NE(held.find("F6413: OPEN(r.csv)"), std::string::npos) << held;
  EXPECT_NE(held.find("standard error"), std::string::npos) << held;
  // Refused before the banner: standard output got nothing.
  EXPECT_EQ(directory.read("o"), "");
}

TEST_F(NamesPointAt, TheDialogueOfAReportOnStandardOutputGoesToStandardError) {
  ASSERT_EQ(runScript("\"$B\" a.gsi /dev/stdout </dev/null 2>e | cat >o"), 0);
  EXPECT_EQ(directory.read("o"), example("station.csv"));
  EXPECT_EQ(directory.read("e"), end_to_end::REDIRECTED_DIALOGUE);
}

TEST_F(NamesPointAt, AnEmptyArgumentIsNamedAsEmpty) {
  EXPECT_EQ(runScript("\"$B\" a.gsi \"\" </dev/null >o 2>e"), 2);
  EXPECT_TRUE(directory.read("e").starts_with("gsi2csv: argument 2 is empty"))
      << directory.read("e");
  EXPECT_EQ(directory.read("o"), "");
  EXPECT_FALSE(directory.exists("scratch"));
}

TEST_F(NamesPointAt, HelpAndVersionEndTheirLinesInLineFeedsAndSayWhenTheyCannotBeWritten) {
  ASSERT_EQ(runScript("v=$(\"$B\" --version) && printf '%s' \"$v\" >o"), 0);
  EXPECT_EQ(directory.read("o"), "gsi2csv " GSI2CSV_VERSION);
  ASSERT_EQ(runScript("\"$B\" --help >o"), 0);
  EXPECT_EQ(directory.read("o").find('\r'), std::string::npos);
  for (const std::string option : {"--help", "--version"}) {
    EXPECT_EQ(runScript("\"$B\" " + option + " >/dev/full 2>e"), 1) << option;
    const std::string errors = directory.read("e");
    EXPECT_TRUE(errors.starts_with("gsi2csv: ") && errors.ends_with(" could not be written\n"))
        << option << ": " << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << option << ": one line";
  }
}

TEST_F(NamesPointAt, AMissingPrinterIsNamedAsAMissingDevice) {
  if (std::filesystem::exists("/dev/lp0"))
    GTEST_SKIP() << "this machine has a printer port";
  EXPECT_EQ(runScript("\"$B\" a.gsi lpt1 </dev/null >o 2>e"), 1);
  const std::string errors = directory.read("e");
  EXPECT_EQ(firstReportLine(errors), "run-time error F6416: OPEN(lpt1)");
  EXPECT_NE(errors.find("no such device"), std::string::npos) << errors;
}

TEST_F(NamesPointAt, AFolderThatCannotHoldFilesIsSaidSoAtScratch) {
  const std::string folder = directory.path().string();
  EXPECT_EQ(runScript("cd /proc/self && \"$B\" '" + folder + "/a.gsi' '" + folder +
                      "/new.csv' </dev/null >'" + folder + "/o' 2>'" + folder + "/e'"),
            1);
  const std::string errors = directory.read("e");
  EXPECT_EQ(firstReportLine(errors), "run-time error F6416: OPEN(scratch)");
  EXPECT_NE(errors.find("cannot hold files"), std::string::npos) << errors;
}

// The notice of a run that waits for "scratch" names the process holding it
// (this test, here) and how to stop waiting.
TEST_F(NamesPointAt, TheWaitingNoticeNamesTheHolderAndCtrlC) {
  const std::string scratch = (directory.path() / "scratch").string();
  const int held = ::open(scratch.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::thread release([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::flock(held, LOCK_UN);
  });
  const int status = runScript("\"$B\" a.gsi new.csv </dev/null >o 2>e");
  release.join();
  ::close(held);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(directory.read("e"), "\r\nwaiting for another run using \"scratch\" in this folder "
                                 "(process " +
                                     std::to_string(::getpid()) + ") - Ctrl-C stops the wait\r\n");
  EXPECT_EQ(directory.read("new.csv"), example("station.csv"));
}

} // namespace
