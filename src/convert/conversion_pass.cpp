// Pass 2: every record of "scratch" read back by free-format reading, its
// four numbers scaled, and one report line written for it.
#include <array>

#include "convert/program.h"
#include "convert/report_line.h"
#include "convert/scratch_record.h"
#include "textio/free_format_reader.h"

namespace convert {

void Program::runConversionPass() {
  textio::UnitTable &units = runtime_.units();
  ProgramVariables &variables = variables_;
  textio::FreeFormatReader reader(units.recordSource(UNIT_SCRATCH));
  // The targets in the order of the record's runs.
  const std::array<double *, SCRATCH_RUN_COUNT> numbers = {
      &variables.hz, &variables.v, &variables.slopeDistance, &variables.targetHeight};
  while (!units.endOfFile(UNIT_SCRATCH)) {
    // Values the read does not supply keep what they held: the previous
    // record's scaled values, which are then scaled once more.
    reader.readCharacterAndDoubles(SCRATCH_RECORD, variables.pointId, numbers);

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
