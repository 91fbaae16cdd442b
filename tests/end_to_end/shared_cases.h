// The end-to-end cases that every platform build runs alike, each written
// once: a case that differs between the builds only in the separator of
// folders takes it as a parameter. Each runs in a directory holding the
// bundled example as station.gsi, and the tests of each build call it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace end_to_end
