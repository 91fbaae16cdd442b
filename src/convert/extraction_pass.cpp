// Pass 1: every GSI line becomes one record of "scratch" (convert/scratch_record.h).
// Every line is copied as it stands; the pass only notes the first line whose
// number fields break the rule of convert/number_field.h, at which pass 2
// then stops.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/number_field.h"
#include "convert/program.h"
#include "convert/scratch_record.h"
#include "textio/numeric/byte_words.h"

namespace convert {

// Where a line's five fields are: in the program's variables, or in the
// line's own bytes. Each has the length of its variable.
struct LineFields {
  const char *pointId;
  const char *hz;
  const char *v;
  const char *distance;
  const char *height;
};

namespace {

// Columns of the GSI-8 measurement block, counted from 1.
constexpr std::size_t POINT_ID_COLUMN = 8;
constexpr std::size_t HZ_COLUMN = 24;
constexpr std::size_t V_COLUMN = 40;
constexpr std::size_t DISTANCE_COLUMN = 56;
constexpr std::size_t HEIGHT_COLUMN = 92;

constexpr std::size_t POINT_ID_LENGTH = sizeof(ProgramVariables::pointId);
constexpr std::size_t HZ_LENGTH = sizeof(ProgramVariables::hzText);
constexpr std::size_t V_LENGTH = sizeof(ProgramVariables::vText);
constexpr std::size_t DISTANCE_LENGTH = sizeof(ProgramVariables::distText);
constexpr std::size_t HEIGHT_LENGTH = sizeof(ProgramVariables::heightText);

LineFields fieldsOf(const ProgramVariables &variables) {
  return {variables.pointId.data(), variables.hzText.data(), variables.vText.data(),
          variables.distText.data(), variables.heightText.data()};
}
// The fields at their columns of a line.
LineFields fieldsOfLine(const char *line) {
  return {line + POINT_ID_COLUMN - 1, line + HZ_COLUMN - 1, line + V_COLUMN - 1,
          line + DISTANCE_COLUMN - 1, line + HEIGHT_COLUMN - 1};
}
// The bytes of a line that hold all five fields.
constexpr std::size_t FIELDS_END = HEIGHT_COLUMN - 1 + HEIGHT_LENGTH;
static_assert(FIELDS_END <= sizeof(ProgramVariables::lineBuffer));

// Copies of a length known here, which the compiler makes a few moves.
template <std::size_t Length>
void copyColumns(const CharacterValue<112> &line, std::size_t column,
                 CharacterValue<Length> &field) {
  std::memcpy(field.data(), line.data() + column - 1, Length);
}

template <std::size_t Length> char *appendField(char *next, const char *field) {
  std::memcpy(next, field, Length);
  return next + Length;
}

// Whether the bytes of an id, one word, hold an apostrophe: the bytes equal
// to it become zero in the exclusive or.
bool holdsApostrophe(const char *id) {
  static_assert(POINT_ID_LENGTH == textio::WORD_BYTES);
  return textio::zeroBytes(textio::loadWord(id) ^ (textio::EACH_BYTE * '\'')) != 0;
}

// The id with every apostrophe doubled, as any delimited value is written.
char *appendDoubledApostrophes(char *next, const char *id) {
  for (std::size_t at = 0; at < POINT_ID_LENGTH; ++at) {
    *next++ = id[at];
    if (id[at] == '\'')
      *next++ = id[at];
  }
  return next;
}

// The record with the apostrophes around the point id, so that pass 2 reads
// it whole, blanks and all, and a blank before each number field. An
// apostrophe inside the id is written twice, as in any delimited value, so
// that pass 2 gives it back instead of ending the id there; only then is
// the record longer than SCRATCH_RECORD.LENGTH. Returns its length.
template <bool DoubleApostrophes>
std::size_t buildScratchRecord(const LineFields &fields, char *record) {
  char *next = record;
  *next++ = '\'';
  next = DoubleApostrophes ? appendDoubledApostrophes(next, fields.pointId)
                           : appendField<POINT_ID_LENGTH>(next, fields.pointId);
  *next++ = '\'';
  *next++ = ' ';
  next = appendField<HZ_LENGTH>(next, fields.hz);
  *next++ = ' ';
  next = appendField<V_LENGTH>(next, fields.v);
  *next++ = ' ';
  next = appendField<DISTANCE_LENGTH>(next, fields.distance);
  *next++ = ' ';
  next = appendField<HEIGHT_LENGTH>(next, fields.height);
  return static_cast<std::size_t>(next - record);
}
// Where buildScratchRecord puts each number field when no apostrophe is
// doubled, and where the record ends: the layout's places.
constexpr std::size_t BUILT_HZ_START = 1 + POINT_ID_LENGTH + 2;
constexpr std::size_t BUILT_V_START = BUILT_HZ_START + HZ_LENGTH + 1;
constexpr std::size_t BUILT_DISTANCE_START = BUILT_V_START + V_LENGTH + 1;
constexpr std::size_t BUILT_HEIGHT_START = BUILT_DISTANCE_START + DISTANCE_LENGTH + 1;
static_assert(std::array{BUILT_HZ_START, BUILT_V_START, BUILT_DISTANCE_START, BUILT_HEIGHT_START} ==
              ScratchRecord::RUN_STARTS);
static_assert(BUILT_HEIGHT_START + HEIGHT_LENGTH == ScratchRecord::LENGTH);

// The format "(a112)": the first 112 data bytes of the record, padded with
// blanks; the rest of the record, however long, is skipped.
void readMeasurementBlock(textio::UnitTable &units, CharacterValue<112> &lineBuffer) {
  units.beginFileRead(UNIT_INPUT);
  const std::size_t stored = units.takeRecord(UNIT_INPUT, lineBuffer);
  if (stored < lineBuffer.size())
    std::fill(lineBuffer.begin() + static_cast<std::ptrdiff_t>(stored), lineBuffer.end(), ' ');
}

} // namespace

[[gnu::always_inline]] inline void Program::checkNumberFields(std::uint64_t line,
                                                              const LineFields &fields) {
  if (firstLineWithNonNumberField_ != 0)
    return;
  if (areNumberFields(std::string_view(fields.hz, HZ_LENGTH), std::string_view(fields.v, V_LENGTH),
                      std::string_view(fields.distance, DISTANCE_LENGTH),
                      std::string_view(fields.height, HEIGHT_LENGTH)))
    return;
  firstLineWithNonNumberField_ = line;
}

// One GSI line through the variables: read into the line buffer, its
// fields copied, its record built from them.
void Program::extractLineGeneral(std::uint64_t line) {
  textio::UnitTable &units = runtime_.units();
  ProgramVariables &variables = variables_;
  readMeasurementBlock(units, variables.lineBuffer);
  copyColumns(variables.lineBuffer, POINT_ID_COLUMN, variables.pointId);
  copyColumns(variables.lineBuffer, HZ_COLUMN, variables.hzText);
  copyColumns(variables.lineBuffer, V_COLUMN, variables.vText);
  copyColumns(variables.lineBuffer, DISTANCE_COLUMN, variables.distText);
  copyColumns(variables.lineBuffer, HEIGHT_COLUMN, variables.heightText);
  const LineFields fields = fieldsOf(variables);
  checkNumberFields(line, fields);

  units.beginFileWrite(UNIT_SCRATCH);
  // Room for a point id that is all apostrophes, each written twice.
  std::array<char, ScratchRecord::LENGTH + ScratchRecord::TEXT_LENGTH> record;
  if (holdsApostrophe(fields.pointId)) [[unlikely]] {
    const std::size_t length = buildScratchRecord<true>(fields, record.data());
    units.putRecord(UNIT_SCRATCH, std::string_view(record.data(), length));
    return;
  }
  // Of a length known here, the usual record is built and copied in a few moves.
  buildScratchRecord<false>(fields, record.data());
  units.putRecord(UNIT_SCRATCH, std::string_view(record.data(), ScratchRecord::LENGTH));
}

// One GSI line made into its scratch record from the input's view of it,
// in the room left in scratch's buffer where it fits.
//   Takes: a line whose end is in the view, with all five fields in its
//   bytes, and an id without an apostrophe.
//   Declines: anything else, with nothing done.
//   Equivalent to: extractLineGeneral, whose read copies the same bytes,
//   padding only beyond the fields, and whose record is the one built here
//   from them. Its read skips the line before the record is put, and here
//   the line is skipped after: the same, since skipping a line whose end is
//   in the view makes no platform call. The variables are not copied to:
//   nothing reads them after the pass.
[[gnu::always_inline]] inline bool Program::extractLineInView(textio::UnitConnection &input,
                                                              textio::UnitConnection &scratch,
                                                              std::uint64_t line) {
  input.beginFileRead();
  const std::string_view bytes = input.recordBytes();
  if (!input.recordEndsHere() || bytes.size() < FIELDS_END)
    return false;
  const LineFields fields = fieldsOfLine(bytes.data());
  if (holdsApostrophe(fields.pointId))
    return false;
  checkNumberFields(line, fields);
  scratch.putRecordMadeBy<ScratchRecord::LENGTH>(
      [&](char *record) { buildScratchRecord<false>(fields, record); });
  input.skipRestOfRecord();
  return true;
}

void Program::runExtractionPass() {
  openFilesForExtraction();
  textio::UnitTable &units = runtime_.units();
  textio::UnitConnection &input = units.connectedUnit(UNIT_INPUT);
  textio::UnitConnection &scratch = units.connectedUnit(UNIT_SCRATCH);
  std::uint64_t line = 0;
  while (!input.endOfFile()) {
    ++line;
    if (!extractLineInView(input, scratch, line))
      extractLineGeneral(line);
  }
  units.rewindUnit(UNIT_SCRATCH);
}

void Program::runExtractionPassGeneral() {
  openFilesForExtraction();
  textio::UnitTable &units = runtime_.units();
  std::uint64_t line = 0;
  while (!units.endOfFile(UNIT_INPUT))
    extractLineGeneral(++line);
  units.rewindUnit(UNIT_SCRATCH);
}

} // namespace convert
