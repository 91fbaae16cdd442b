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

} // namespace end_to_end
