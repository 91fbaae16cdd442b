// What a GSI line means to the report: an observation, whose point id and
// measured values the report shows, or a line of another kind, which it
// leaves out. An observation line's first word is the point (11) and it
// holds a horizontal angle (21), a vertical angle (22) or a slope distance
// (31); the target height (87) is read where it stands too. Of a word that
// stands twice, the first counts; a second point word makes the line
// malformed (convert/gsi_line.h).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "convert/gsi_line.h"

namespace convert {

// The kinds of line, in the order the notice of lines left out gives them.
enum class LineKind { Station, Coordinate, Code, Other, Observation };
inline constexpr std::size_t PASSED_OVER_KIND_COUNT = 4;

// The measured values of an observation, in the order of the report.
enum MeasuredValue : std::size_t { HZ, V, SLOPE_DISTANCE, TARGET_HEIGHT, MEASURED_VALUE_COUNT };

// The longest point id the report shows; a longer one is refused, never cut.
inline constexpr std::size_t LONGEST_POINT_ID = 12;

// A word's value: its data, digits after leading blanks, with decimals of
// them after the point by the word's unit.
struct MeasuredWord {
  bool negative = false;
  std::string_view data;
  int decimals = 0;
};

// Why an observation line cannot be reported.
enum class ObservationFlaw {
  None,
  // A GSI-16 id of more than LONGEST_POINT_ID characters after its padding.
  PointIdTooLong,
  // Data that are not digits after leading blanks.
  NotANumber,
  // Data of blanks only.
  NoDigits,
};

struct Observation {
  LineKind kind = LineKind::Other;
  ObservationFlaw flaw = ObservationFlaw::None;
  // For a flaw in a number word: its place in the line, from 1, and index.
  std::size_t flawedWord = 0;
  int flawedWordIndex = 0;
  // The id as the report shows it: a GSI-8 id's eight characters, a GSI-16
  // id without the zeros or blanks that pad it beyond eight.
  std::string_view pointId;
  // A value the line lacks is absent: its field is left blank.
  std::array<std::optional<MeasuredWord>, MEASURED_VALUE_COUNT> values;
  // The place in the line of each value's word, from 1; 0 when absent.
  std::array<std::size_t, MEASURED_VALUE_COUNT> places{};
};

// The line read into its words (line), and for a line of words its kind
// and, for an observation, its id, judged once the shape of every word is
// known right, and its values' words, not yet judged: the record's writing
// judges them as it writes them.
Observation readObservation(std::string_view bytes, GsiLine &line);

// Judges the values' words of an observation in the order they stand in
// its line, and notes the first whose data are not digits after leading
// blanks as the observation's flaw; false when there is one.
bool judgeValues(Observation &observation, const GsiLine &line);

// The places of a value after the point: an angle's unit 5 (6400 mil) has
// 4, every other angle unit 5; a length's units 6 (1/10 mm) and 7
// (1/10 000 ft) have 4, unit 8 (1/100 mm) has 5, every other 3.
int angleDecimals(char unit);
int lengthDecimals(char unit);

} // namespace convert
