// Pass 1: every GSI line read into its words and made into one record of
// "scratch" (convert/scratch_record.h): an observation's fields of the
// report, each made once into the text the report shows, or an empty
// record for a line of any other kind, which is counted. The pass
// ends at the first line that cannot be converted, and keeps the stop at it
// for pass 2, which makes it once every line before it is in the report.
#include <string>
#include <string_view>

#include "convert/gsi_line.h"
#include "convert/line_messages.h"
#include "convert/observation.h"
#include "convert/program.h"
#include "convert/scratch_record.h"

namespace convert {

void Program::keepStop(textio::ErrorNumber number, std::string detail) {
  textio::ErrorStop stop(number, textio::Statement::Read, std::string(SCRATCH_NAME));
  stop.setDetail(std::move(detail));
  stopAtEnd_ = std::move(stop);
}

namespace {

// The record of a line that gives no report line: nothing, so that record
// n stays GSI line n.
void putEmptyRecord(textio::UnitConnection &scratch) {
  scratch.beginFileWrite();
  scratch.putRecord({});
}

} // namespace

bool Program::extractLine(std::string_view bytes, std::uint64_t line,
                          textio::UnitConnection &scratch) {
  GsiLine gsiLine;
  Observation observation = readObservation(bytes, gsiLine);
  if (endOfFileMarkLine_ != 0 && gsiLine.form() != GsiLineForm::Blank) {
    keepStop(textio::ErrorNumber::NotANumber, endOfFileMarkWords(endOfFileMarkLine_));
    return false;
  }
  switch (gsiLine.form()) {
  case GsiLineForm::Malformed:
    keepStop(textio::ErrorNumber::NotANumber, lineFlawWords(gsiLine, line));
    return false;
  case GsiLineForm::EndOfFileMark:
    endOfFileMarkLine_ = line;
    [[fallthrough]];
  case GsiLineForm::Blank:
    putEmptyRecord(scratch);
    return true;
  case GsiLineForm::Words:
    break;
  }

  if (observation.kind != LineKind::Observation) {
    passedOver_.add(observation.kind, line);
    putEmptyRecord(scratch);
    return true;
  }
  if (observation.flaw == ObservationFlaw::PointIdTooLong) {
    keepStop(textio::ErrorNumber::TextTooLong, observationFlawWords(observation, line));
    return false;
  }
  ScratchRecordBytes record;
  const std::size_t length =
      writeScratchRecord(OBSERVATION_REPORT, observation, gsiLine, record.data());
  if (length == 0) {
    judgeValues(OBSERVATION_REPORT, observation, gsiLine);
    keepStop(textio::ErrorNumber::NotANumber, observationFlawWords(observation, line));
    return false;
  }
  ++observations_;
  scratch.beginFileWrite();
  scratch.putRecord(std::string_view(record.data(), length));
  return true;
}

void Program::runExtractionPass() {
  openFilesForExtraction();
  textio::UnitTable &units = runtime_.units();
  textio::UnitConnection &input = units.connectedUnit(UNIT_INPUT);
  textio::UnitConnection &scratch = units.connectedUnit(UNIT_SCRATCH);
  std::uint64_t line = 0;
  while (!input.endOfFile()) {
    const std::string_view bytes = input.takeWholeRecord(variables_.lineBuffer);
    if (!extractLine(bytes, ++line, scratch))
      break;
  }
  units.rewindUnit(UNIT_SCRATCH);
}

} // namespace convert
