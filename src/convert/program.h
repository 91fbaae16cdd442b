// The program: its variables, the console dialogue that asks for the two
// file names, and the order of the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/command_line.h"
#include "convert/gsi_line.h"
#include "convert/passed_over_lines.h"
#include "convert/scratch_record.h"
#include "convert/survey_tables.h"
#include "convert/unusual_line.h"
#include "textio/progress_meter.h"
#include "textio/runtime.h"

namespace convert {

inline constexpr int UNIT_INPUT = 100;
inline constexpr int UNIT_SCRATCH = 200;
inline constexpr int UNIT_REPORT = 300;
// The survey tables, opened after the report when the options ask for them.
inline constexpr int UNIT_OBSERVATIONS = 400;
inline constexpr int UNIT_POINTS = 500;
// The plan of the points, opened after the tables when asked for.
inline constexpr int UNIT_PLAN = 600;

// The longest record of "scratch" with tables: a line's every word's data
// in its code block, each double quote in it doubled, and its fields.
inline constexpr std::size_t LONGEST_TABLE_RECORD = 2 * LONGEST_GSI_LINE + 1024;

template <std::size_t Length> using CharacterValue = std::array<char, Length>;

// The file name variables hold far more than the longest name an open takes,
// so that a longer answer reaches the open whole and is refused there rather
// than cut into the name of some other file.
inline constexpr std::size_t FILE_NAME_VARIABLE_LENGTH = 1024;

// Every variable of the program. They exist once for the run and, but for
// the two buffers below, start as zero bytes: a character value starts as
// NUL characters, not blanks.
struct ProgramVariables {
  CharacterValue<FILE_NAME_VARIABLE_LENGTH> inputName{};
  CharacterValue<FILE_NAME_VARIABLE_LENGTH> outputName{};
  // A GSI line that the input's view does not hold whole: one byte more
  // than the longest line, and room for a byte-order mark before the
  // first, so that a longer one shows as too long once the mark is off. Only the
  // bytes of such a line are ever read from it, so it is not cleared: its
  // memory is used only when a line needs it.
  CharacterValue<UTF8_BYTE_ORDER_MARK.size() + LONGEST_GSI_LINE + 1> lineBuffer;
  // The tokens of a line that is not a row of words, kept for their room.
  std::vector<WordToken> tokens;
  // The same for a record of "scratch".
  CharacterValue<LONGEST_SCRATCH_RECORD + 1> scratchBuffer;
};

class Program {
public:
  // tables: the survey tables' and the plan's files the command line
  // names, beside the report. The plan takes the points' sections as the
  // points table does.
  explicit Program(textio::Runtime &runtime, TableNames tables = {})
      : runtime_(runtime),
        tables_(std::move(tables)), tableChoice_{!tables_.observations.empty(),
                                                 !tables_.points.empty() || !tables_.plan.empty()} {
  }

  // Dialogue, extraction pass, conversion pass, plan. Failures end it
  // through the error stop; the end of run is the runtime's.
  void run();

  // A run of a batch: the names are given, nothing is asked or shown on
  // standard output, an existing output is replaced only when it is empty
  // or one of this program's, and the lines left out are counted for the
  // batch's line rather than told in a notice.
  void runInBatch(std::string_view gsiFile, std::string_view report);
  // What the run converted: the report's lines, and the lines left out.
  std::uint64_t reportLines() const { return observations_; }
  std::uint64_t linesLeftOut() const { return passedOver_.count(); }

  void runDialogue();
  void runExtractionPass();
  void runConversionPass();

  ProgramVariables &variables() { return variables_; }
  bool writesPlan() const { return !tables_.plan.empty(); }

private:
  // Opens the GSI file; a missing one whose answer reads as a GSI line
  // says that standard input held the GSI file.
  void openGsiFile();
  void openFilesForExtraction();
  void holdScratchForThisRun();
  // Pass 1's turn for one GSI line: its record written, or its kind
  // counted, or the stop at it kept for pass 2. False once the pass ends.
  bool extractLine(std::string_view bytes, std::uint64_t line, textio::UnitConnection &scratch);
  // The same for a line that is not a row of words: left out when its
  // tokens say it may be, else the stop at it kept.
  bool extractUnusualLine(std::string_view bytes, const GsiLine &gsiLine, std::uint64_t line,
                          textio::UnitConnection &scratch);
  void keepStop(textio::ErrorNumber number, std::string detail);
  // With tables: the record of a line, the report's record (or nothing)
  // and the sections the tables take of it, written to scratch.
  bool putTableRecord(std::string_view reportRecord, LineKind kind, const GsiLine &gsiLine,
                      const LineMeaning &observation, std::uint64_t line,
                      textio::UnitConnection &scratch);
  void countTableLine(const TableLineFacts &facts, std::uint64_t line);
  void openTables();
  // The names of a batch's run in the variables that the dialogue fills.
  void nameBatchFiles(std::string_view gsiFile, std::string_view report);
  // Each output of a batch's run that exists is empty or one of this
  // program's, else the run stops at it with FileAlreadyConnected.
  void checkBatchOutputsReplaceable();
  // The plan drawn from the points, or the notice of why there is none.
  void writePlan();
  // Pass 2 with tables: the rows of each record, and its report line.
  void convertRecordsWithTables();
  void writeReportLine(std::string_view record, std::uint64_t number,
                       textio::UnitConnection &report);
  // What pass 2 does after its last record: the stop kept by pass 1, the
  // stop for a file without an observation, or the notice of the lines
  // left out.
  void endConversion();
  [[noreturn]] void stopAtRecord(textio::ErrorStop stop, std::uint64_t record);
  // Reads the first answer; false when the input ended before it while the
  // command line has names, which leaves every answer blank.
  bool readFirstAnswer();

  textio::Runtime &runtime_;
  const TableNames tables_;
  const TableChoice tableChoice_;
  // Pass 1's record with tables, its room kept from line to line, and the
  // room pass 2 reads such a record into, taken only with tables.
  std::string tableRecord_;
  std::vector<char> tableScratchBuffer_;
  // The lines whose lengths or coordinates mix metres and feet, and the
  // lines that gave a point row.
  PassedOverLines::CountedLines mixedUnitLines_;
  // The lines with a value for the tables whose data are not a number.
  PassedOverLines::CountedLines emptyValueLines_;
  std::uint64_t pointLines_ = 0;
  // The points table's rows, kept for the plan.
  PlanPointList planPoints_;
  bool inBatch_ = false;
  std::string mixedUnitsNotice() const;
  std::string emptyValuesNotice() const;
  ProgramVariables variables_;
  // What pass 1 found, for pass 2: the lines left out, whether a line gave
  // a record, and the stop at the line where pass 1 ended, which pass 2
  // makes once every record before it is converted.
  PassedOverLines passedOver_;
  std::uint64_t observations_ = 0;
  std::optional<textio::ErrorStop> stopAtEnd_;
  // How far the run is, on standard error: made by pass 1 for the GSI
  // file, followed on by pass 2 over "scratch".
  std::optional<textio::ProgressMeter> progress_;
  // The line of the end-of-file mark, after which only blanks and further
  // marks may follow; 0 while there is none.
  std::uint64_t endOfFileMarkLine_ = 0;

  // --- The names of the run, before the banner and before the opens
  // (convert/run_files.cpp) ---
public:
  // The names given as arguments checked against the standard streams'
  // files, and the dialogue sent to standard error when the second one is
  // standard output's stream; before the banner, so that a refused run has
  // written nothing where the report goes.
  void checkNamesBeforeTheBanner();

private:
  std::optional<std::string> reportNameBeforeTheOpens();
};

} // namespace convert
