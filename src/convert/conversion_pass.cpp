// Pass 2: every record of "scratch" read back, checked and right-justified
// into its report line where the line is written; the empty record of a
// line that is not an observation gives none.
// Record n is GSI line n, so every stop here names the line to look at.
#include <string>

#include "convert/error_messages.h"
#include "convert/program.h"
#include "convert/report_line.h"
#include "convert/scratch_record.h"

namespace convert {

void Program::stopAtRecord(textio::ErrorStop stop, std::uint64_t record) {
  stop.setRecordNumber(record);
  throw stop;
}

void Program::runConversionPass() {
  textio::UnitTable &units = runtime_.units();
  textio::UnitConnection &scratch = units.connectedUnit(UNIT_SCRATCH);
  textio::UnitConnection &report = units.connectedUnit(UNIT_REPORT);
  std::uint64_t record = 0;
  while (!scratch.endOfFile()) {
    ++record;
    std::string_view bytes;
    try {
      bytes = scratch.takeWholeRecord(variables_.scratchBuffer);
    } catch (const textio::ErrorStop &stop) {
      stopAtRecord(stop, record);
    }
    if (bytes.empty())
      continue;
    // The line made where it is written; a record that is not one of an
    // observation gives none.
    if (!report.putRecordMadeIf<OBSERVATION_REPORT.lineLength()>(
            [&](char *line) { return writeReportLineOfRecord(OBSERVATION_REPORT, bytes, line); }))
      stopAtRecord(textio::ErrorStop(textio::ErrorNumber::NotANumber, textio::Statement::Read,
                                     std::string(SCRATCH_NAME)),
                   record);
  }
  endConversion();
}

void Program::endConversion() {
  if (stopAtEnd_)
    throw *stopAtEnd_;
  if (observations_ > 0) {
    if (passedOver_.count() > 0)
      runtime_.writeNotice(passedOver_.notice());
    return;
  }
  if (passedOver_.count() > 0) {
    textio::ErrorStop stop(textio::ErrorNumber::NoUsableRecord, textio::Statement::Read,
                           std::string(SCRATCH_NAME));
    stop.setDetail("no observation lines: " + passedOver_.kinds());
    throw stop;
  }
  runtime_.writeNotice(NOTHING_TO_CONVERT_NOTICE);
}

} // namespace convert
