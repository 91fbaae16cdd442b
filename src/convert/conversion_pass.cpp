// Pass 2: every record of "scratch" read back by free-format reading, its
// four numbers scaled, and one report line written for it. Pass 1 has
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

void Program::runConversionPass() {
  textio::UnitTable &units = runtime_.units();
  ProgramVariables &variables = variables_;
  textio::FreeFormatReader reader(units.recordSource(UNIT_SCRATCH));
  // The targets in the order of the record's runs.
  const std::array<double *, SCRATCH_RUN_COUNT> numbers = {
      &variables.hz, &variables.v, &variables.slopeDistance, &variables.targetHeight};
  std::uint64_t record = 0;
  while (!units.endOfFile(UNIT_SCRATCH)) {
    ++record;
    if (record == firstLineWithNonNumberField_)
      stopAtRecord(textio::ErrorStop(textio::ErrorNumber::NotANumber, textio::Statement::Read,
                                     std::string(SCRATCH_NAME)),
                   record);
    // A record whose number field is blank has no value there; the read
    // then takes the next record's point id for it and stops.
    try {
      reader.readCharacterAndDoubles(SCRATCH_RECORD, variables.pointId, numbers);
    } catch (const textio::ErrorStop &stop) {
      stopAtRecord(stop, record);
    }

    variables.hz /= ANGLE_DIVISOR;
    variables.v /= ANGLE_DIVISOR;
    variables.slopeDistance /= LENGTH_DIVISOR;
    variables.targetHeight /= LENGTH_DIVISOR;

    ReportLine line = formatReportLine(
        std::string_view(variables.pointId.data(), variables.pointId.size()), variables.hz,
        variables.v, variables.slopeDistance, variables.targetHeight);
    units.beginFileWrite(UNIT_REPORT);
    units.putRecord(UNIT_REPORT, std::string_view(line.data(), line.size()));
  }
}

} // namespace convert
