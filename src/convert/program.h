// The program: its variables, the console dialogue that asks for the two
// file names, and the order of the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "convert/scratch_record.h"
#include "textio/runtime.h"

namespace convert {

inline constexpr int UNIT_INPUT = 100;
inline constexpr int UNIT_SCRATCH = 200;
inline constexpr int UNIT_REPORT = 300;

inline constexpr double ANGLE_DIVISOR = 100000.0;
inline constexpr double LENGTH_DIVISOR = 1000.0;

template <std::size_t Length> using CharacterValue = std::array<char, Length>;

// The file name variables hold far more than the longest name an open takes,
// so that a longer answer reaches the open whole and is refused there rather
// than cut into the name of some other file.
inline constexpr std::size_t FILE_NAME_VARIABLE_LENGTH = 1024;

// Every variable of the program. They exist once for the run and start as
// zero bytes: a character value starts as NUL characters, not blanks.
struct ProgramVariables {
  CharacterValue<FILE_NAME_VARIABLE_LENGTH> inputName{};
  CharacterValue<FILE_NAME_VARIABLE_LENGTH> outputName{};
  CharacterValue<112> lineBuffer{};
  // The fields of a scratch record, of its lengths.
  CharacterValue<ScratchRecord::TEXT_LENGTH> pointId{};
  CharacterValue<ScratchRecord::RUN_WIDTHS[HZ_RUN]> hzText{};
  CharacterValue<ScratchRecord::RUN_WIDTHS[V_RUN]> vText{};
  CharacterValue<ScratchRecord::RUN_WIDTHS[DISTANCE_RUN]> distText{};
  CharacterValue<ScratchRecord::RUN_WIDTHS[HEIGHT_RUN]> heightText{};
  double hz = 0.0;
  double v = 0.0;
  double slopeDistance = 0.0;
  double targetHeight = 0.0;
};

// Where pass 1 finds a GSI line's fields (convert/extraction_pass.cpp).
struct LineFields;

class Program {
public:
  explicit Program(textio::Runtime &runtime) : runtime_(runtime) {}

  // Dialogue, extraction pass, conversion pass. Failures end it through the
  // error stop; the end of run is the runtime's.
  void run();

  void runDialogue();
  void runExtractionPass();
  void runConversionPass();
  // Pass 1 with every line through the variables, as the pass is defined:
  // what runExtractionPass, which makes most lines' records in place, must
  // match.
  void runExtractionPassGeneral();

  ProgramVariables &variables() { return variables_; }
  std::uint64_t firstLineWithNonNumberField() const { return firstLineWithNonNumberField_; }

private:
  void openFilesForExtraction();
  void holdScratchForThisRun();
  void checkNumberFields(std::uint64_t line, const LineFields &fields);
  void extractLineGeneral(std::uint64_t line);
  bool extractLineInView(textio::UnitConnection &input, textio::UnitConnection &scratch,
                         std::uint64_t line);
  [[noreturn]] void stopAtRecord(textio::ErrorStop stop, std::uint64_t record);
  // Reads the first answer; false when the input ended before it while the
  // command line has names, which leaves every answer blank.
  bool readFirstAnswer();

  textio::Runtime &runtime_;
  ProgramVariables variables_;
  // The first GSI line, counted from 1, with a number field that breaks the
  // rule (convert/number_field.h); 0 while there is none. Pass 1 finds it,
  // pass 2 stops at its record once every record before it is converted.
  std::uint64_t firstLineWithNonNumberField_ = 0;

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
