// The files of the run: the GSI file, "scratch" and the report opened in
// this order, "scratch" held against other runs in the same folder, and the
// two written files emptied before anything is converted.
#include <string_view>

#include "convert/error_messages.h"
#include "convert/program.h"
#include "convert/scratch_record.h"

namespace convert {
namespace {

template <std::size_t Length> std::string_view text(const CharacterValue<Length> &value) {
  return std::string_view(value.data(), Length);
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

void Program::openFilesForExtraction() {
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
}

} // namespace convert
