// What a GSI line means to the report: an observation, whose point id and
// measured values the report shows, or a line of another kind, which it
// leaves out. An observation line's first word is the point (11) and it
// holds a horizontal angle (21), a vertical angle (22) or a slope distance
// (31). Which of its words a report shows is the layout's
// (convert/report_layout.h); of a word that stands twice, the first counts,
// but a second point word makes the line malformed (convert/gsi_line.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/gsi_line.h"
#include "convert/report_layout.h"

namespace convert {

// The kinds of line, in the order the notice of lines left out gives them.
enum class LineKind { Station, Coordinate, Code, Other, Observation };
inline constexpr std::size_t PASSED_OVER_KIND_COUNT = 4;

// The place in a line, from 1, of the first word of each index; 0 for an
// index the line lacks.
using WordPlaces = std::array<std::uint16_t, WORD_INDEX_COUNT>;
static_assert(LONGEST_GSI_LINE / GsiLine::GSI8_WORD_WIDTH < 0xffff, "a place fits its slot");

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

// What a line of words is: its kind, and for an observation its id and the
// places of its words. Any line has one, not only an observation.
struct LineMeaning {
  LineKind kind = LineKind::Other;
  ObservationFlaw flaw = ObservationFlaw::None;
  // For a flaw in a number word: its place in the line, from 1, and index.
  std::size_t flawedWord = 0;
  int flawedWordIndex = 0;
  // The id as the report shows it: a GSI-8 id's eight characters, a GSI-16
  // id without the zeros or blanks that pad it beyond eight.
  std::string_view pointId;
  // Where each word stands; a word the line lacks leaves its field empty.
  WordPlaces places{};
};

// The line read into its words (line), and for a line of words its kind
// and, for an observation, its id, judged once the shape of every word is
// known right, and where its words stand, their data not yet judged: the
// record's writing judges them as it writes them.
LineMeaning readLineMeaning(std::string_view bytes, GsiLine &line);

// Judges the words of an observation that layout's value fields show, in
// the order they stand in its line, and notes the first whose data are not
// digits after leading blanks as the observation's flaw; false when there
// is one.
bool judgeValues(const ReportLayout &layout, LineMeaning &observation, const GsiLine &line);

// The id of a word 11's data: a GSI-8 id as it stands; a GSI-16 id less
// the zeros or blanks that pad it beyond eight characters, one that is all
// padding in its first eight its last eight, as the same survey downloaded
// as GSI-8 has it.
std::string_view pointIdOfData(std::string_view data, bool gsi16);

// The places of a value after the point: an angle's unit 5 (6400 mil) has
// 4, every other angle unit 5; a length's units 6 (1/10 mm) and 7
// (1/10 000 ft) have 4, unit 8 (1/100 mm) has 5, every other 3.
// Each is asked for every value of every line: they are inline.
inline int angleDecimals(char unit) {
  return unit == '5' ? 4 : 5;
}
inline int lengthDecimals(char unit) {
  switch (unit) {
  case '6':
  case '7':
    return 4;
  case '8':
    return 5;
  default:
    return 3;
  }
}
// Those of a word of role Angle or Length.
inline std::size_t unitDecimals(FieldRole role, char unit) {
  return static_cast<std::size_t>(role == FieldRole::Angle ? angleDecimals(unit)
                                                           : lengthDecimals(unit));
}

} // namespace convert
