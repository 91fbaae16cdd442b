// Pass 2: every record of "scratch" read back, checked and right-justified
// into its report line where the line is written; the empty record of a
// line that is not an observation gives none.
// Record n is GSI line n, so every stop here names the line to look at.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "convert/error_messages.h"
#include "convert/program.h"
#include "convert/program_errors.h"
#include "convert/report_line.h"
#include "convert/scratch_record.h"

namespace convert {

namespace {

// Each record of "scratch" from its first, numbered as the GSI lines are,
// taken whole into spill where the unit's view does not hold it, and given
// to onRecord(bytes, number) unless it is empty. A failed read names its
// record.
template <typename OnRecord>
void forEachScratchRecord(textio::UnitConnection &scratch, textio::ProgressMeter &progress,
                          std::span<char> spill, OnRecord onRecord) {
  progress.beginSecondPass(scratch);
  std::uint64_t record = 0;
  while (!scratch.endOfFile()) {
    progress.afterRecord();
    ++record;
    std::string_view bytes;
    try {
      bytes = scratch.takeWholeRecord(spill);
    } catch (textio::ErrorStop &stop) {
      stop.setRecordNumber(record);
      throw;
    }
    if (!bytes.empty())
      onRecord(bytes, record);
  }
}

} // namespace

void Program::stopAtRecord(textio::ErrorStop stop, std::uint64_t record) {
  stop.setRecordNumber(record);
  throw stop;
}

void Program::writeReportLine(std::string_view record, std::uint64_t number,
                              textio::UnitConnection &report) {
  // The line made where it is written; a record that is not one of an
  // observation gives none.
  if (!report.putRecordMadeIf<OBSERVATION_REPORT.lineLength()>(
          [&](char *line) { return writeReportLineOfRecord(OBSERVATION_REPORT, record, line); }))
    stopAtRecord(
        textio::ErrorStop(MALFORMED_LINE, textio::Statement::Read, std::string(SCRATCH_NAME)),
        number);
}

void Program::convertRecordsWithTables() {
  textio::UnitTable &units = runtime_.units();
  textio::UnitConnection &scratch = units.connectedUnit(UNIT_SCRATCH);
  textio::UnitConnection &report = units.connectedUnit(UNIT_REPORT);
  SurveyTableWriter tables(
      tableChoice_.observations ? &units.connectedUnit(UNIT_OBSERVATIONS) : nullptr,
      tables_.points.empty() ? nullptr : &units.connectedUnit(UNIT_POINTS), LONGEST_TABLE_RECORD);
  if (writesPlan())
    tables.keepPointsIn(&planPoints_);
  tables.writeHeaders();
  tableScratchBuffer_.resize(LONGEST_TABLE_RECORD + 1);
  // Pass 1 made the meter before its first line.
  forEachScratchRecord(scratch, *progress_, tableScratchBuffer_,
                       [&](std::string_view bytes, std::uint64_t record) {
                         std::string_view reportRecord;
                         if (!tables.writeRowsOfRecord(bytes, record, reportRecord))
                           stopAtRecord(textio::ErrorStop(MALFORMED_LINE, textio::Statement::Read,
                                                          std::string(SCRATCH_NAME)),
                                        record);
                         if (!reportRecord.empty())
                           writeReportLine(reportRecord, record, report);
                       });
}

void Program::runConversionPass() {
  if (tableChoice_.any()) {
    convertRecordsWithTables();
    endConversion();
    return;
  }
  textio::UnitTable &units = runtime_.units();
  textio::UnitConnection &scratch = units.connectedUnit(UNIT_SCRATCH);
  textio::UnitConnection &report = units.connectedUnit(UNIT_REPORT);
  // Pass 1 made the meter before its first line.
  forEachScratchRecord(scratch, *progress_, variables_.scratchBuffer,
                       [&](std::string_view bytes, std::uint64_t record) {
                         writeReportLine(bytes, record, report);
                       });
  endConversion();
}

void Program::endConversion() {
  if (stopAtEnd_)
    throw *stopAtEnd_;
  if (mixedUnitLines_.count > 0)
    runtime_.writeNotice(mixedUnitsNotice());
  if (emptyValueLines_.count > 0)
    runtime_.writeNotice(emptyValuesNotice());
  if (observations_ > 0) {
    // A batch tells the count in its line for the file.
    if (passedOver_.count() > 0 && !inBatch_)
      runtime_.writeNotice(passedOver_.notice());
    return;
  }
  // A coordinate file converted for its points, or for their plan, is no
  // failure.
  if (passedOver_.count() > 0 && pointLines_ > 0) {
    runtime_.writeNotice("no observation lines, the report is empty: " + passedOver_.kinds());
    return;
  }
  if (passedOver_.count() > 0) {
    const std::string_view gsiFile = runtime_.units().connectedUnit(UNIT_INPUT).name();
    textio::ErrorStop stop(NO_OBSERVATION_LINE, textio::Statement::Read, std::string(gsiFile));
    stop.setDetail("no observation lines: " + passedOver_.kinds());
    throw stop;
  }
  runtime_.writeNotice(NOTHING_TO_CONVERT_NOTICE);
}

std::string Program::mixedUnitsNotice() const {
  const std::uint64_t count = mixedUnitLines_.count;
  return std::to_string(count) +
         (count == 1 ? " line gives \"mixed\" as its length unit: it holds"
                     : " lines give \"mixed\" as their length unit: they hold") +
         " metres and feet" + mixedUnitLines_.namedLines();
}

std::string Program::emptyValuesNotice() const {
  const std::uint64_t count = emptyValueLines_.count;
  return std::to_string(count) + (count == 1 ? " line holds a value" : " lines hold a value") +
         " for the tables that is not a number, shown as an empty field" +
         emptyValueLines_.namedLines();
}

} // namespace convert
