// The built program with files that something outside the run shares: many
// runs at once in one folder, which share "scratch", and a report that is
// the file standard output already writes to.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "expected_output.h"
#include "program_runner.h"
#include "support/program_run.h"

namespace {

using end_to_end::example;
using end_to_end::TemporaryDirectory;

constexpr int RUNS = 8;

class SharedFilesEndToEnd : public testing::Test {
protected:
  // Runs script with bash in the directory, with the program as $B; its exit status.
  int runScript(const std::string &script) {
    directory.write("run.sh", "B='" + std::string(GSI2CSV_PROGRAM) + "'\n" + script);
    const std::string command = "cd '" + directory.path().string() + "' && bash run.sh";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TemporaryDirectory directory;
};

// Without the lock about half of such runs gave a report of another survey,
// a mix of two, or lines missing, and exited 0.
TEST_F(SharedFilesEndToEnd, RunsSideBySideInOneFolderEachGiveTheirOwnReport) {
  // Surveys of their own length, so that a report of another one shows.
  for (int run = 0; run < RUNS; ++run)
    directory.write("s" + std::to_string(run) + ".gsi", testing_support::gsiLines(3000 + run));
  // Each alone first, then all at once in a folder that has no scratch yet.
  ASSERT_EQ(runScript("for f in s*.gsi; do printf ',\\n,\\n' | \"$B\" \"$f\" \"${f%.gsi}.alone\" "
                      ">/dev/null || exit 1; done\n"
                      "rm scratch\n"
                      "pids=\n"
                      "for f in s*.gsi; do\n"
                      "  printf ',\\n,\\n' | \"$B\" \"$f\" \"${f%.gsi}.csv\" >/dev/null "
                      "2>\"${f%.gsi}.err\" &\n"
                      "  pids=\"$pids $!\"\n"
                      "done\n"
                      "status=0\n"
                      "for pid in $pids; do wait $pid || status=1; done\n"
                      "exit $status\n"),
            0);
  // The notice names the process that holds "scratch", as /proc/locks tells
  // it; a holder that let go between the two looks has no name to give.
  const std::string waiting = "\r\nwaiting for another run using \"scratch\" in this folder";
  const std::string waitEnd = " - Ctrl-C stops the wait\r\n";
  for (int run = 0; run < RUNS; ++run) {
    const std::string name = "s" + std::to_string(run);
    EXPECT_EQ(directory.read(name + ".csv"), directory.read(name + ".alone")) << name;
    const std::string standardError = directory.read(name + ".err");
    EXPECT_TRUE(standardError.empty() ||
                (standardError.starts_with(waiting) && standardError.ends_with(waitEnd)))
        << name << ": " << standardError;
  }
}

TEST_F(SharedFilesEndToEnd, AReportThatIsTheFileOfStandardOutputIsRefusedUntouched) {
  directory.write("station.gsi", example("station.gsi"));
  directory.write("r.csv", "kept\n");
  EXPECT_EQ(runScript("printf ',\\n,\\n' | \"$B\" station.gsi r.csv >>r.csv 2>e1\n"), 1);
  EXPECT_EQ(directory.read("r.csv").substr(0, 5), "kept\n");
  EXPECT_EQ(runScript("printf ',\\n,\\n' | \"$B\" station.gsi /dev/stdout >out.txt 2>e2\n"), 1);
  for (const std::string name : {"e1", "e2"})
    EXPECT_EQ(end_to_end::firstReportLine(directory.read(name)).substr(0, 25),
              "run-time error F6413: OPE")
        << directory.read(name);
  // A pipe behind standard output is no file: the report goes through it.
  ASSERT_EQ(runScript("printf ',\\n,\\n' | \"$B\" station.gsi /dev/stdout | cat >piped.txt\n"), 0);
  EXPECT_NE(directory.read("piped.txt").find(example("station.csv")), std::string::npos);
}

} // namespace
