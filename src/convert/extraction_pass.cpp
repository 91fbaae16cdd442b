// Pass 1: every GSI line read into its words and made into one record of
// "scratch" (convert/scratch_record.h): an observation's fields of the
// report, each made once into the text the report shows, or an empty
// record for a line of any other kind, which is counted. The pass
// ends at the first line that cannot be converted, and keeps the stop at it
// for pass 2, which makes it once every line before it is in the report.
// A UTF-8 byte-order mark before the first line is no part of it; an
// end-of-file mark ends the file's lines where it stands.
#include <string>
#include <string_view>

#include "convert/gsi_line.h"
#include "convert/line_meaning.h"
#include "convert/line_messages.h"
#include "convert/program.h"
#include "convert/program_errors.h"
#include "convert/scratch_record.h"
#include "convert/unusual_line.h"

namespace convert {

// A fault of the GSI file is reported as a read of the GSI file, which is
// where it stands, though pass 2 makes the stop.
void Program::keepStop(textio::ErrorNumber number, std::string detail) {
  const std::string_view gsiFile = runtime_.units().connectedUnit(UNIT_INPUT).name();
  textio::ErrorStop stop(number, textio::Statement::Read, std::string(gsiFile));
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

// What may follow an end-of-file mark: blanks and further marks.
bool isEndOfFilePadding(std::string_view bytes) {
  constexpr char PADDING[] = {' ', END_OF_FILE_MARK};
  return bytes.find_first_not_of(std::string_view(PADDING, sizeof PADDING)) ==
         std::string_view::npos;
}

} // namespace

bool Program::extractLine(std::string_view bytes, std::uint64_t line,
                          textio::UnitConnection &scratch) {
  // A line too long to be held whole is malformed, whatever it holds.
  if (bytes.size() <= LONGEST_GSI_LINE) {
    if (endOfFileMarkLine_ != 0) {
      if (!isEndOfFilePadding(bytes)) {
        keepStop(MALFORMED_LINE, afterEndOfFileMarkWords(line, endOfFileMarkLine_));
        return false;
      }
      putEmptyRecord(scratch);
      return true;
    }
    const std::size_t mark = bytes.find(END_OF_FILE_MARK);
    if (mark != std::string_view::npos) {
      if (!isEndOfFilePadding(bytes.substr(mark + 1))) {
        keepStop(MALFORMED_LINE, afterEndOfFileMarkWords(line, line, mark + 1));
        return false;
      }
      endOfFileMarkLine_ = line;
      bytes = bytes.substr(0, mark);
    }
  }

  GsiLine gsiLine;
  LineMeaning observation = readLineMeaning(bytes, gsiLine);
  switch (gsiLine.form()) {
  case GsiLineForm::Malformed:
    return extractUnusualLine(bytes, gsiLine, line, scratch);
  case GsiLineForm::Blank:
    putEmptyRecord(scratch);
    return true;
  case GsiLineForm::Words:
    break;
  }

  if (observation.kind != LineKind::Observation) {
    passedOver_.add(observation.kind, line);
    if (tableChoice_.any())
      return putTableRecord({}, observation.kind, gsiLine, observation, line, scratch);
    putEmptyRecord(scratch);
    return true;
  }
  if (observation.flaw == ObservationFlaw::PointIdTooLong) {
    keepStop(POINT_ID_TOO_LONG, observationFlawWords(observation, line));
    return false;
  }
  ScratchRecordBytes record;
  const std::size_t length =
      writeScratchRecord(OBSERVATION_REPORT, observation, gsiLine, record.data());
  if (length == 0) {
    judgeValues(OBSERVATION_REPORT, observation, gsiLine);
    keepStop(MALFORMED_LINE, observationFlawWords(observation, line));
    return false;
  }
  ++observations_;
  if (tableChoice_.any())
    return putTableRecord(std::string_view(record.data(), length), LineKind::Observation, gsiLine,
                          observation, line, scratch);
  scratch.beginFileWrite();
  scratch.putRecord(std::string_view(record.data(), length));
  return true;
}

bool Program::putTableRecord(std::string_view reportRecord, LineKind kind, const GsiLine &gsiLine,
                             const LineMeaning &observation, std::uint64_t line,
                             textio::UnitConnection &scratch) {
  tableRecord_.assign(reportRecord);
  TableLineFacts facts;
  appendRowSections(tableChoice_, kind, gsiLine, observation.places, tableRecord_, facts);
  countTableLine(facts, line);
  scratch.beginFileWrite();
  scratch.putRecord(tableRecord_);
  return true;
}

void Program::countTableLine(const TableLineFacts &facts, std::uint64_t line) {
  if (facts.mixedLengthUnits)
    mixedUnitLines_.add(line);
  if (facts.valueNotANumber)
    emptyValueLines_.add(line);
  if (facts.pointRow)
    ++pointLines_;
}

bool Program::extractUnusualLine(std::string_view bytes, const GsiLine &gsiLine, std::uint64_t line,
                                 textio::UnitConnection &scratch) {
  // A line too long to be held whole is judged by no part of it.
  std::optional<LineKind> kind;
  if (gsiLine.flaw() != GsiLineFlaw::TooLong && splitWordTokens(bytes, variables_.tokens))
    kind = kindOfUnusualLine(variables_.tokens);
  if (!kind) {
    keepStop(MALFORMED_LINE, lineFlawWords(gsiLine, line));
    return false;
  }
  passedOver_.add(*kind, line, true);
  if (!tableChoice_.any()) {
    putEmptyRecord(scratch);
    return true;
  }
  tableRecord_.clear();
  TableLineFacts facts;
  const bool gsi16 = !bytes.empty() && bytes[0] == '*';
  appendTokenSections(tableChoice_, *kind, variables_.tokens, gsi16, tableRecord_, facts);
  countTableLine(facts, line);
  scratch.beginFileWrite();
  scratch.putRecord(tableRecord_);
  return true;
}

void Program::runExtractionPass() {
  openFilesForExtraction();
  textio::UnitTable &units = runtime_.units();
  textio::UnitConnection &input = units.connectedUnit(UNIT_INPUT);
  textio::UnitConnection &scratch = units.connectedUnit(UNIT_SCRATCH);
  // How far the reading is, on standard error, where the report does not
  // show on the same screen.
  textio::ProgressMeter &progress = progress_.emplace(runtime_, input);
  progress.quietWhileWriting(units.connectedUnit(UNIT_REPORT));
  // The tables are written where the line would stand as the report is.
  if (tableChoice_.observations)
    progress.quietWhileWriting(units.connectedUnit(UNIT_OBSERVATIONS));
  if (!tables_.points.empty())
    progress.quietWhileWriting(units.connectedUnit(UNIT_POINTS));
  if (writesPlan())
    progress.quietWhileWriting(units.connectedUnit(UNIT_PLAN));
  std::uint64_t line = 0;
  while (!input.endOfFile()) {
    std::string_view bytes = input.takeWholeRecord(variables_.lineBuffer);
    if (line == 0 && bytes.starts_with(UTF8_BYTE_ORDER_MARK))
      bytes.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
    if (!extractLine(bytes, ++line, scratch))
      break;
    progress.afterRecord();
  }
  units.rewindUnit(UNIT_SCRATCH);
}

} // namespace convert
