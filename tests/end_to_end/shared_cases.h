// The end-to-end cases that every platform build runs alike, each written
// once: a case that differs between the builds only in the separator of
// folders takes it as a parameter. Each runs in a directory holding the
// bundled example as station.gsi, and the tests of each build call it.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "expected_output.h"
#include "program_runner.h"
#include "support/line_ends.h"

namespace end_to_end {

// Answers whose open fails, and the first line of the error report.
struct OpenFailure {
  std::string answers;
  std::string expected;
};

// A folder as either file, and a file missing where it is, or where its
// folder is missing, named with separator between the folder and the file.
inline std::vector<OpenFailure> openFailuresByCause(char separator) {
  const std::string inMissing = std::string("missing") + separator;
  return {
      {"folder\nout.csv\n", "run-time error F6414: OPEN(folder)"},
      {"station.gsi\nfolder\n", "run-time error F6414: OPEN(folder)"},
      {"'" + inMissing + "x.gsi'\nout.csv\n", "run-time error F6416: OPEN(" + inMissing + "x.gsi)"},
      {"station.gsi\n'" + inMissing + "x.csv'\n",
       "run-time error F6416: OPEN(" + inMissing + "x.csv)"},
      {"absent.gsi\nout.csv\n", "run-time error F6416: OPEN(absent.gsi)"},
  };
}

inline void expectOpenFailuresByCause(const TemporaryDirectory &directory, char separator) {
  std::filesystem::create_directory(directory.path() / "folder");
  for (const OpenFailure &failure : openFailuresByCause(separator)) {
    auto run = runWithPipes(directory.path(), failure.answers);
    EXPECT_EQ(run.exitStatus, 1) << failure.answers;
    EXPECT_EQ(firstReportLine(run.standardError), failure.expected);
  }
  // A missing GSI file is not created in its place.
  EXPECT_FALSE(directory.exists("absent.gsi"));
}

// The example with each kind of line end in place of its CR LF gives the
// example's report.
inline void expectEveryLineEndGivesTheSameReport(const TemporaryDirectory &directory) {
  for (const std::string lineEnd : {"\r", "\n", "\r\n"}) {
    directory.write("ends.gsi", testing_support::withLineEnds(example("station.gsi"), lineEnd));
    auto run = runWithPipes(directory.path(), "ends.gsi\nends.csv\n");
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(directory.read("ends.csv"), example("station.csv")) << lineEnd.size();
  }
}

// A report on the console or standard error, of GSI-16 ids that fill all 12
// columns (a digit, a plus and a letter in the first): every character of
// each line reaches the stream, each line on a line of its own, the first
// on a new line after the last prompt. The file report of the same survey
// is what the stream shows.
inline void expectAConsoleReportShowsEveryColumn(const TemporaryDirectory &directory) {
  directory.write("long_ids.gsi", fixture("long_ids.gsi"));
  const std::string report = fixture("long_ids.csv");
  struct Case {
    std::string name;
    std::string standardOutput;
    std::string standardError;
  };
  const Case cases[] = {
      {"con", REDIRECTED_DIALOGUE + report + "\r\n", ""},
      {"user", REDIRECTED_DIALOGUE + report + "\r\n", ""},
      {"err", REDIRECTED_DIALOGUE, report},
  };
  for (const Case &example : cases) {
    auto answered = runWithPipes(directory.path(), "long_ids.gsi\n" + example.name + "\n");
    EXPECT_EQ(answered.exitStatus, 0) << example.name << answered.standardError;
    EXPECT_EQ(answered.standardOutput, example.standardOutput) << example.name;
    EXPECT_EQ(answered.standardError, example.standardError) << example.name;
    auto named =
        runWithoutInput(directory.path(), NoInput::NullDevice, {"long_ids.gsi", example.name});
    EXPECT_EQ(named.exitStatus, 0) << example.name << named.standardError;
    EXPECT_EQ(named.standardOutput, example.standardOutput) << example.name;
    EXPECT_EQ(named.standardError, example.standardError) << example.name;
    EXPECT_FALSE(directory.exists(example.name)) << example.name;
  }
}

// A GSI file sent to standard input, where the answers are read: its first
// line is taken as the first answer, and the stop says what happened.
inline void expectGsiLinesAsAnswersAreSaidToBeSo(const TemporaryDirectory &directory) {
  auto run = runWithPipes(directory.path(), example("station.gsi"), {"/dev/stdin", "out.csv"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError,
            "\r\nrun-time error F6416: OPEN(110001+00001001)\r\n- no such file: standard input "
            "holds GSI lines, not answers - give the names as arguments with no input (gsi2csv "
            "survey.gsi report.csv), or answer each question with a name\r\n");
  EXPECT_FALSE(directory.exists("out.csv"));
}

// A GSI file whose lines are read as they stand, its report and what
// standard error says (empty when nothing).
struct LineReadingCase {
  std::string description;
  std::string gsi;
  int exitStatus;
  std::string report;
  std::string standardError;
};

inline std::string observationLine(char point) {
  return std::string("11000") + point + "+0000100" + point +
         " 21.322+21732048 22.322+09132707 31..00+00106000 87..10+00001300 ";
}

inline std::string reportLine(char point) {
  return std::string("    0000100") + point + ",   217.32048,    91.32707,  106.000,    1.300\r\n";
}

inline std::string lineStop(const std::string &words) {
  return "\r\nrun-time error F6103: READ(lines.gsi)\r\n- " + words +
         " - often a file in another layout\r\n";
}

inline std::vector<LineReadingCase> lineReadingCases() {
  const std::string one = observationLine('1');
  const std::string two = observationLine('2');
  const std::string three = observationLine('3');
  std::string twentyJoined;
  for (int line = 0; line < 20; ++line)
    twentyJoined += one;
  return {
      {"two observations joined on one line", one + "\r\n" + two + three + "\r\n", 1,
       reportLine('1'),
       lineStop("word 11 (word 6) of GSI line 2 stands twice - two lines joined?")},
      {"twenty lines joined", twentyJoined + "\r\n", 1, "",
       lineStop("word 11 (word 6) of GSI line 1 stands twice - two lines joined?")},
      {"another word twice: its first counts", one + "21.322+00000001 31..00+00000002 \r\n", 0,
       reportLine('1'), ""},
      {"three observations, then Ctrl-Z padding",
       one + "\r\n" + two + "\r\n" + three + "\r\n\x1a\x1a\x1a", 0,
       reportLine('1') + reportLine('2') + reportLine('3'), ""},
      {"a Ctrl-Z right after the last word", one + "\r\n" + two.substr(0, two.size() - 1) + "\x1a",
       0, reportLine('1') + reportLine('2'), ""},
      {"Ctrl-Z, then blanks, line ends and Ctrl-Z", one + "\r\n\x1a \r\n\r\n  \x1a\x1a\n", 0,
       reportLine('1'), ""},
      {"a line after a Ctrl-Z", one + "\r\n\x1a\r\n\r\n" + two + "\r\n", 1, reportLine('1'),
       lineStop("GSI line 4 holds more than blanks after the end-of-file mark (Ctrl-Z) of GSI line "
                "2")},
      {"more after a Ctrl-Z on its line",
       one + "\r\n" + two +
           "\x1a"
           "END\r\n",
       1, reportLine('1'),
       lineStop("GSI line 2 holds more than blanks after its end-of-file mark (Ctrl-Z) in column "
                "81")},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + one + "\r\n" + two + "\r\n", 0,
       reportLine('1') + reportLine('2'), ""},
  };
}

// Each file converted by a run of its own, as lines.gsi, its report a new
// file.
inline void expectLinesReadAsTheyStand(const TemporaryDirectory &directory) {
  for (const LineReadingCase &example : lineReadingCases()) {
    const std::string gsi = "lines.gsi";
    const std::string report = "lines.csv";
    std::filesystem::remove(directory.path() / report);
    directory.write(gsi, example.gsi);
    auto run = runWithPipes(directory.path(), gsi + "\n" + report + "\n");
    ASSERT_FALSE(run.timedOut) << example.description;
    EXPECT_EQ(run.exitStatus, example.exitStatus) << example.description;
    EXPECT_EQ(run.standardError, example.standardError) << example.description;
    EXPECT_EQ(directory.read(report), example.report) << example.description;
  }
}

// A survey given as the report is kept however far down its first line
// stands: 33,000 empty lines (66,000 bytes) or 20,000 blank ones before it.
// A report after as many empty lines is replaced.
inline void expectASurveyFarDownIsKept(const TemporaryDirectory &directory) {
  std::string emptyLines;
  for (int line = 0; line < 33000; ++line)
    emptyLines += "\r\n";
  std::string blankLines;
  for (int line = 0; line < 20000; ++line)
    blankLines += "    \r\n";
  for (const std::string &before : {emptyLines, blankLines}) {
    const std::string survey = before + observationLine('1') + "\r\n";
    directory.write("far.gsi", survey);
    auto run = runWithPipes(directory.path(), "station.gsi\nfar.gsi\n");
    EXPECT_EQ(run.exitStatus, 1) << before.size();
    EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6413: OPEN(far.gsi)");
    EXPECT_EQ(directory.read("far.gsi"), survey);
  }
  directory.write("far.csv", emptyLines + reportLine('1'));
  auto run = runWithPipes(directory.path(), "station.gsi\nfar.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory.read("far.csv"), example("station.csv"));
}

// Text in UTF-16 with its byte-order mark, as Notepad's "UTF-16 LE" and
// "UTF-16 BE" and PowerShell 5.1's > save it; the text is ASCII or Latin-1.
inline std::string inUtf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// Answers saved in UTF-16 name the files they say, a name beyond ASCII
// included, and blank answers in UTF-16 take the arguments. Read as bytes,
// they once gave "OPEN(\xFF\xFEs)" or a refusal that blamed the arguments.
// A build that tells of a new file under a name beyond ASCII says so in
// newFileNotice.
inline void expectUtf16AnswersNameTheirFiles(const TemporaryDirectory &directory,
                                             const std::string &newFileNotice) {
  for (const bool bigEndian : {false, true}) {
    std::filesystem::remove(directory.path() / "relatório.csv");
    auto run =
        runWithPipes(directory.path(), inUtf16(u"station.gsi\r\nrelatório.csv\r\n", bigEndian));
    EXPECT_EQ(run.exitStatus, 0) << bigEndian << run.standardError;
    EXPECT_EQ(directory.read("relatório.csv"), example("station.csv")) << bigEndian;
    EXPECT_EQ(run.standardError, newFileNotice) << bigEndian;
  }
  auto blank =
      runWithPipes(directory.path(), inUtf16(u",\r\n,\r\n", false), {"station.gsi", "blank.csv"});
  EXPECT_EQ(blank.exitStatus, 0) << blank.standardError;
  EXPECT_EQ(directory.read("blank.csv"), example("station.csv"));
}

// What stands under the name "scratch" before a run: a file of another
// name, or a survey, stops the run at the open of "scratch" with nothing
// written anywhere; what an earlier run left is replaced.
struct ScratchPlanted {
  std::string description;
  // Makes "scratch" in the directory; keep.gsi is there already.
  std::function<void(const TemporaryDirectory &)> plant;
  int exitStatus;
  std::string firstReportLine;
};

inline constexpr std::string_view KEPT_SURVEY = "110001+00000077 21.322+12345678 \r\n";

inline void expectScratchOfItsOwnOnly(const TemporaryDirectory &directory,
                                      const std::vector<ScratchPlanted> &cases) {
  for (const ScratchPlanted &example : cases) {
    std::filesystem::remove(directory.path() / "scratch");
    std::filesystem::remove(directory.path() / "out.csv");
    directory.write("keep.gsi", std::string(KEPT_SURVEY));
    directory.write("out.csv", "an earlier report\r\n");
    example.plant(directory);
    const std::string scratchBefore = directory.read("scratch");
    auto run = runWithPipes(directory.path(), "station.gsi\nout.csv\n");
    EXPECT_EQ(run.exitStatus, example.exitStatus) << example.description << run.standardError;
    EXPECT_EQ(firstReportLine(run.standardError), example.firstReportLine) << example.description;
    EXPECT_EQ(directory.read("keep.gsi"), KEPT_SURVEY) << example.description;
    if (example.exitStatus == 0) {
      EXPECT_EQ(directory.read("out.csv"), end_to_end::example("station.csv"))
          << example.description;
      continue;
    }
    EXPECT_EQ(directory.read("scratch"), scratchBefore) << example.description;
    EXPECT_EQ(directory.read("out.csv"), "an earlier report\r\n") << example.description;
  }
}

// The cases that every platform's file system can make.
inline std::vector<ScratchPlanted> scratchPlantedEverywhere() {
  return {
      {"a hard link to keep.gsi",
       [](const TemporaryDirectory &directory) {
         std::filesystem::create_hard_link(directory.path() / "keep.gsi",
                                           directory.path() / "scratch");
       },
       1, "run-time error F6414: OPEN(scratch)"},
      {"a survey named scratch",
       [](const TemporaryDirectory &directory) {
         directory.write("scratch", "\r\n" + std::string(KEPT_SURVEY));
       },
       1, "run-time error F6413: OPEN(scratch)"},
      {"the scratch of an earlier run",
       [](const TemporaryDirectory &directory) {
         directory.write("scratch", "'00000009',1.00000,2.00000,3.000,4.000\r\n");
       },
       0, ""},
  };
}

// A report whose write fails part way (no file may grow beyond 1100 bytes:
// "scratch" holds 900, the report's first block of 1024 bytes fits and its
// last write stops at 1100, in the middle of line 19) is cut back to its 18
// whole lines.
inline void expectAFailedWriteLeavesWholeReportLines(const TemporaryDirectory &directory) {
  auto run = runWithFileSizeLimit(directory.path(), "station.gsi\nout.csv\n", 1100);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6423: CLOSE(out.csv)");
  EXPECT_EQ(directory.read("out.csv"), example("station.csv").substr(0, 18 * 60));
}

// A survey of one set-up: a station line with coordinates, then two
// observations whose points the instrument computed (81, 82).
inline std::string surveyWithCoordinates() {
  return "110010+0000STN1 84..10+00010000 85..10+00020000 86..10+00000100 \r\n" +
         observationLine('1') + "81..10+00015000 82..10+00025000 \r\n" + observationLine('2') +
         "81..10+00012000 82..10+00021000 \r\n";
}

// A file whose third line is text: it stops with 6103 there, after the
// report lines of the two before it.
inline std::string surveyFailingAtLine3() {
  return observationLine('1') + "\r\n" + observationLine('2') + "\r\nthe end of the job\r\n";
}

// Today's date as the plan's title block shows it, from the test's own
// clock.
inline std::string todayAsYearMonthDay() {
  const std::time_t now = std::time(nullptr);
  const std::tm *local = std::localtime(&now);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", local);
  return text;
}

// A batch of three: one converted, one failing part way (its report keeps
// the lines before the failing one), and one whose report's name the first
// took. One line each on standard error, nothing on standard output, and
// the GSI files untouched.
inline void expectABatchConvertsEachFileByItself(const TemporaryDirectory &directory) {
  directory.write("good.gsi", surveyWithCoordinates());
  directory.write("bad.gsi", surveyFailingAtLine3());
  directory.write("good.raw", observationLine('3') + "\r\n");
  auto run = runWithoutInput(directory.path(), NoInput::NullDevice,
                             {"--batch", "good.gsi", "bad.gsi", "good.raw"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(run.standardError,
            "good.gsi: 2 report lines, 1 line left out\r\n"
            "bad.gsi: run-time error F6103: READ(bad.gsi) - word 1 of GSI line 3 does not start "
            "with a two-digit word index - often a file in another layout\r\n"
            "good.raw: run-time error F6413: OPEN(good.csv) - this name is also an output of "
            "good.gsi, earlier in the batch - convert one of the two on its own\r\n");
  EXPECT_EQ(directory.read("good.csv"), reportLine('1') + reportLine('2'));
  EXPECT_EQ(directory.read("bad.csv"), reportLine('1') + reportLine('2'));
  EXPECT_EQ(directory.read("good.gsi"), surveyWithCoordinates());
  EXPECT_EQ(directory.read("bad.gsi"), surveyFailingAtLine3());
  EXPECT_EQ(directory.read("good.raw"), observationLine('3') + "\r\n");
  // Every file converted: status 0, and a report without an extension
  // added to a name without one.
  directory.write("noext", observationLine('3') + "\r\n");
  auto converted =
      runWithoutInput(directory.path(), NoInput::NullDevice, {"--batch", "good.gsi", "noext"});
  EXPECT_EQ(converted.exitStatus, 0);
  EXPECT_EQ(converted.standardError, "good.gsi: 2 report lines, 1 line left out\r\n"
                                     "noext: 1 report line, 0 lines left out\r\n");
  EXPECT_EQ(directory.read("noext.csv"), reportLine('3'));
}

// What stands under an output's name before a batch: an empty file, one
// of this program's reports, tables or plans is replaced; anything else,
// a survey above all, is kept and that GSI file fails with 6413.
struct BatchOutputBefore {
  std::string description;
  std::string output;
  std::string before;
  bool replaced;
};

inline void expectABatchReplacesOnlyItsOwnOutputs(const TemporaryDirectory &directory) {
  const std::string points = "gsi_line,point,easting,northing,height,length_unit,kind,code\r\n";
  const std::string observations =
      "gsi_line,station,instrument_height,point,hz,v,slope_distance,horizontal_distance,"
      "height_difference,target_height,angle_unit,length_unit,code,code_block\r\n";
  const BatchOutputBefore cases[] = {
      {"an empty report", "one.csv", "", true},
      {"an earlier report", "one.csv", reportLine('7') + reportLine('8'), true},
      {"an earlier points table", "one.points.csv", points + "3,X,1.000,2.000,,m,point,\r\n", true},
      {"an earlier observations table", "one.observations.csv", observations, true},
      {"an earlier plan", "one.svg",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
       "version=\"1.1\" width=\"1200\" height=\"900\" viewBox=\"0 0 1200 900\">\r\n<rect "
       "width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\r\n</svg>\r\n",
       true},
      {"notes of the user's", "one.csv", "point,remark\r\n1001,fence corner\r\n", false},
      {"a report line cut short", "one.csv", reportLine('7').substr(0, 40) + "\r\n", false},
      {"a survey", "one.points.csv", observationLine('9') + "\r\n", false},
      {"another picture", "one.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\r\n", false},
  };
  for (const BatchOutputBefore &example : cases) {
    for (const std::string name : {"one.csv", "one.points.csv", "one.observations.csv", "one.svg"})
      std::filesystem::remove(directory.path() / name);
    directory.write("one.gsi", surveyWithCoordinates());
    directory.write(example.output, example.before);
    auto run = runWithoutInput(directory.path(), NoInput::NullDevice,
                               {"--batch", "--observations", "--points", "--plan", "one.gsi"});
    EXPECT_EQ(run.standardOutput, "") << example.description;
    if (example.replaced) {
      EXPECT_EQ(run.exitStatus, 0) << example.description << run.standardError;
      EXPECT_EQ(run.standardError, "one.gsi: 2 report lines, 1 line left out\r\n")
          << example.description;
      EXPECT_EQ(directory.read("one.csv"), reportLine('1') + reportLine('2'))
          << example.description;
      EXPECT_TRUE(directory.read("one.points.csv").starts_with(points)) << example.description;
      EXPECT_TRUE(directory.read("one.observations.csv").starts_with(observations))
          << example.description;
      EXPECT_TRUE(directory.read("one.svg").starts_with("<?xml")) << example.description;
      continue;
    }
    EXPECT_EQ(run.exitStatus, 1) << example.description;
    EXPECT_EQ(run.standardError,
              "one.gsi: run-time error F6413: OPEN(" + example.output +
                  ") - this file is neither empty nor a report, table or plan of this program, "
                  "and a batch never replaces it - move it away, or convert this GSI file on its "
                  "own\r\n")
        << example.description;
    EXPECT_EQ(directory.read(example.output), example.before) << example.description;
    // Refused before anything was opened: no other output was made.
    for (const std::string name :
         {"one.csv", "one.points.csv", "one.observations.csv", "one.svg"}) {
      if (name != example.output) {
        EXPECT_FALSE(directory.exists(name)) << example.description << " " << name;
      }
    }
  }
}

// A batch that cannot be run is a usage error, status 2, before anything
// is opened or written.
inline void expectABatchUsageErrorOpensNothing(const TemporaryDirectory &directory) {
  const std::string usage =
      "Usage: gsi2csv [OPTION]... [--] [GSI-FILE [REPORT-FILE]]; gsi2csv --help tells more\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string fault;
  };
  const Case cases[] = {
      {{"--batch"}, "gsi2csv: --batch needs the GSI files to convert: --batch FILE...\n"},
      {{"--batch", "--bogus", "station.gsi"},
       "gsi2csv: unknown option --bogus; a file of that name is ./--bogus, or a name after --\n"},
      {{"--batch", "--plan=p.svg", "station.gsi"},
       "gsi2csv: in a batch --plan takes no file name: each GSI file's is written beside it\n"},
  };
  const std::vector<std::string> before = directory.names();
  for (const Case &example : cases) {
    auto run = runWithoutInput(directory.path(), NoInput::NullDevice, example.arguments);
    const std::string shown = testing::PrintToString(example.arguments);
    EXPECT_EQ(run.exitStatus, 2) << shown;
    EXPECT_EQ(run.standardOutput, "") << shown;
    // The system's line ends, LF or CR LF, as LF.
    std::string standardError = run.standardError;
    std::erase(standardError, '\r');
    EXPECT_EQ(standardError, example.fault + usage) << shown;
    EXPECT_EQ(directory.names(), before) << shown;
  }
}

// The plan beside the report, in a run and in a batch: written whole,
// with the GSI file's name, its points and today's date in the title
// block; refused and replaced as the report is; and with no coordinates
// no plan and a notice. A file of points and no observation converts.
inline void expectAPlanBesideTheReport(const TemporaryDirectory &directory) {
  directory.write("site.gsi", surveyWithCoordinates());
  const std::string title = "site.gsi</text>";
  const std::string count = "3 points, " + todayAsYearMonthDay() + "</text>";
  directory.write("site.svg", "a picture of last week\r\n");
  auto run = runWithoutInput(directory.path(), NoInput::NullDevice,
                             {"--plan", "site.svg", "site.gsi", "site.csv"});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  std::string plan = directory.read("site.svg");
  EXPECT_TRUE(plan.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg ")) << plan;
  EXPECT_TRUE(plan.ends_with("</svg>\r\n"));
  EXPECT_NE(plan.find(title), std::string::npos);
  EXPECT_NE(plan.find(count), std::string::npos);
  EXPECT_EQ(directory.read("site.csv"), reportLine('1') + reportLine('2'));
  // A survey under the plan's name is never replaced.
  directory.write("kept.svg", surveyWithCoordinates());
  auto refused = runWithoutInput(directory.path(), NoInput::NullDevice,
                                 {"--plan=kept.svg", "site.gsi", "site.csv"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(firstReportLine(refused.standardError), "run-time error F6413: OPEN(kept.svg)");
  EXPECT_EQ(directory.read("kept.svg"), surveyWithCoordinates());
  // In a batch, beside its GSI file; an earlier plan is replaced.
  auto batch =
      runWithoutInput(directory.path(), NoInput::NullDevice, {"--batch", "--plan", "site.gsi"});
  EXPECT_EQ(batch.exitStatus, 0) << batch.standardError;
  EXPECT_EQ(batch.standardError, "site.gsi: 2 report lines, 1 line left out\r\n");
  plan = directory.read("site.svg");
  EXPECT_NE(plan.find(title), std::string::npos);
  EXPECT_NE(plan.find(count), std::string::npos);
  // Without coordinates: an empty plan and a notice of why.
  directory.write("bare.gsi", observationLine('1') + "\r\n");
  auto bare = runWithoutInput(directory.path(), NoInput::NullDevice,
                              {"--plan", "bare.svg", "bare.gsi", "bare.csv"});
  EXPECT_EQ(bare.exitStatus, 0) << bare.standardError;
  EXPECT_EQ(bare.standardError, "\r\nno plan: no point has both an easting and a northing\r\n");
  EXPECT_EQ(directory.read("bare.svg"), "");
  // Points and no observation: an empty report, and the plan.
  // Ids with an apostrophe and a comma, which scratch and CSV each mark
  // in their way, stand in the plan as their bytes.
  directory.write("marks.gsi", "110001+0000PT'1 81..10+00001000 82..10+00002000 \r\n"
                               "110002+0000PT,2 81..10+00003000 82..10+00001000 \r\n");
  auto marks =
      runWithoutInput(directory.path(), NoInput::NullDevice, {"--batch", "--plan", "marks.gsi"});
  EXPECT_EQ(marks.exitStatus, 0) << marks.standardError;
  EXPECT_EQ(marks.standardError, "marks.gsi: 0 report lines, 2 lines left out; no observation "
                                 "lines, the report is empty: 2 coordinate lines (GSI lines 1, "
                                 "2)\r\n");
  EXPECT_EQ(directory.read("marks.csv"), "");
  const std::string marksPlan = directory.read("marks.svg");
  EXPECT_NE(marksPlan.find("2 points, "), std::string::npos);
  EXPECT_NE(marksPlan.find(">0000PT&apos;1<"), std::string::npos);
  EXPECT_NE(marksPlan.find(">0000PT,2<"), std::string::npos);
}

// The same limit of 1300 bytes on a run with an observations table:
// "scratch" holds 1296 and the report 1200, which fit; the table's last
// write stops at 1300, in the middle of its 20th row, and the table is cut
// back to its header and 18 whole rows, 1273 bytes.
inline void expectAFailedWriteLeavesWholeTableRows(const TemporaryDirectory &directory) {
  auto run = runWithFileSizeLimit(directory.path(), "station.gsi\nout.csv\n", 1300,
                                  {"--observations", "obs.csv"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6423: CLOSE(obs.csv)");
  EXPECT_EQ(directory.read("out.csv"), example("station.csv"));
  const std::string table = directory.read("obs.csv");
  EXPECT_EQ(table.size(), 1273u);
  EXPECT_EQ(table.substr(0, 20), "gsi_line,station,ins");
  EXPECT_EQ(table.substr(table.size() - 126),
            "17,,1.452,00003001,210.82059,104.52875,156.001,,,1.600,dms,m,,\r\n"
            "18,,1.452,00003002,242.65381,97.57313,67.623,,,1.500,dms,m,,\r\n");
}

} // namespace end_to_end
