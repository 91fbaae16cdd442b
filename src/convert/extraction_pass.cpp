// Pass 1: every GSI line becomes one record of "scratch" (convert/scratch_record.h).
// Every line is copied as it stands; the pass only notes the first line whose
// number fields break the rule of convert/number_field.h, at which pass 2
// then stops.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/error_messages.h"
#include "convert/number_field.h"
#include "convert/program.h"
#include "convert/scratch_record.h"
#include "textio/numeric/byte_words.h"

namespace convert {
namespace {

// Columns of the GSI-8 measurement block, counted from 1.
constexpr std::size_t POINT_ID_COLUMN = 8;
constexpr std::size_t HZ_COLUMN = 24;
constexpr std::size_t V_COLUMN = 40;
constexpr std::size_t DISTANCE_COLUMN = 56;
constexpr std::size_t HEIGHT_COLUMN = 92;

// Copies of a length known here, which the compiler makes a few moves.
template <std::size_t Length>
void copyColumns(const CharacterValue<112> &line, std::size_t column,
                 CharacterValue<Length> &field) {
  std::memcpy(field.data(), line.data() + column - 1, Length);
}

template <std::size_t Length> char *appendField(char *next, const CharacterValue<Length> &field) {
  std::memcpy(next, field.data(), Length);
  return next + Length;
}

// Whether the bytes of an id, one word, hold an apostrophe: the bytes equal
// to it become zero in the exclusive or.
bool holdsApostrophe(const decltype(ProgramVariables::pointId) &id) {
  static_assert(sizeof id == textio::WORD_BYTES);
  return textio::zeroBytes(textio::loadWord(id.data()) ^ (textio::EACH_BYTE * '\'')) != 0;
}

// The id with every apostrophe doubled, as any delimited value is written.
char *appendDoubledApostrophes(char *next, const decltype(ProgramVariables::pointId) &id) {
  for (const char byte : id) {
    *next++ = byte;
    if (byte == '\'')
      *next++ = byte;
  }
  return next;
}

// The record with the apostrophes around the point id, so that pass 2 reads
// it whole, blanks and all, and a blank before each number field. An
// apostrophe inside the id is written twice, as in any delimited value, so
// that pass 2 gives it back instead of ending the id there; only then is
// the record longer than SCRATCH_RECORD.LENGTH. Returns its length.
template <bool DoubleApostrophes>
std::size_t buildScratchRecord(const ProgramVariables &variables, char *record) {
  char *next = record;
  *next++ = '\'';
  next = DoubleApostrophes ? appendDoubledApostrophes(next, variables.pointId)
                           : appendField(next, variables.pointId);
  *next++ = '\'';
  *next++ = ' ';
  next = appendField(next, variables.hzText);
  *next++ = ' ';
  next = appendField(next, variables.vText);
  *next++ = ' ';
  next = appendField(next, variables.distText);
  *next++ = ' ';
  next = appendField(next, variables.heightText);
  return static_cast<std::size_t>(next - record);
}
// Where buildScratchRecord puts each number field when no apostrophe is
// doubled, and where the record ends: the layout's places.
constexpr std::size_t BUILT_HZ_START = 1 + sizeof(ProgramVariables::pointId) + 2;
constexpr std::size_t BUILT_V_START = BUILT_HZ_START + sizeof(ProgramVariables::hzText) + 1;
constexpr std::size_t BUILT_DISTANCE_START = BUILT_V_START + sizeof(ProgramVariables::vText) + 1;
constexpr std::size_t BUILT_HEIGHT_START =
    BUILT_DISTANCE_START + sizeof(ProgramVariables::distText) + 1;
static_assert(std::array{BUILT_HZ_START, BUILT_V_START, BUILT_DISTANCE_START, BUILT_HEIGHT_START} ==
              ScratchRecord::RUN_STARTS);
static_assert(BUILT_HEIGHT_START + sizeof(ProgramVariables::heightText) == ScratchRecord::LENGTH);

template <std::size_t Length> std::string_view text(const CharacterValue<Length> &value) {
  return std::string_view(value.data(), Length);
}

// The format "(a112)": the first 112 data bytes of the record, padded with
// blanks; the rest of the record, however long, is skipped.
void readMeasurementBlock(textio::UnitTable &units, CharacterValue<112> &lineBuffer) {
  units.beginFileRead(UNIT_INPUT);
  const std::size_t stored = units.takeRecord(UNIT_INPUT, lineBuffer);
  if (stored < lineBuffer.size())
    std::fill(lineBuffer.begin() + static_cast<std::ptrdiff_t>(stored), lineBuffer.end(), ' ');
}

} // namespace

// Two runs in one folder share "scratch": one emptying and writing it
// between the other's passes would give that one a report of the wrong
// survey. Each run holds it from its open to its end; a second run waits.
void Program::holdScratchForThisRun() {
  textio::UnitTable &units = runtime_.units();
  textio::LockOutcome outcome = units.lockUnit(UNIT_SCRATCH, false);
  if (outcome == textio::LockOutcome::HeldByAnother) {
    runtime_.writeNotice(SCRATCH_WAIT_NOTICE);
    outcome = units.lockUnit(UNIT_SCRATCH, true);
  }
  if (outcome == textio::LockOutcome::Unsupported)
    runtime_.writeNotice(SCRATCH_UNGUARDED_NOTICE);
}

[[gnu::always_inline]] inline void Program::checkNumberFields(std::uint64_t line) {
  if (firstLineWithNonNumberField_ != 0)
    return;
  const ProgramVariables &variables = variables_;
  if (areNumberFields(variables.hzText, variables.vText, variables.distText, variables.heightText))
    return;
  firstLineWithNonNumberField_ = line;
}

void Program::runExtractionPass() {
  textio::UnitTable &units = runtime_.units();
  ProgramVariables &variables = variables_;
  units.openUnit(UNIT_INPUT, text(variables.inputName), textio::UnitAction::Read,
                 textio::Existence::MustExist);
  units.openUnit(UNIT_SCRATCH, SCRATCH_NAME, textio::UnitAction::ReadWrite);
  holdScratchForThisRun();
  units.openUnit(UNIT_REPORT, text(variables.outputName), textio::UnitAction::Write);
  // Records of an earlier run must never be converted again as this one's,
  // also when this GSI file has no line; and a run that fails from here on
  // must not leave an earlier report looking like this run's.
  units.truncateUnit(UNIT_SCRATCH);
  units.truncateUnit(UNIT_REPORT);

  // Room for a point id that is all apostrophes, each written twice.
  std::array<char, ScratchRecord::LENGTH + ScratchRecord::TEXT_LENGTH> record;
  std::uint64_t line = 0;
  while (!units.endOfFile(UNIT_INPUT)) {
    readMeasurementBlock(units, variables.lineBuffer);
    ++line;
    copyColumns(variables.lineBuffer, POINT_ID_COLUMN, variables.pointId);
    copyColumns(variables.lineBuffer, HZ_COLUMN, variables.hzText);
    copyColumns(variables.lineBuffer, V_COLUMN, variables.vText);
    copyColumns(variables.lineBuffer, DISTANCE_COLUMN, variables.distText);
    copyColumns(variables.lineBuffer, HEIGHT_COLUMN, variables.heightText);
    checkNumberFields(line);

    units.beginFileWrite(UNIT_SCRATCH);
    if (holdsApostrophe(variables.pointId)) [[unlikely]] {
      const std::size_t length = buildScratchRecord<true>(variables, record.data());
      units.putRecord(UNIT_SCRATCH, std::string_view(record.data(), length));
      continue;
    }
    // Of a length known here, the usual record is built and copied in a few moves.
    buildScratchRecord<false>(variables, record.data());
    units.putRecord(UNIT_SCRATCH, std::string_view(record.data(), ScratchRecord::LENGTH));
  }
  units.rewindUnit(UNIT_SCRATCH);
}

} // namespace convert
