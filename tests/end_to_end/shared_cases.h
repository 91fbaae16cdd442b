// The end-to-end cases that every platform build runs alike, each written
// once: a case that differs between the builds only in the separator of
// folders takes it as a parameter. Each runs in a directory holding the
// bundled example as station.gsi, and the tests of each build call it.
#pragma once

#include <gtest/gtest.h>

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

} // namespace end_to_end
