// The built program on the inputs that once lost data while it exited with
// status 0, with real files, pipes and FIFOs: lines ended by CR alone, a GSI
// file that is a pipe, long names, apostrophes in the point id, a console
// report whose reader goes away, and a failure with an earlier report on disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "expected_output.h"
#include "program_runner.h"
#include "shared_cases.h"
#include "support/line_ends.h"
#include "support/program_run.h"

namespace {

using end_to_end::example;
using end_to_end::firstReportLine;
using end_to_end::runWithPipes;
using end_to_end::TemporaryDirectory;

class NoSilentLossEndToEnd : public testing::Test {
protected:
  void SetUp() override { directory.write("station.gsi", example("station.gsi")); }

  // Runs script with bash in the directory, with the program as $B; its exit status.
  int runScript(const std::string &script) {
    directory.write("run.sh", "B='" + std::string(GSI2CSV_PROGRAM) + "'\n" + script);
    const std::string command = "cd '" + directory.path().string() + "' && bash run.sh";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string fifo(const std::string &name) {
    const std::string path = (directory.path() / name).string();
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  TemporaryDirectory directory;
};

TEST_F(NoSilentLossEndToEnd, CrAloneLfAloneAndCrLfFilesGiveTheSameReport) {
  end_to_end::expectEveryLineEndGivesTheSameReport(directory);
}

TEST_F(NoSilentLossEndToEnd, AnswersSavedInUtf16NameTheirFiles) {
  end_to_end::expectUtf16AnswersNameTheirFiles(directory, "");
}

TEST_F(NoSilentLossEndToEnd, AProcessSubstitutionAsGsiFileIsConvertedWhole) {
  ASSERT_EQ(runScript("printf ',\\n,\\n' | \"$B\" <(cat station.gsi) r.csv >/dev/null\n"), 0);
  EXPECT_EQ(directory.read("r.csv"), example("station.csv"));
  ASSERT_EQ(runScript("gzip -c station.gsi >survey.gsi.gz\n"
                      "printf ',\\n,\\n' | \"$B\" <(gzip -dc survey.gsi.gz) z.csv >/dev/null\n"),
            0);
  EXPECT_EQ(directory.read("z.csv"), example("station.csv"));
}

TEST_F(NoSilentLossEndToEnd, FifosAreReadAndWrittenInTheirOneDirection) {
  const std::string input = fifo("in.fifo");
  const std::string output = fifo("out.fifo");
  std::thread writer([&] {
    const int file = ::open(input.c_str(), O_WRONLY);
    const std::string content = example("station.gsi");
    EXPECT_EQ(::write(file, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(file);
  });
  std::string report;
  std::thread reader([&] {
    const int file = ::open(output.c_str(), O_RDONLY);
    char buffer[512];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;)
      report.append(buffer, static_cast<std::size_t>(got));
    ::close(file);
  });
  auto run = runWithPipes(directory.path(), "in.fifo\nout.fifo\n");
  writer.join();
  reader.join();
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(report, example("station.csv"));
}

TEST_F(NoSilentLossEndToEnd, AFifoNamedScratchIsRefusedAtItsOpen) {
  fifo("scratch");
  auto run = runWithPipes(directory.path(), "station.gsi\nr.csv\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6414: OPEN(scratch)");
  EXPECT_FALSE(directory.exists("r.csv"));
}

TEST_F(NoSilentLossEndToEnd, NamesUpTo259BytesWorkAndLongerOnesTouchNothing) {
  // A name of 259 bytes needs folders: a single part may have 255.
  std::filesystem::create_directories(directory.path() / "d" / "e");
  const std::string longest = "d/e/" + std::string(251, 'n') + ".csv";
  ASSERT_EQ(longest.size(), 259u);
  // Piped between apostrophes, as the slashes would end the answer.
  auto piped = runWithPipes(directory.path(), "station.gsi\n'" + longest + "'\n");
  EXPECT_EQ(piped.exitStatus, 0) << piped.standardError;
  EXPECT_EQ(directory.read(longest), example("station.csv"));
  std::filesystem::remove(directory.path() / longest);
  auto argument = runWithPipes(directory.path(), ",\n,\n", {"station.gsi", longest});
  EXPECT_EQ(argument.exitStatus, 0) << argument.standardError;
  EXPECT_EQ(directory.read(longest), example("station.csv"));

  // The report once landed in the file named by the answer's first 112 characters.
  const std::string precious = "survey_2024_" + std::string(100, 'x');
  directory.write(precious, "precious\n");
  auto cut = runWithPipes(directory.path(), "station.gsi\n" + precious + ".csv\n");
  EXPECT_EQ(cut.exitStatus, 0) << cut.standardError;
  EXPECT_EQ(directory.read(precious), "precious\n");
  EXPECT_EQ(directory.read(precious + ".csv"), example("station.csv"));

  const std::string tooLong = longest + "x";
  auto refused = runWithPipes(directory.path(), ",\n,\n", {"station.gsi", tooLong});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(firstReportLine(refused.standardError), "run-time error F6412: OPEN(" + tooLong + ")");
  // Nothing was created beside the 259-byte name's report.
  const std::filesystem::directory_iterator folder(directory.path() / "d" / "e");
  EXPECT_EQ(std::distance(begin(folder), end(folder)), 1);
}

// The limit is the name's 259 bytes, not the system's 255 a part: a name
// of 260 bytes whose parts are all shorter is refused before anything is
// created, where the system would take it.
TEST_F(NoSilentLossEndToEnd, A260ByteNameOfShortPartsIsRefused) {
  std::filesystem::create_directories(directory.path() / "d" / "e" / "f");
  const std::string name = "d/e/f/" + std::string(250, 'n') + ".csv";
  ASSERT_EQ(name.size(), 260u);
  auto refused = runWithPipes(directory.path(), ",\n,\n", {"station.gsi", name});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(firstReportLine(refused.standardError), "run-time error F6412: OPEN(" + name + ")");
  EXPECT_FALSE(std::filesystem::exists(directory.path() / name));
}

TEST_F(NoSilentLossEndToEnd, A259ByteNameTypedAtTheUnitPromptWorks) {
  std::filesystem::create_directories(directory.path() / "d" / "e");
  const std::string longest = "d/e/" + std::string(251, 't') + ".csv";
  // A blank second answer: the report's name is asked for at "UNIT 300? ",
  // where a typed line is taken whole, slashes and all.
  auto typed = end_to_end::runInTerminal(directory.path(), "station.gsi\n,\n" + longest + "\n");
  ASSERT_FALSE(typed.timedOut);
  EXPECT_EQ(typed.exitStatus, 0) << typed.standardError;
  EXPECT_EQ(directory.read(longest), example("station.csv"));

  auto tooLong = end_to_end::runInTerminal(directory.path(), "station.gsi\n,\n" + longest + "x\n");
  EXPECT_EQ(tooLong.exitStatus, 1);
  EXPECT_EQ(firstReportLine(tooLong.standardError), "run-time error F6412: OPEN(" + longest + "x)");
  const std::filesystem::directory_iterator folder(directory.path() / "d" / "e");
  EXPECT_EQ(std::distance(begin(folder), end(folder)), 1);
}

TEST_F(NoSilentLossEndToEnd, ApostrophesInThePointIdComeBackAsTheyStood) {
  const end_to_end::QuotedExample quoted = end_to_end::quotedExample();
  directory.write("quoted.gsi", quoted.gsi);
  auto run = runWithPipes(directory.path(), "quoted.gsi\nquoted.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read("quoted.csv"), quoted.report);
}

TEST_F(NoSilentLossEndToEnd, AConsoleReportWhoseReaderGoesAwayIsReportedOnce) {
  // Standard output closed: the dialogue is lost without a word, as the
  // console only shows the run, but the report written to it is not. The
  // GSI file, opened first, must not have taken standard output's place.
  EXPECT_EQ(runScript("printf 'station.gsi\\ncon\\n' | \"$B\" 2>e >&-\n"), 1);
  const std::string errors = directory.read("e");
  EXPECT_TRUE(errors.starts_with("\r\nrun-time error F6423: WRITE(con)\r\n")) << errors;
  EXPECT_EQ(errors.find("run-time error", 10), std::string::npos) << errors;
  EXPECT_EQ(directory.read("station.gsi"), example("station.gsi"));
}

TEST_F(NoSilentLossEndToEnd, AFailedRunLeavesNoEarlierReportOnceTheFilesAreOpen) {
  directory.write("r.csv", "an earlier report\r\n");
  auto atOpen = runWithPipes(directory.path(), "absent.gsi\nr.csv\n");
  EXPECT_EQ(atOpen.exitStatus, 1);
  EXPECT_EQ(directory.read("r.csv"), "an earlier report\r\n");
  // A line of another layout stops the run once the files are open.
  directory.write(
      "other.gsi",
      testing_support::gsiBlock("00000001", "0010A000", "10000000", "00001000", "1000") + "\r\n");
  auto inPass1 = runWithPipes(directory.path(), "other.gsi\nr.csv\n");
  EXPECT_EQ(inPass1.exitStatus, 1);
  EXPECT_EQ(firstReportLine(inPass1.standardError), "run-time error F6103: READ(other.gsi)");
  EXPECT_EQ(directory.read("r.csv"), "");
}

} // namespace

namespace {

// Fields that no instrument writes were read as repeat counts, points or
// signs, and a line cut inside the target height gave a value a thousand
// times too small, all with status 0. Now the run stops at that line, and
// says which word of it is wrong.
TEST_F(NoSilentLossEndToEnd, ALineWhoseNumberFieldIsNoNumberStopsTheRunAtThatLine) {
  const std::string gsi = example("station.gsi");
  const std::size_t second = gsi.find('\n') + 1;
  const std::size_t third = gsi.find('\n', second) + 1;
  const std::string firstReportLine = example("station.csv").substr(0, 60);
  struct Case {
    std::string description;
    std::string secondLine;
    std::string words;
  };
  const Case cases[] = {
      {"repeat count",
       gsi.substr(second, 23) + "2*123456" + gsi.substr(second + 31, third - second - 31),
       "word 21 (word 2) of GSI line 2 is not a number: its data must be digits after leading "
       "blanks"},
      {"cut inside the target height", gsi.substr(second, 93) + "\r\n",
       "word 6 of GSI line 2 is cut short"},
  };
  for (const Case &item : cases) {
    directory.write("bad.gsi", gsi.substr(0, second) + item.secondLine + gsi.substr(third));
    const auto run = runWithPipes(directory.path(), ",\n,\n", {"bad.gsi", "bad.csv"});
    EXPECT_EQ(run.exitStatus, 1) << item.description;
    EXPECT_EQ(run.standardError, "\r\nrun-time error F6103: READ(bad.gsi)\r\n- " + item.words +
                                     " - often a file in another layout\r\n")
        << item.description;
    EXPECT_EQ(directory.read("bad.csv"), firstReportLine) << item.description;
  }
}

} // namespace

namespace {

// A report on /dev/stdout where standard output is a socket, as a service
// manager or an ssh channel gives: the words say what it is and what to do.
TEST_F(NoSilentLossEndToEnd, AReportOnStandardOutputThatIsASocketSaysSo) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int errors[2];
  ASSERT_EQ(::pipe(errors), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(pair[1], STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    if (::chdir(directory.path().c_str()) == 0)
      ::execl(GSI2CSV_PROGRAM, GSI2CSV_PROGRAM, "station.gsi", "/dev/stdout",
              static_cast<char *>(nullptr));
    ::_exit(127);
  }
  ::close(pair[1]);
  ::close(errors[1]);
  std::string standardError;
  char buffer[512];
  for (ssize_t got; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;)
    standardError.append(buffer, static_cast<std::size_t>(got));
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(errors[0]);
  ::close(pair[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string expected = "\r\nrun-time error F6419: OPEN(/dev/stdout)\r\n- standard output "
                               "is a socket, which cannot be opened by name - give the report a "
                               "file name, or pipe the output through cat\r\n";
  // The console's lines go to standard error here, its last line end too.
  EXPECT_TRUE(standardError.ends_with(expected + "\r\n")) << standardError;
}

} // namespace
