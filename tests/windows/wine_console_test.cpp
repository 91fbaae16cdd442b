// The Windows build under Wine, for what the console's input and the names
// it gives mean there: answers files as Windows programs save them, the end
// of the input, a run started without standard input, and the names that
// are pipes, files of one letter case or files the user may not open.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "end_to_end/expected_output.h"
#include "end_to_end/program_runner.h"

namespace {

using end_to_end::example;
using end_to_end::firstReportLine;
using end_to_end::REDIRECTED_DIALOGUE;
using end_to_end::runWithPipes;
using end_to_end::TemporaryDirectory;

// The Windows name of a file of the Unix side, as Wine's drive Z: shows it.
std::string windowsName(const std::filesystem::path &path) {
  std::string name = "Z:" + std::filesystem::absolute(path).string();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

class WineConsole : public testing::Test {
protected:
  void SetUp() override {
    end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PROGRAM});
    directory.write("station.gsi", example("station.gsi"));
  }
  void TearDown() override { end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PROGRAM}); }

  // The program started by the pipe feeder, which feeds it answers.txt
  // through a Windows pipe, or starts it as option says.
  end_to_end::ProgramRun runFed(const std::string &answers, const std::string &option,
                                const std::vector<std::string> &names) {
    directory.write("answers.txt", answers);
    std::vector<std::string> command = {GSI2CSV_WINE, GSI2CSV_PIPE_FEEDER};
    if (!option.empty())
      command.push_back(option);
    end_to_end::setProgramCommand(command);
    std::vector<std::string> arguments = {"answers.txt", windowsName(GSI2CSV_PROGRAM)};
    arguments.insert(arguments.end(), names.begin(), names.end());
    auto run = runWithPipes(directory.path(), "", arguments);
    end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PROGRAM});
    return run;
  }

  TemporaryDirectory directory;
};

TEST_F(WineConsole, AnAnswersFileThatEndsInControlZIsNotReadAgainAtTheUnitPrompt) {
  // Its bytes before the Ctrl-Z once came back as a raw name at UNIT 300?,
  // and the report went to a file of that name.
  for (const std::string answers : {"'d1.gsi'\x1a\r\n", ",\x1a\r\n"}) {
    auto run = runWithPipes(directory.path(), answers, {"station.gsi"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1) << answers;
    EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6501: OPEN()") << answers;
    for (const std::string &name : directory.names())
      EXPECT_TRUE(name == "station.gsi" || name == "scratch") << name;
  }
}

TEST_F(WineConsole, AnswersFilesAsWindowsProgramsSaveThemNameTheirFiles) {
  directory.write("março.gsi", example("station.gsi"));
  struct Case {
    std::string answers;
    std::string report;
    const char *how;
  };
  const Case cases[] = {
      {"'março.gsi'\r\n'relatório.csv'", "relatório.csv", "Notepad, UTF-8"},
      {"\xEF\xBB\xBF'março.gsi'\r\n'relatório1.csv'", "relatório1.csv", "Notepad, UTF-8 with BOM"},
      {"\xEF\xBB\xBFstation.gsi\r\nbom.csv\r\n", "bom.csv", "a BOM before a plain name"},
      {"'mar\xE7o.gsi'\r\n'relat\xF3rio2.csv'\r\n", "relatório2.csv", "Notepad, ANSI"},
      // cmd's echo writes the console's code page, 437 or 850 under Wine,
      // which both have c cedilla at 0x87.
      {"'mar\x87o.gsi'\r\nr.csv\r\n", "r.csv", "cmd's echo, OEM"},
      // The report's name is read in the code page the GSI file's name was
      // found in: it was once created as relat¢rio3.csv, in ANSI.
      {"'mar\x87o.gsi'\r\n'relat\xA2rio3.csv'\r\n", "relatório3.csv",
       "cmd's echo, OEM, and a new report"},
  };
  for (const Case &item : cases) {
    auto run = runWithPipes(directory.path(), item.answers);
    ASSERT_FALSE(run.timedOut) << item.how;
    EXPECT_EQ(run.exitStatus, 0) << item.how << ": " << run.standardError;
    EXPECT_EQ(directory.read(item.report), example("station.csv")) << item.how;
  }
}

TEST_F(WineConsole, ANewFileUnderTheNameThatChoseTheAnswersCodePageIsToldOnStandardError) {
  // Neither spelling of the report names a file: the ANSI one is taken, and
  // standard error says under which name the report was made.
  auto run = runWithPipes(directory.path(), "station.gsi\r\n'relat\xA2rio.csv'\r\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  std::vector<std::string> made;
  for (const std::string &name : directory.names()) {
    if (name.starts_with("relat"))
      made.push_back(name);
  }
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(directory.read(made[0]), example("station.csv"));
  const std::string start =
      "\r\ncreated " + made[0] + " - the answers were read as the ANSI code page ";
  const std::string end = "; if the name looks wrong, save the answers as UTF-8\r\n";
  EXPECT_TRUE(run.standardError.starts_with(start)) << run.standardError;
  EXPECT_TRUE(run.standardError.ends_with(end)) << run.standardError;
  EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 2);
  // A GSI file found in a code page says nothing.
  directory.write("março.gsi", example("station.gsi"));
  auto found = runWithPipes(directory.path(), "'mar\x87o.gsi'\r\n'relat\xA2rio.csv'\r\n");
  EXPECT_EQ(found.exitStatus, 0) << found.standardError;
  EXPECT_EQ(found.standardError, "");
}

TEST_F(WineConsole, APatternTypedInCmdIsExpandedByTheProgramAndOneInQuotesIsNot) {
  // cmd hands *.gsi over as typed. Taken as one name it was refused with
  // 6412; expanded, the second GSI file is the report, which is refused
  // with 6413 before anything is written.
  directory.write("t.gsi", example("station.gsi"));
  const std::string program = windowsName(GSI2CSV_PROGRAM);
  struct Case {
    std::string command;
    std::string expected;
  };
  const Case cases[] = {
      {"*.gsi", "run-time error F6413: OPEN(t.gsi)"},
      {"\"*.gsi\" r.csv", "run-time error F6412: OPEN(*.gsi)"},
      {"*.txt r.csv", "run-time error F6412: OPEN(*.txt)"},
  };
  for (const Case &item : cases) {
    directory.write("run.bat", "@" + program + " " + item.command + " < nul\r\n");
    end_to_end::setProgramCommand({GSI2CSV_WINE, "cmd", "/c"});
    auto run = runWithPipes(directory.path(), "", {"run.bat"});
    ASSERT_FALSE(run.timedOut) << item.command;
    EXPECT_EQ(firstReportLine(run.standardError), item.expected) << item.command;
    EXPECT_EQ(directory.read("t.gsi"), example("station.gsi")) << item.command;
    EXPECT_FALSE(directory.exists("r.csv")) << item.command;
  }
}

TEST_F(WineConsole, ABatchOfAPatternTypedInCmdConvertsEveryFileItMatches) {
  // As files dropped on a shortcut ending in --batch arrive: one name each.
  directory.write("t.gsi", example("station.gsi"));
  directory.write("run.bat", "@" + windowsName(GSI2CSV_PROGRAM) + " --batch *.gsi\r\n");
  end_to_end::setProgramCommand({GSI2CSV_WINE, "cmd", "/c"});
  auto run = runWithPipes(directory.path(), "", {"run.bat"});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "station.gsi: 20 report lines, 0 lines left out\r\n"
                               "t.gsi: 20 report lines, 0 lines left out\r\n");
  EXPECT_EQ(directory.read("station.csv"), example("station.csv"));
  EXPECT_EQ(directory.read("t.csv"), example("station.csv"));
}

TEST_F(WineConsole, ARunStartedWithoutStandardInputTakesItsNamesFromTheCommandLine) {
  // As on Linux: a missing input is an input that has ended.
  for (const std::string option : {"--without-input", "--detached"}) {
    std::filesystem::remove(directory.path() / "station.csv");
    auto run = runFed("", option, {"station.gsi", "station.csv"});
    ASSERT_FALSE(run.timedOut) << option;
    EXPECT_EQ(run.exitStatus, 0) << option << ": " << run.standardError;
    EXPECT_EQ(directory.read("station.csv"), example("station.csv")) << option;
  }
  // And with one name only, the question for the report meets the end.
  auto oneName = runFed("", "--without-input", {"station.gsi"});
  EXPECT_EQ(oneName.exitStatus, 1);
  EXPECT_EQ(firstReportLine(oneName.standardError), "run-time error F6501: OPEN()");
}

TEST_F(WineConsole, TwoFilesWhoseNamesDifferOnlyInCaseInACaseSensitiveFolderAreTwoFiles) {
  // Wine's folders are the Linux ones, which tell letter case apart.
  directory.write("s.gsi", example("station.gsi"));
  directory.write("S.GSI", "an earlier report\r\n");
  auto run = runWithPipes(directory.path(), "s.gsi\nS.GSI\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read("S.GSI"), example("station.csv"));
  EXPECT_EQ(directory.read("s.gsi"), example("station.gsi"));
  // One file under two spellings is still one file.
  auto same = runWithPipes(directory.path(), "station.gsi\nSTATION.gsi\n");
  EXPECT_EQ(same.exitStatus, 1);
  EXPECT_EQ(firstReportLine(same.standardError), "run-time error F6413: OPEN(STATION.gsi)");
  EXPECT_EQ(directory.read("station.gsi"), example("station.gsi"));
}

TEST_F(WineConsole, AnExistingFileTheUserMayNotOpenIsAccessDenied) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root opens a file of mode 000";
  directory.write("denied.gsi", example("station.gsi"));
  std::filesystem::permissions(directory.path() / "denied.gsi", std::filesystem::perms::none);
  auto run = runWithPipes(directory.path(), "denied.gsi\nr.csv\n");
  std::filesystem::permissions(directory.path() / "denied.gsi", std::filesystem::perms::owner_all);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6414: OPEN(denied.gsi)");
}

TEST_F(WineConsole, AReadOnlyReportIsRefusedWith6414ForItsAttribute) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes a file without write permission";
  // Wine shows a file without write permission as read-only.
  directory.write("r.csv", "an earlier report\r\n");
  std::filesystem::permissions(directory.path() / "r.csv", std::filesystem::perms::owner_read);
  auto run = runWithPipes(directory.path(), "station.gsi\nr.csv\n");
  std::filesystem::permissions(directory.path() / "r.csv", std::filesystem::perms::owner_all);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, "\r\nrun-time error F6414: OPEN(r.csv)\r\n- the file is read-only - "
                               "clear its read-only attribute, or choose another name\r\n");
  EXPECT_EQ(directory.read("r.csv"), "an earlier report\r\n");
}

// A pipe served by another Windows process beside the run; it has one
// instance, which a probe of the name would have taken.
} // namespace
