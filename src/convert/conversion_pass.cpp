// Pass 2: every record of "scratch" read back by free-format reading, its
// four numbers scaled, and one report line written for it, mostly from the
// record's own digits. Pass 1 has
// checked the number fields, so the read sees digits or blanks only; it
// stops at the first record whose fields break the rule.
#include <array>
#include <cstdint>
#include <string>

#include "convert/program.h"
#include "convert/report_line.h"
#include "convert/scratch_record.h"
#include "textio/free_format_reader.h"

namespace convert {

// Record n of scratch was GSI line n: the report of a failure at a record
// says which line to look at.
void Program::stopAtRecord(textio::ErrorStop stop, std::uint64_t record) {
  stop.setRecordNumber(record);
  throw stop;
}

// What writeReportLineOfQuotientDigits takes: each record's numbers are
// divided by the power of ten of their places in the report.
static_assert(ANGLE_DIVISOR == 100000.0 && REPORT_ANGLE_DECIMALS == 5);
static_assert(LENGTH_DIVISOR == 1000.0 && REPORT_LENGTH_DECIMALS == 3);
static_assert(SCRATCH_RUN_COUNT == 4);

void Program::runConversionPass() {
  textio::UnitTable &units = runtime_.units();
  textio::UnitConnection &scratch = units.connectedUnit(UNIT_SCRATCH);
  textio::UnitConnection &report = units.connectedUnit(UNIT_REPORT);
  ProgramVariables &variables = variables_;
  textio::FreeFormatReader reader(scratch);
  // The targets in the order of the record's runs.
  const std::array<double *, SCRATCH_RUN_COUNT> numbers = {
      &variables.hz, &variables.v, &variables.slopeDistance, &variables.targetHeight};
  std::array<std::uint64_t, SCRATCH_RUN_COUNT> digits;
  std::uint64_t record = 0;
  while (!scratch.endOfFile()) {
    ++record;
    if (record == firstLineWithNonNumberField_)
      stopAtRecord(textio::ErrorStop(textio::ErrorNumber::NotANumber, textio::Statement::Read,
                                     std::string(SCRATCH_NAME)),
                   record);
    // A record whose number field is blank has no value there; the read
    // then takes the next record's point id for it and stops.
    bool digitsKnown = false;
    try {
      digitsKnown =
          reader.readCharacterAndRunDigits(SCRATCH_RECORD, variables.pointId, numbers, digits);
    } catch (const textio::ErrorStop &stop) {
      stopAtRecord(stop, record);
    }

    const std::string_view pointId(variables.pointId.data(), variables.pointId.size());
    // A record read whole gives its digits and no numbers: they make the
    // fields of the quotients, which are then never needed, so the four
    // number variables keep what they held; the line is made where it is
    // written.
    if (digitsKnown) {
      report.putRecordMadeBy<REPORT_LINE_LENGTH>(
          [&](char *line) { writeReportLineOfQuotientDigits(pointId, digits, line); });
      continue;
    }
    variables.hz /= ANGLE_DIVISOR;
    variables.v /= ANGLE_DIVISOR;
    variables.slopeDistance /= LENGTH_DIVISOR;
    variables.targetHeight /= LENGTH_DIVISOR;
    const ReportLine line = formatReportLine(pointId, variables.hz, variables.v,
                                             variables.slopeDistance, variables.targetHeight);
    report.beginFileWrite();
    report.putRecord(std::string_view(line.data(), line.size()));
  }
}

} // namespace convert
