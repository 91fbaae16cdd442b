// The plan written once the conversion is done: the points the points table
// lists, drawn with the GSI file's name and today's date in the title
// block, or a notice of why there is no plan.
#include <string>
#include <vector>

#include "convert/program.h"
#include "convert/survey_plan.h"

namespace convert {

void Program::writePlan() {
  if (!writesPlan())
    return;
  textio::UnitTable &units = runtime_.units();
  const std::vector<plan::PlanPoint> points = planPoints_.points();
  const textio::LocalDate today = runtime_.platform().localDate();
  const std::string gsiFile(units.connectedUnit(UNIT_INPUT).name());
  const plan::PlanOutcome outcome =
      plan::drawPlan(points, {gsiFile, {today.year, today.month, today.day}});
  if (!outcome.svg.empty()) {
    // Each line of the picture a record, ending as the tables' rows end.
    textio::UnitConnection &planUnit = units.connectedUnit(UNIT_PLAN);
    planUnit.beginFileWrite();
    const std::string_view svg = outcome.svg;
    std::size_t start = 0;
    while (start < svg.size()) {
      std::size_t end = svg.find('\n', start);
      if (end == std::string_view::npos)
        end = svg.size();
      planUnit.putRecord(svg.substr(start, end - start));
      start = end + 1;
    }
    return;
  }
  // The plan's file stays empty, as it was made at the start of the run.
  runtime_.writeNotice("no plan: " + outcome.refusal);
}

} // namespace convert
