// The Windows build of the program, run under Wine as a surveyor runs it
// with redirected answers: real files in a temporary directory, the Win32
// platform layer underneath. Only what needs no terminal is run here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "end_to_end/expected_output.h"
#include "end_to_end/program_runner.h"
#include "end_to_end/shared_cases.h"
#include "file_holder_run.h"

namespace {

using end_to_end::example;
using end_to_end::firstReportLine;
using end_to_end::REDIRECTED_DIALOGUE;
using end_to_end::runWithPipes;
using end_to_end::TemporaryDirectory;

// Googletest runs SetUp once, before the first test, so the command of Wine and the program is set
// a single time. A test that puts another program in its place has to set this one again before it
// ends, or the tests after it would run the wrong program.
class UnderWine : public testing::Environment {
public:
  void SetUp() override { end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PROGRAM}); }
};

// The constant is there so that the registration happens while statics are initialised, before the
// tests are run. Googletest takes ownership of the environment and deletes it, so nothing here
// may.
const testing::Environment *const underWine = testing::AddGlobalTestEnvironment(new UnderWine);

class WindowsEndToEnd : public testing::Test {
protected:
  // The GSI file is put in place before each test of the fixture, which is why the expected
  // listings below hold station.gsi even where the test itself does not write it.
  void SetUp() override { directory.write("station.gsi", example("station.gsi")); }
  TemporaryDirectory directory;
};

TEST_F(WindowsEndToEnd, ConvertsTheExampleByteForByte) {
  auto run = runWithPipes(directory.path(), "station.gsi\nstation.csv\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, REDIRECTED_DIALOGUE);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(directory.read("station.csv"), example("station.csv"));
  std::string scratch = directory.read("scratch");
  EXPECT_EQ(scratch.substr(0, 45), "'00001001',217.32048,91.32707,106.000,1.300\r\n");
  EXPECT_EQ(std::count(scratch.begin(), scratch.end(), '\n'), 20);
  EXPECT_EQ(directory.names(), (std::vector<std::string>{"scratch", "station.csv", "station.gsi"}));
}

TEST_F(WindowsEndToEnd, BlankAnswersTakeTheArgumentsAsTheCommandLineSplitsThem) {
  // The loader quotes an argument with a blank inside into the command line,
  // and the C runtime's splitting gives it back whole.
  auto run = runWithPipes(directory.path(), ",\n/\n", {"station.gsi", " my report.csv "});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, REDIRECTED_DIALOGUE);
  // The blanks around the argument are not part of the file's name, while the one inside it is
  // kept.
  EXPECT_EQ(directory.read("my report.csv"), example("station.csv"));
}

TEST_F(WindowsEndToEnd, EndOfInputStopsTheRunWithTheErrorStopsBytes) {
  // The first input ends before any answer. The second has both names on one line, which counts as
  // one answer, so the input ends at the second question.
  for (const std::string input : {"", "station.gsi station.csv\n"}) {
    auto run = runWithPipes(directory.path(), input);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1) << input;
    EXPECT_EQ(run.standardError,
              "\r\nrun-time error F6501: READ(CON)\r\n- end of input at a question - to take the "
              "names from the command line, answer ',' to each question, or give no input at "
              "all\r\n")
        << input;
    EXPECT_TRUE(run.standardOutput.ends_with("\r\n")) << input;
  }
}

TEST_F(WindowsEndToEnd, RefusesTheSameFileUnderEveryNameForIt) {
  // A hard link is a second directory entry of the same file. Its name and path have nothing in
  // common with station.gsi, so a comparison of names cannot find it; the files themselves have to
  // be compared.
  std::filesystem::create_hard_link(directory.path() / "station.gsi",
                                    directory.path() / "link.csv");
  struct Case {
    std::string answers;
    std::string expected;
  };
  // The same spelling, another letter case, another path and another link all lead to the GSI
  // file. The last case is the program's own working file, whose name the report may not take
  // either. The error gives the name as answered, without the apostrophes.
  const Case cases[] = {
      {"station.gsi\nstation.gsi\n", "run-time error F6413: OPEN(station.gsi)"},
      {"station.gsi\nSTATION.GSI\n", "run-time error F6413: OPEN(STATION.GSI)"},
      {"station.gsi\n'.\\station.gsi'\n", "run-time error F6413: OPEN(.\\station.gsi)"},
      {"station.gsi\nlink.csv\n", "run-time error F6413: OPEN(link.csv)"},
      {"station.gsi\nscratch\n", "run-time error F6413: OPEN(scratch)"},
  };
  // Inside the loop the case hides the function example(). The checks that need the function stand
  // after the loop; further down, loops of this kind call it as end_to_end::example.
  for (const Case &example : cases) {
    auto run = runWithPipes(directory.path(), example.answers);
    EXPECT_EQ(run.exitStatus, 1) << example.answers;
    EXPECT_EQ(firstReportLine(run.standardError), example.expected);
  }
  // Opening the report for writing over its own input would have emptied it, so the refusal has to
  // come before that.
  EXPECT_EQ(directory.read("station.gsi"), example("station.gsi"));
}

TEST_F(WindowsEndToEnd, ScratchIsNeverAFileOfAnotherNameNorASurvey) {
  end_to_end::expectScratchOfItsOwnOnly(directory, end_to_end::scratchPlantedEverywhere());
}

TEST_F(WindowsEndToEnd, AFailedWriteLeavesWholeReportLines) {
  end_to_end::expectAFailedWriteLeavesWholeReportLines(directory);
}

TEST_F(WindowsEndToEnd, AFailedWriteLeavesWholeTableRows) {
  end_to_end::expectAFailedWriteLeavesWholeTableRows(directory);
}

TEST_F(WindowsEndToEnd, OpenFailuresByCause) {
  end_to_end::expectOpenFailuresByCause(directory, '\\');
}

TEST_F(WindowsEndToEnd, ABackslashSeparatesDirectories) {
  std::filesystem::create_directory(directory.path() / "day1");
  // This side of the test runs on Unix and writes paths with a slash; the answers below give the
  // same file with a backslash.
  directory.write("day1/station.gsi", example("station.gsi"));
  auto run = runWithPipes(directory.path(), "day1\\station.gsi\nday1\\station.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read("day1/station.csv"), example("station.csv"));
}

// The console shows the report whole, each line on a line of its own, the
// first below the last prompt. A trailing dot is dropped from a name, so
// nul. and con. are the devices.
TEST_F(WindowsEndToEnd, ReservedDeviceNamesOpenTheSystemsDevices) {
  const std::string onTheConsole = REDIRECTED_DIALOGUE + example("station.csv") + "\r\n";
  struct Case {
    std::string report;
    std::string standardOutput;
  };
  const Case cases[] = {
      {"nul", REDIRECTED_DIALOGUE},
      {"NUL.csv", REDIRECTED_DIALOGUE},
      {"nul.", REDIRECTED_DIALOGUE},
      // Windows's own spelling of its devices; once refused with 6412.
      {"NUL:", REDIRECTED_DIALOGUE},
      {"nul:", REDIRECTED_DIALOGUE},
      {"con", onTheConsole},
      {"con.txt", onTheConsole},
      {"con.", onTheConsole},
  };
  for (const Case &example : cases) {
    auto run = runWithPipes(directory.path(), "station.gsi\n" + example.report + "\n");
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, example.standardOutput) << example.report;
    EXPECT_EQ(directory.names(), (std::vector<std::string>{"scratch", "station.gsi"}))
        << example.report;
  }
}

TEST_F(WindowsEndToEnd, AConsoleReportShowsEveryColumnOnLinesOfTheirOwn) {
  end_to_end::expectAConsoleReportShowsEveryColumn(directory);
}

TEST_F(WindowsEndToEnd, GsiLinesGivenAsAnswersAreSaidToBeSo) {
  end_to_end::expectGsiLinesAsAnswersAreSaidToBeSo(directory);
}

TEST_F(WindowsEndToEnd, CrAloneLfAloneAndCrLfFilesGiveTheSameReport) {
  end_to_end::expectEveryLineEndGivesTheSameReport(directory);
}

TEST_F(WindowsEndToEnd, LinesAreReadAsTheyStandJoinedPaddedOrMarked) {
  end_to_end::expectLinesReadAsTheyStand(directory);
}

TEST_F(WindowsEndToEnd, ASurveyIsKeptHoweverFarDownItsFirstLineStands) {
  end_to_end::expectASurveyFarDownIsKept(directory);
}

TEST_F(WindowsEndToEnd, ABatchConvertsEachFileByItselfWithOneLineEach) {
  end_to_end::expectABatchConvertsEachFileByItself(directory);
}

TEST_F(WindowsEndToEnd, ABatchReplacesOnlyEmptyFilesAndItsOwnOutputs) {
  end_to_end::expectABatchReplacesOnlyItsOwnOutputs(directory);
}

TEST_F(WindowsEndToEnd, ABatchThatCannotBeRunOpensNothing) {
  end_to_end::expectABatchUsageErrorOpensNothing(directory);
}

TEST_F(WindowsEndToEnd, APlanBesideTheReportInARunAndInABatch) {
  end_to_end::expectAPlanBesideTheReport(directory);
}

TEST_F(WindowsEndToEnd, AnswersSavedInUtf16NameTheirFiles) {
  end_to_end::expectUtf16AnswersNameTheirFiles(
      directory, "\r\ncreated relatório.csv - the answers were read as UTF-8\r\n");
}

TEST_F(WindowsEndToEnd, ALastLineWithoutALineEndIsConverted) {
  std::string gsi = example("station.gsi");
  // The two bytes taken off are the CR LF of the last line.
  directory.write("open.gsi", gsi.substr(0, gsi.size() - 2));
  auto run = runWithPipes(directory.path(), "open.gsi\nopen.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read("open.csv"), example("station.csv"));
}

TEST_F(WindowsEndToEnd, ApostrophesInThePointIdComeBackAsTheyStood) {
  const end_to_end::QuotedExample quoted = end_to_end::quotedExample();
  directory.write("quoted.gsi", quoted.gsi);
  auto run = runWithPipes(directory.path(), "quoted.gsi\nquoted.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read("quoted.csv"), quoted.report);
}

TEST_F(WindowsEndToEnd, LongNamesAreNeverCut) {
  // The report once landed in the file named by the answer's first 112 characters.
  const std::string precious = "survey_2024_" + std::string(100, 'x');
  // 12 characters and 100 more are exactly the first 112 of the name answered below, which has
  // 116. A name cut there would overwrite this file, and its content would show it.
  directory.write(precious, "precious\n");
  auto run = runWithPipes(directory.path(), "station.gsi\n" + precious + ".csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read(precious), "precious\n");
  EXPECT_EQ(directory.read(precious + ".csv"), example("station.csv"));

  // One character more than the longest name opened in these tests, which has 259. It is refused
  // whole, with the full name in the error, and the listing below shows that no shortened file was
  // made.
  const std::string tooLong(260, 'y');
  auto refused = runWithPipes(directory.path(), ",\n,\n", {"station.gsi", tooLong});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(firstReportLine(refused.standardError), "run-time error F6412: OPEN(" + tooLong + ")");
  EXPECT_EQ(directory.names(),
            (std::vector<std::string>{"scratch", "station.gsi", precious, precious + ".csv"}));
}

// Another Windows process beside the run, started in the background under
// the same Wine server; ready once it has made its marker file.
class BesideTheRun : public WindowsEndToEnd {
protected:
  void start(const std::string &arguments, const std::string &marker) {
    end_to_end::startFileHolder(directory, arguments, marker);
  }
  void waitUntilGone(const std::string &marker) { end_to_end::waitUntilGone(directory, marker); }
};

TEST_F(BesideTheRun, AFileHeldWithoutSharingIsRefusedWith6414) {
  start("hold station.gsi held.marker", "held.marker");
  auto run = runWithPipes(directory.path(), "station.gsi\nr.csv\n");
  // Removing the marker tells the helper to let go of the file. The pause further down gives it
  // time to notice before the second run opens the same file.
  std::filesystem::remove(directory.path() / "held.marker");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6414: OPEN(station.gsi)");
  // The GSI file could not be opened, so no report may have been begun.
  EXPECT_FALSE(directory.exists("r.csv"));
  // Released, the same file converts.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto again = runWithPipes(directory.path(), "station.gsi\nr.csv\n");
  EXPECT_EQ(again.exitStatus, 0) << again.standardError;
}

// A run that finds "scratch" locked by another says so and waits; released,
// it converts as a lone run does.
TEST_F(BesideTheRun, ARunWaitsForAnotherRunThatHoldsScratch) {
  start("lock scratch locked.marker", "locked.marker");
  end_to_end::ProgramRun run;
  std::thread waiting([&] {
    run = runWithPipes(directory.path(), ",\n,\n", {"station.gsi", "r.csv"});
  });
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // The three files are open before the lock is asked for, and nothing is
  // written until it is held.
  EXPECT_EQ(directory.exists("r.csv") ? directory.read("r.csv") : "", "")
      << "the run went on while scratch was held";
  std::filesystem::remove(directory.path() / "locked.marker");
  waiting.join();
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "\r\nwaiting for another run using \"scratch\" in this folder - "
                               "Ctrl-C stops the wait\r\n");
  EXPECT_EQ(directory.read("r.csv"), example("station.csv"));
}

TEST_F(WindowsEndToEnd, TwoRunsAtOnceInOneFolderEachGiveTheirOwnReport) {
  // Large enough that the two runs overlap, and of two lengths.
  std::string gsi, report;
  for (int copy = 0; copy < 3000; ++copy) {
    gsi += example("station.gsi");
    report += example("station.csv");
  }
  directory.write("a.gsi", gsi);
  // One copy more than a.gsi, 3001 against 3000, so that reports exchanged or mixed between the
  // runs differ from what is expected.
  directory.write("b.gsi", gsi + example("station.gsi"));
  end_to_end::ProgramRun first, second;
  // Each thread fills its own result, and both are joined before either is looked at. The
  // program's command is shared, but neither thread changes it.
  std::thread a([&] { first = runWithPipes(directory.path(), ",\n,\n", {"a.gsi", "a.csv"}); });
  std::thread b([&] { second = runWithPipes(directory.path(), ",\n,\n", {"b.gsi", "b.csv"}); });
  a.join();
  b.join();
  EXPECT_EQ(first.exitStatus, 0) << first.standardError;
  EXPECT_EQ(second.exitStatus, 0) << second.standardError;
  EXPECT_EQ(directory.read("a.csv"), report);
  EXPECT_EQ(directory.read("b.csv"), report + example("station.csv"));
}

TEST_F(BesideTheRun, AReportShownInASpreadsheetIsInUseAtItsOpen) {
  directory.write("r.csv", "earlier report\r\n");
  // Two helpers stand beside the run, each with its own marker, one showing the report and one the
  // GSI file.
  start("show r.csv shown.marker", "shown.marker");
  start("show station.gsi gsi.marker", "gsi.marker");
  auto run = runWithPipes(directory.path(), "station.gsi\nr.csv\n");
  // A GSI file shown the same way is only read, which that program shares.
  auto other = runWithPipes(directory.path(), "station.gsi\nother.csv\n");
  std::filesystem::remove(directory.path() / "shown.marker");
  std::filesystem::remove(directory.path() / "gsi.marker");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, "\r\nrun-time error F6414: OPEN(r.csv)\r\n- the file is in use by "
                               "another program - close it there and run again\r\n");
  // The refusal comes at the open, before the earlier report is cut to nothing.
  EXPECT_EQ(directory.read("r.csv"), "earlier report\r\n");
  EXPECT_EQ(other.exitStatus, 0) << other.standardError;
  EXPECT_EQ(directory.read("other.csv"), example("station.csv"));
}

TEST_F(WindowsEndToEnd, NamesBeyondAsciiAreTheFilesOfThoseNames) {
  directory.write("março.gsi", example("station.gsi"));
  // Piped answers in UTF-8, and arguments from the wide command line.
  auto answered = runWithPipes(directory.path(), "'março.gsi'\n'relatório.csv'\n");
  auto argued = runWithPipes(directory.path(), ",\n,\n", {"março.gsi", "estação à rua.csv"});
  EXPECT_EQ(answered.exitStatus, 0) << answered.standardError;
  EXPECT_EQ(argued.exitStatus, 0) << argued.standardError;
  EXPECT_EQ(directory.read("relatório.csv"), example("station.csv"));
  EXPECT_EQ(directory.read("estação à rua.csv"), example("station.csv"));
  // A report to a pipe names the file in UTF-8.
  auto missing = runWithPipes(directory.path(), "'ação.gsi'\nr.csv\n");
  EXPECT_EQ(firstReportLine(missing.standardError), "run-time error F6416: OPEN(ação.gsi)");
  EXPECT_EQ(directory.names(),
            (std::vector<std::string>{"estação à rua.csv", "março.gsi", "relatório.csv", "scratch",
                                      "station.gsi"}));
}

TEST_F(WindowsEndToEnd, APortThatIsNotThereIsAMissingDevice) {
  // Wine has no printer and no fifth serial port. Windows takes each of
  // these names for a port, so the words are not those of a missing file.
  for (const std::string name : {"PRN:", "COM5", "lpt1.txt", "com5.csv"}) {
    auto run = runWithPipes(directory.path(), "station.gsi\n" + name + "\n");
    EXPECT_EQ(run.exitStatus, 1) << name;
    const std::string shown = name == "PRN:" ? "PRN" : name;
    EXPECT_EQ(run.standardError, "\r\nrun-time error F6416: OPEN(" + shown +
                                     ")\r\n- no such device - this computer has no printer or "
                                     "serial port of this name\r\n")
        << name;
  }
}

TEST_F(WindowsEndToEnd, ADeviceUnderANameTheReservedListDoesNotHoldIsADevice) {
  std::filesystem::create_directory(directory.path() / "sub");
  // Read as disk files, each was an empty GSI file and the run ended with 0.
  for (const std::string name : {"sub\\nul.gsi", "x\\..\\nul.gsi", "nul .gsi"}) {
    auto run = runWithPipes(directory.path(), "'" + name + "'\nr.csv\n");
    EXPECT_EQ(run.exitStatus, 1) << name;
    // Refused at its open, before "scratch" or the report is touched.
    EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6401: OPEN(" + name + ")");
  }
  EXPECT_EQ(directory.names(), (std::vector<std::string>{"station.gsi", "sub"}));
  auto report = runWithPipes(directory.path(), "station.gsi\n'sub\\nul.csv'\n");
  EXPECT_EQ(report.exitStatus, 0) << report.standardError;
  EXPECT_EQ(directory.names(), (std::vector<std::string>{"scratch", "station.gsi", "sub"}));
}

// A named pipe as the GSI file is converted whole, by every spelling of its
// name: the usual one, any letter case, either slash, the long prefix. Wine
// serves no pipe through a server's name, as \\localhost\pipe\NAME; the
// name rules' own tests hold that spelling.
TEST_F(BesideTheRun, EverySpellingOfAPipeIsConvertedWhole) {
  struct Spelling {
    std::string name;
    std::string served;
  };
  const Spelling spellings[] = {
      {"\\\\.\\pipe\\gsi2csv-test", "gsi2csv-test"},
      {"\\\\.\\PIPE\\gsi2csv-upper", "gsi2csv-upper"},
      {"//./Pipe/gsi2csv-slashes", "gsi2csv-slashes"},
      {"\\\\?\\pipe\\gsi2csv-long", "gsi2csv-long"},
      // Probed as files, these gave the pipe's one client to the probe and
      // stopped with 6419 at the open.
      {"\\\\.\\Global\\pipe\\gsi2csv-global", "gsi2csv-global"},
      {"\\\\?\\Global\\pipe\\gsi2csv-longglobal", "gsi2csv-longglobal"},
      {"\\??\\pipe\\gsi2csv-objects", "gsi2csv-objects"},
      {"\\\\.\\GLOBALROOT\\Device\\NamedPipe\\gsi2csv-root", "gsi2csv-root"},
  };
  for (const Spelling &spelling : spellings) {
    const std::string marker = spelling.served + ".marker";
    start("serve " + spelling.served + " station.gsi " + marker, marker);
    auto run = runWithPipes(directory.path(), ",\n,\n", {spelling.name, "r.csv"});
    waitUntilGone(marker);
    ASSERT_FALSE(run.timedOut) << spelling.name;
    EXPECT_EQ(run.exitStatus, 0) << spelling.name << ": " << run.standardError;
    EXPECT_EQ(directory.read("r.csv"), example("station.csv")) << spelling.name;
  }
}

TEST_F(WindowsEndToEnd, AColonThatWouldNameAHiddenStreamIsRefused) {
  directory.write("out.csv", "earlier report\r\n");
  struct Case {
    std::string answers;
    std::string refused;
  };
  const Case cases[] = {
      {"station.gsi\nobs10:30.csv\n", "obs10:30.csv"},
      {"station.gsi\nout.csv:x\n", "out.csv:x"},
      {"station.gsi:x\nr.csv\n", "station.gsi:x"},
  };
  for (const Case &item : cases) {
    auto run = runWithPipes(directory.path(), item.answers);
    EXPECT_EQ(run.exitStatus, 1) << item.refused;
    EXPECT_EQ(firstReportLine(run.standardError),
              "run-time error F6412: OPEN(" + item.refused + ")");
  }
  EXPECT_EQ(directory.read("out.csv"), "earlier report\r\n");
  // A report name known before the opens is refused before any of them.
  EXPECT_EQ(directory.names(), (std::vector<std::string>{"out.csv", "station.gsi"}));
  // A drive letter keeps its colon: Wine's drive Z: holds the current folder.
  auto run = runWithPipes(directory.path(), "station.gsi\nZ:r.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read("r.csv"), example("station.csv"));
}

TEST_F(WindowsEndToEnd, A259ByteNameInAFolderWhoseFullPathPasses260CharactersOpens) {
  const std::string folders = std::string(120, 'a') + "/" + std::string(120, 'b');
  std::filesystem::create_directories(directory.path() / folders);
  const std::string inDeep = std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\";
  const std::string gsi = inDeep + "station_deep1.gsi";
  const std::string report = inDeep + "station_deep1.csv";
  // 120 + 1 + 120 + 1 + 17 = 259, the longest name these tests expect to open. The next check
  // makes sure that the temporary directory in front of it takes the full path beyond 260.
  ASSERT_EQ(report.size(), 259u);
  ASSERT_GT(directory.path().string().size() + 1 + report.size(), 260u);
  directory.write(folders + "/station_deep1.gsi", example("station.gsi"));
  auto run = runWithPipes(directory.path(), ",\n,\n", {gsi, report});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read(folders + "/station_deep1.csv"), example("station.csv"));
}

TEST(WindowsProcess, AFloatingPointTrapEndsTheRunWithTheMathReport) {
  struct Case {
    std::string kind;
    int exitStatus;
    std::string standardError;
  };
  // The last kind is the counter-example: the probe ends with 0 and without a word, so the reports
  // of the others come from their traps.
  const Case cases[] = {
      {"invalid", 1, "\r\nrun-time error M6201: MATH\r\n- invalid floating-point operation\r\n"},
      {"divide", 1, "\r\nrun-time error M6202: MATH\r\n- floating-point division by zero\r\n"},
      {"overflow", 1, "\r\nrun-time error M6203: MATH\r\n- floating-point overflow\r\n"},
      {"quiet", 0, ""},
  };
  TemporaryDirectory directory;
  // The probe takes the program's place for this test. The checks in the loop are EXPECTs, so a
  // failed one still reaches the line that puts the program back.
  end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_MATH_TRAP_PROBE});
  for (const Case &example : cases) {
    auto run = runWithPipes(directory.path(), "", {example.kind});
    EXPECT_EQ(run.exitStatus, example.exitStatus) << example.kind;
    EXPECT_EQ(run.standardError, example.standardError) << example.kind;
  }
  end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PROGRAM});
}

// --- First contact: the command line, and no input at all ---

TEST_F(WindowsEndToEnd, HelpAndVersionAnswerBeforeTheBannerWithNothingOpened) {
  struct Case {
    std::string argument;
    std::string begins;
    std::string ends;
  };
  const Case cases[] = {
      {"--help", "Usage: gsi2csv [--] [GSI-FILE [REPORT-FILE]]\r\n",
       "MANUAL.txt and README.txt, beside gsi2csv.exe.\r\n"},
      {"-h", "Usage: gsi2csv [--] [GSI-FILE [REPORT-FILE]]\r\n",
       "MANUAL.txt and README.txt, beside gsi2csv.exe.\r\n"},
      {"--version", "gsi2csv " GSI2CSV_VERSION "\r\n", "gsi2csv " GSI2CSV_VERSION "\r\n"},
      {"-V", "gsi2csv " GSI2CSV_VERSION "\r\n", "gsi2csv " GSI2CSV_VERSION "\r\n"},
  };
  for (const Case &request : cases) {
    for (const end_to_end::ProgramRun &run :
         {runWithPipes(directory.path(), "station.gsi\nstation.csv\n", {request.argument}),
          end_to_end::runWithoutInput(directory.path(), end_to_end::NoInput::NullDevice,
                                      {request.argument})}) {
      ASSERT_FALSE(run.timedOut) << request.argument;
      EXPECT_EQ(run.exitStatus, 0) << request.argument;
      EXPECT_TRUE(run.standardOutput.starts_with(request.begins)) << run.standardOutput;
      EXPECT_TRUE(run.standardOutput.ends_with(request.ends)) << run.standardOutput;
      EXPECT_EQ(run.standardError, "") << request.argument;
      EXPECT_EQ(directory.names(), std::vector<std::string>{"station.gsi"}) << request.argument;
    }
  }
  // The examples are cmd's and PowerShell's, not a Unix shell's.
  const std::string help = runWithPipes(directory.path(), "", {"--help"}).standardOutput;
  for (const std::string_view shown : {"  gsi2csv < answers.txt ", "  type answers.txt | gsi2csv ",
                                       "  gsi2csv station.gsi station.csv < nul "})
    EXPECT_NE(help.find(shown), std::string::npos) << shown;
  for (const std::string_view absent : {"printf", "/dev/null", "man gsi2csv"})
    EXPECT_EQ(help.find(absent), std::string::npos) << absent;
}

TEST_F(WindowsEndToEnd, ThreeNamesStopWithStatus2AndTouchNothing) {
  const std::vector<std::string> names = {"a.gsi", "b.gsi", "c.gsi"};
  for (const std::string &name : names)
    directory.write(name, "raw field data\r\n");
  auto run = runWithPipes(directory.path(), ",\n,\n", names);
  ASSERT_FALSE(run.timedOut);
  // Status 2 sets a wrong command line apart from the run-time errors, which end with 1. Standard
  // output stays empty, so the refusal comes before the banner.
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_TRUE(run.standardError.starts_with("gsi2csv: at most two names can be given"))
      << run.standardError;
  for (const std::string &name : names)
    EXPECT_EQ(directory.read(name), "raw field data\r\n");
  EXPECT_EQ(directory.names(),
            (std::vector<std::string>{"a.gsi", "b.gsi", "c.gsi", "station.gsi"}));
}

TEST_F(WindowsEndToEnd, WithNoInputAtAllTheNamesComeFromTheCommandLine) {
  // With the null device as input both names are taken from the arguments, without a ',' to each
  // question, and the dialogue is the same as with answers.
  auto run = end_to_end::runWithoutInput(directory.path(), end_to_end::NoInput::NullDevice,
                                         {"station.gsi", "station.csv"});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, REDIRECTED_DIALOGUE);
  EXPECT_EQ(directory.read("station.csv"), example("station.csv"));
  // One name: the report's is asked for, and no input answers it.
  auto oneName = runWithPipes(directory.path(), "", {"station.gsi"});
  EXPECT_EQ(oneName.exitStatus, 1);
  EXPECT_EQ(oneName.standardError,
            "\r\nrun-time error F6501: OPEN()\r\n- end of input at a question - to take the "
            "names from the command line, answer ',' to each question, or give no input at "
            "all\r\n");
}

// The Windows name of a file of the Unix side, as Wine's drive Z: shows it.
std::string windowsPath(const std::filesystem::path &path) {
  // /build/program.exe becomes Z:\build\program.exe. The path is made absolute first because the
  // program is started in a temporary directory, where a relative one would lead elsewhere.
  std::string name = "Z:" + std::filesystem::absolute(path).string();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

TEST(WindowsPipeAtTheConsole, AnswersWithoutALastLineEndAreReadAsFromAFile) {
  // As Notepad saves a file, and as "type answers.txt | gsi2csv.exe" hands
  // it over: the end of a Windows pipe arrives as a broken pipe.
  struct Case {
    std::string answers;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"station.gsi\r\nstation.csv", {}},
      {"station.gsi\r\nstation.csv\r\n", {}},
      {",\r\n,", {"station.gsi", "station.csv"}},
  };
  // The feeder is now what Wine starts. It sends answers.txt through a Windows pipe to the program
  // named after it and passes on that program's output and exit status.
  end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PIPE_FEEDER});
  for (const Case &example : cases) {
    // A fresh directory for each case, so that a report left by the case before cannot pass for
    // this one's.
    TemporaryDirectory directory;
    directory.write("station.gsi", end_to_end::example("station.gsi"));
    directory.write("answers.txt", example.answers);
    std::vector<std::string> arguments = {"answers.txt", windowsPath(GSI2CSV_PROGRAM)};
    arguments.insert(arguments.end(), example.arguments.begin(), example.arguments.end());
    auto run = runWithPipes(directory.path(), "", arguments);
    ASSERT_FALSE(run.timedOut);
    // The status is the converter's own; one from 101 to 105 would mean that the feeder failed at
    // a step of its own.
    EXPECT_EQ(run.exitStatus, 0) << example.answers << run.standardError;
    EXPECT_EQ(run.standardOutput, REDIRECTED_DIALOGUE) << example.answers;
    EXPECT_EQ(directory.read("station.csv"), end_to_end::example("station.csv")) << example.answers;
  }
  end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PROGRAM});
}

TEST(WindowsPipeAtTheConsole, ItsEndBeforeTheSecondAnswerIsTheEndOfInput) {
  TemporaryDirectory directory;
  directory.write("station.gsi", end_to_end::example("station.gsi"));
  // The name without a line end still counts as the first answer, so it is the second question
  // that finds the end.
  directory.write("answers.txt", "station.gsi");
  end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PIPE_FEEDER});
  auto run = runWithPipes(directory.path(), "", {"answers.txt", windowsPath(GSI2CSV_PROGRAM)});
  // The program is put back before the first ASSERT, which may leave the test early.
  end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PROGRAM});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6501: READ(CON)");
  EXPECT_FALSE(directory.exists("scratch"));
}

TEST(WindowsStandardHandles, ARunStartedWithoutStandardOutputLosesOnlyTheDialogue) {
  // The null device holds the missing handle: the dialogue is lost without
  // a word, a report to the console fails as a failed write, and no file
  // takes the stream's place.
  TemporaryDirectory directory;
  directory.write("station.gsi", end_to_end::example("station.gsi"));
  struct Case {
    std::string answers;
    int exitStatus;
    std::string standardError;
  };
  const Case cases[] = {
      {"station.gsi\r\nstation.csv\r\n", 0, ""},
      {"station.gsi\r\ncon\r\n", 1, "run-time error F6423: WRITE(con)"},
  };
  // The option belongs to the command here because the feeder looks for it as its first argument,
  // before the file and the program.
  end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PIPE_FEEDER, "--without-output"});
  for (const Case &example : cases) {
    directory.write("answers.txt", example.answers);
    auto run = runWithPipes(directory.path(), "", {"answers.txt", windowsPath(GSI2CSV_PROGRAM)});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, example.exitStatus) << example.answers << run.standardError;
    // The field holds just the first line of the report, and an empty one stands for a run that
    // reports nothing.
    EXPECT_EQ(firstReportLine(run.standardError), example.standardError) << example.answers;
    EXPECT_EQ(run.standardOutput, "") << example.answers;
    EXPECT_EQ(directory.read("station.gsi"), end_to_end::example("station.gsi"));
  }
  end_to_end::setProgramCommand({GSI2CSV_WINE, GSI2CSV_PROGRAM});
  // Both cases share one directory: the report of the first must still be whole after the second
  // has failed on the console.
  EXPECT_EQ(directory.read("station.csv"), end_to_end::example("station.csv"));
}

} // namespace
