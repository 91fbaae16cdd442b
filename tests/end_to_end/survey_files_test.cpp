// The built program on small survey files in the layouts that instruments
// write (tests/fixtures/), run as a surveyor runs it: the file's name
// answered or given as an argument, in a folder of the run's own. Each
// fixture is a GSI file with its report and, where the run stops or says
// something on standard error, the words it must say; all three are
// compared byte for byte, with the exit status. The same table runs against
// the Windows build under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "end_to_end/expected_output.h"
#include "end_to_end/program_runner.h"

namespace {

namespace fs = std::filesystem;

using end_to_end::TemporaryDirectory;

const fs::path FIXTURES = GSI2CSV_FIXTURES;

std::string fixtureBytes(const fs::path &name) {
  std::ifstream file(FIXTURES / name, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// How the surveyor gives the names.
enum class Names {
  // Typed answers, piped in: "<name>.gsi", then "<name>.csv".
  Answered,
  // ',' to each question, the names as arguments.
  BlankAnswers,
  // No input at all (the null device), the names as arguments.
  ArgumentsOnly,
};

struct SurveyFile {
  // The fixture's path under tests/fixtures/, without ".gsi"; beside it
  // stand the expected report (".csv") unless report names another
  // fixture's, and the expected standard error (".err") unless the run says
  // nothing there.
  std::string_view fixture;
  Names names;
  int exitStatus;
  std::string_view report = {};
  // Run with --observations and --points: beside the report stand the
  // expected tables, ".observations.csv" and ".points.csv".
  bool tables = false;

  std::string reportFixture() const { return std::string(report.empty() ? fixture : report); }
  std::string errorFixture() const { return std::string(fixture) + ".err"; }
  std::string tableFixture(std::string_view table) const {
    return std::string(fixture) + "." + std::string(table) + ".csv";
  }
};

constexpr std::string_view TABLES[] = {"observations", "points"};

// The report of the malformed files: their first line, converted before the
// stop at line 2 (or 3).
constexpr std::string_view FIRST_LINE = "malformed/first_line";

const SurveyFile SURVEY_FILES[] = {
    // GSI-16 in degrees-minutes-seconds and 1/10 mm.
    {"gsi16_dms", Names::BlankAnswers, 0},
    // Units, signs, widths; absent, reordered and repeated words; point ids.
    {"units", Names::Answered, 0},
    {"fields", Names::ArgumentsOnly, 0},
    // GSI-16 ids that fill all 12 columns, as a console report shows them.
    {"long_ids", Names::BlankAnswers, 0},
    // Malformed lines: the run stops at the line, after the lines before it.
    {FIRST_LINE, Names::Answered, 0},
    {"malformed/cut_short", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/gsi16_cut_short", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/no_word_index", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/no_sign", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/no_blank_after", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/no_word", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/not_a_number", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/blank_among_digits", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/no_digits", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/shape_before_numbers", Names::ArgumentsOnly, 1, FIRST_LINE},
    // Two observations whose line end was lost: the second is never lost
    // without a word.
    {"malformed/joined_lines", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/id_of_13", Names::Answered, 1, FIRST_LINE},
    {"malformed/text_line", Names::Answered, 1},
    // Kinds of line and layouts. The notice counts the lines left out.
    {"station_setup", Names::Answered, 0},
    {"line_kinds", Names::ArgumentsOnly, 0},
    {"mixed_gsi8_gsi16", Names::Answered, 0},
    {"cr_line_ends", Names::ArgumentsOnly, 0},
    // Files of lines but no observation: exit 1, an empty report.
    {"coordinates", Names::Answered, 1},
    {"levelling", Names::ArgumentsOnly, 1},
    // Lines that carry nothing, at the end or alone.
    {"trailing_empty_line", Names::Answered, 0},
    {"end_of_file_mark", Names::BlankAnswers, 0},
    // Ctrl-Z padding the last block, right after a line end.
    {"end_of_file_padding", Names::ArgumentsOnly, 0},
    // A UTF-8 byte-order mark before a GSI-16 line, and a Ctrl-Z right
    // after the last word.
    {"byte_order_mark", Names::Answered, 0},
    {"blank_lines_only", Names::ArgumentsOnly, 0},
    {"malformed/end_of_file_mark_then_a_line", Names::ArgumentsOnly, 1, FIRST_LINE},
    {"malformed/after_a_station_line", Names::BlankAnswers, 1, FIRST_LINE},
    // A station line as instruments write it, words of two information
    // characters among them, is left out as not in the usual layout.
    {"tables/unusual_station_line", Names::ArgumentsOnly, 0},
    // The survey tables beside the report: set-ups and the station line
    // not in the usual layout, coordinates with no observation, units,
    // code blocks, every digit of 1/10 and 1/100 mm, ids that CSV quotes.
    {"tables/unusual_station_line", Names::Answered, 0, {}, true},
    {"tables/setups", Names::BlankAnswers, 0, {}, true},
    {"tables/coordinate_points", Names::ArgumentsOnly, 0, {}, true},
    {"tables/mixed_units", Names::Answered, 0, {}, true},
    {"tables/code_block", Names::ArgumentsOnly, 0, {}, true},
    {"tables/tenth_millimetres", Names::Answered, 0, {}, true},
    {"tables/id_with_a_comma", Names::BlankAnswers, 0, {}, true},
};

// A failing row names its fixture, not the bytes of the row.
void PrintTo(const SurveyFile &file, std::ostream *out) {
  *out << file.fixture;
}

std::string testName(const testing::TestParamInfo<SurveyFile> &info) {
  std::string name(info.param.fixture);
  std::replace(name.begin(), name.end(), '/', '_');
  return info.param.tables ? name + "_with_tables" : name;
}

class SurveyFiles : public testing::TestWithParam<SurveyFile> {
protected:
  TemporaryDirectory directory;
};

TEST_P(SurveyFiles, GiveTheirReportAndWordsByteForByte) {
  const SurveyFile &file = GetParam();
  const std::string name = fs::path(file.fixture).filename().string();
  const std::string gsi = name + ".gsi";
  const std::string report = name + ".csv";
  directory.write(gsi, fixtureBytes(std::string(file.fixture) + ".gsi"));
  std::vector<std::string> options;
  if (file.tables) {
    for (const std::string_view table : TABLES)
      options.insert(options.end(),
                     {"--" + std::string(table), name + "." + std::string(table) + ".csv"});
  }
  std::vector<std::string> names = options;
  names.insert(names.end(), {gsi, report});

  end_to_end::ProgramRun run;
  switch (file.names) {
  case Names::Answered:
    run = end_to_end::runWithPipes(directory.path(), gsi + "\n" + report + "\n", options);
    break;
  case Names::BlankAnswers:
    run = end_to_end::runWithPipes(directory.path(), ",\n,\n", names);
    break;
  case Names::ArgumentsOnly:
    run = end_to_end::runWithoutInput(directory.path(), end_to_end::NoInput::NullDevice, names);
    break;
  }

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, file.exitStatus) << run.standardError;
  EXPECT_EQ(run.standardOutput, end_to_end::REDIRECTED_DIALOGUE);
  const bool says = fs::exists(FIXTURES / file.errorFixture());
  EXPECT_EQ(run.standardError, says ? fixtureBytes(file.errorFixture()) : "");
  EXPECT_EQ(directory.read(report), fixtureBytes(file.reportFixture() + ".csv"));
  for (const std::string_view table : TABLES) {
    const std::string written = name + "." + std::string(table) + ".csv";
    EXPECT_EQ(directory.exists(written), file.tables) << written;
    if (file.tables) {
      EXPECT_EQ(directory.read(written), fixtureBytes(file.tableFixture(table))) << written;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SurveyFiles, testing::ValuesIn(SURVEY_FILES), testName);

// A fixture in no row, or an expected file that no row uses (a misspelt
// name), would go untested without a word.
TEST(SurveyFixtures, EveryFileOfTheFolderIsInTheTable) {
  std::set<std::string> used;
  for (const SurveyFile &file : SURVEY_FILES) {
    const std::string gsi = std::string(file.fixture) + ".gsi";
    const std::string report = file.reportFixture() + ".csv";
    EXPECT_TRUE(fs::is_regular_file(FIXTURES / gsi)) << gsi;
    EXPECT_TRUE(fs::is_regular_file(FIXTURES / report)) << report;
    used.insert({gsi, report, file.errorFixture()});
    for (const std::string_view table : TABLES) {
      if (!file.tables)
        continue;
      EXPECT_TRUE(fs::is_regular_file(FIXTURES / file.tableFixture(table))) << file.fixture;
      used.insert(file.tableFixture(table));
    }
  }
  std::size_t files = 0;
  for (const fs::directory_entry &entry : fs::recursive_directory_iterator(FIXTURES)) {
    if (!entry.is_regular_file() || entry.path().filename() == ".gitattributes")
      continue;
    ++files;
    const std::string name = entry.path().lexically_relative(FIXTURES).generic_string();
    EXPECT_TRUE(used.contains(name)) << name << " is in no row of the table";
  }
  EXPECT_GE(files, std::size(SURVEY_FILES));
}

} // namespace
