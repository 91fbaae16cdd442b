// The survey tables beside the report: every observation with its set-up,
// and every point with coordinates, each a CSV table of every digit the
// instrument wrote. They are further layouts of the one table the report
// is: pass 1 writes, after a line's report record in the same record of
// "scratch", the sections the tables take of it, each value's text made
// once; pass 2 writes each section to the table whose layout takes it.
//
// A record with tables is the report's record of an observation, or for
// another line its id alone, then the line's sections, each a ';', a
// letter and its fields, commas between them:
//   '1001',123.45678,90.12345,12.345,1.500;O,123.45678,90.12345,12.3452,,,1.500,gon,m,-----
//   'STN04';S1.450;P100.000,200.000,118.004,m,station,
// ;S a set-up (its instrument height; the station is the record's id), ;M
// a measured point's coordinates and their unit, then ;O the observation
// (its own instrument height, hz, v, the slope and horizontal distances,
// the height difference, the target height, the angle and length units,
// the code); ;P a point (easting, northing, height, length unit, kind,
// code); ;C a code block (its words' data joined by blanks). Only the last
// section (;O, ;P or ;C) holds text of the survey's own, a CSV field as
// the table shows it, and it runs to the record's end, so that no byte of
// a code is ever taken for a mark; the fields of the others are values and
// unit names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/gsi_line.h"
#include "convert/line_meaning.h"
#include "convert/plan_points.h"
#include "convert/report_layout.h"
#include "convert/unusual_line.h"
#include "convert/value_text.h"
#include "textio/unit_connection.h"

namespace convert {

inline constexpr std::string_view OBSERVATIONS_HEADER =
    "gsi_line,station,instrument_height,point,hz,v,slope_distance,horizontal_distance,"
    "height_difference,target_height,angle_unit,length_unit,code,code_block";
inline constexpr std::string_view POINTS_HEADER =
    "gsi_line,point,easting,northing,height,length_unit,kind,code";

// The tables a run writes.
struct TableChoice {
  bool observations = false;
  bool points = false;

  bool any() const { return observations || points; }
};

// The values of the tables as layouts: each word's every digit, in a field
// as wide as the longest value text; decimals 0 means the unit's own.
constexpr LayoutField tableValueOfWord(int word) {
  return fieldOfWord(word, LONGEST_VALUE_TEXT, 0);
}
inline constexpr int CODE_WORD = 71;
inline constexpr int INSTRUMENT_HEIGHT_WORD = 88;
inline constexpr std::array<LayoutField, 7> OBSERVATION_TABLE_VALUES = {
    tableValueOfWord(INSTRUMENT_HEIGHT_WORD),
    tableValueOfWord(21),
    tableValueOfWord(22),
    tableValueOfWord(31),
    tableValueOfWord(32),
    tableValueOfWord(33),
    tableValueOfWord(87)};
// The values whose units give the observation's angle unit, the first one
// the line holds, and its length unit.
inline constexpr std::array<int, 2> ANGLE_WORDS = {21, 22};
inline constexpr std::array<int, 5> LENGTH_WORDS = {31, 32, 33, 87, INSTRUMENT_HEIGHT_WORD};
// Easting, northing and height: of a point or a measured point, and of a
// station.
inline constexpr std::array<LayoutField, 3> POINT_TABLE_VALUES = {
    tableValueOfWord(81), tableValueOfWord(82), tableValueOfWord(83)};
inline constexpr std::array<LayoutField, 3> STATION_TABLE_VALUES = {
    tableValueOfWord(84), tableValueOfWord(85), tableValueOfWord(86)};

// What the sections of one line found, for the notice and the counts.
struct TableLineFacts {
  // Its lengths, or its coordinates, are in metres and feet both.
  bool mixedLengthUnits = false;
  // The point rows it gives.
  bool pointRow = false;
  // A word the tables show has data that are not digits after leading
  // blanks: its field is empty.
  bool valueNotANumber = false;
};

// Appends to record the sections that the tables chosen take of a row of
// words (line, whose words' first places are places) of kind kind: after
// the record of the report for an observation, else after the id of its
// first word 11. Nothing is appended for a line no table takes; the record
// stays as it was.
void appendRowSections(TableChoice choice, LineKind kind, const GsiLine &line,
                       const WordPlaces &places, std::string &record, TableLineFacts &facts);

// The same for a line that is not a row of words but is left out as a
// line of kind kind (convert/unusual_line.h): its words are those of its
// tokens that have a word's full form; of any other the field is empty.
void appendTokenSections(TableChoice choice, LineKind kind, const std::vector<WordToken> &tokens,
                         bool gsi16, std::string &record, TableLineFacts &facts);

// Pass 2's side: the rows of each record's sections, written to the
// tables' units as they come, with the set-up and the code block that the
// records before gave.
class SurveyTableWriter {
public:
  // A null unit is a table not written. longestRecord bounds the records
  // given, so that a row is made in room taken once.
  SurveyTableWriter(textio::UnitConnection *observations, textio::UnitConnection *points,
                    std::size_t longestRecord);

  // The points table's rows are also kept in points, for the plan, whether
  // or not the table is written.
  void keepPointsIn(PlanPointList *points) { planPoints_ = points; }

  void writeHeaders();
  // The rows of record (GSI line line): false when it is not a record of
  // "scratch" with tables. report is set to the part of it that is the
  // report's record of an observation, or empty.
  bool writeRowsOfRecord(std::string_view record, std::uint64_t line, std::string_view &report);

private:
  void writeRow(textio::UnitConnection *unit, const char *end);
  // A row made where it is written: the unit's own room when it has room
  // for longestRow bytes, else row_; endRow writes the row made from
  // start to end.
  char *roomForRow(textio::UnitConnection *unit, std::size_t longestRow);
  void endRow(textio::UnitConnection *unit, char *start, const char *end);
  // The values of an observation's section after its instrument height,
  // at out: each its own text, or where it is empty the report's. The end
  // of what was written, or nullptr when text is not such a section.
  char *writeObservationValues(
      std::string_view text,
      const std::array<std::string_view, OBSERVATION_REPORT_FIELDS.size() - 1> &reportTexts,
      char *out) const;

  textio::UnitConnection *observations_;
  textio::UnitConnection *points_;
  PlanPointList *planPoints_ = nullptr;
  // The current set-up's station id and instrument height, as CSV fields,
  // and the last code block since it began.
  std::string station_;
  std::string setUpHeight_;
  std::string codeBlock_;
  // An observation's code, kept for the row of its measured point.
  std::string measuredCode_;
  // The record's id as a CSV field, where it is not its bytes in the
  // record as they stand.
  std::string id_;
  // Room for the longest row: a record's text, with the line number, the
  // station, the id and the code block it is joined with.
  std::vector<char> row_;
  // The GSI line's number as text, kept from record to record.
  std::string_view lineNumberText(std::uint64_t line);
  std::uint64_t lineNumber_ = 0;
  std::array<char, 24> lineNumberText_{};
  std::size_t lineNumberLength_ = 0;
};

} // namespace convert
