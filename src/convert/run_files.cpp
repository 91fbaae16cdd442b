// The files of the run: the names checked before anything is written, the
// GSI file, "scratch" and the report opened in this order, "scratch" held
// against other runs in the same folder once all three are open, and the two
// written files emptied before anything is converted.
#include <string>
#include <string_view>

#include "convert/error_messages.h"
#include "convert/own_output.h"
#include "convert/program.h"
#include "convert/report_line.h"
#include "convert/scratch_record.h"
#include "convert/survey_file.h"
#include "textio/unit_names.h"

namespace convert {
namespace {

template <std::size_t Length> std::string_view text(const CharacterValue<Length> &value) {
  return std::string_view(value.data(), Length);
}

// The arguments that the GSI file's and the report's names are when both
// answers are blank.
constexpr std::size_t GSI_ARGUMENT = 1;
constexpr std::size_t REPORT_ARGUMENT = 2;

constexpr std::string_view NOT_OWN_OUTPUT =
    "this file is neither empty nor a report, table or plan of this program, and a batch "
    "never replaces it - move it away, or convert this GSI file on its own";

// A name in a variable as an answer would leave it, NUL padded; one that
// does not fit is refused as the open refuses a name too long.
void nameIn(CharacterValue<FILE_NAME_VARIABLE_LENGTH> &variable, std::string_view name) {
  if (name.size() > variable.size())
    textio::errorStop(textio::ErrorNumber::InvalidName, textio::Statement::Open, name);
  variable.fill('\0');
  std::copy(name.begin(), name.end(), variable.begin());
}

} // namespace

void Program::checkNamesBeforeTheBanner() {
  textio::UnitTable &units = runtime_.units();
  textio::Platform &platform = runtime_.platform();
  // A refused name must not find the banner and the questions already in
  // the user's file.
  // The first argument is the GSI file's name whenever the names are given
  // as arguments (the answers blank or absent): as a file to be read, it
  // gets no error report written into it either.
  for (std::size_t index = 1; index < platform.argumentCount(); ++index)
    units.checkNotStandardStreamFile(platform.argument(index), index == GSI_ARGUMENT
                                                                   ? textio::UnitAction::Read
                                                                   : textio::UnitAction::ReadWrite);
  for (const std::string *table : {&tables_.observations, &tables_.points, &tables_.plan}) {
    if (table->empty())
      continue;
    units.checkNotStandardStreamFile(*table, textio::UnitAction::Write);
    // A table on standard output gets nothing but its rows there.
    if (units.namesStandardOutput(*table))
      platform.sendStandardOutputToError();
  }
  // A report that is standard output (gsi2csv in.gsi /dev/stdout | gzip)
  // gets nothing but its own lines there: the dialogue goes where the error
  // reports go. A terminal shows both as before, and has no identity here.
  if (platform.argumentCount() > REPORT_ARGUMENT &&
      units.namesStandardOutput(platform.argument(REPORT_ARGUMENT)))
    platform.sendStandardOutputToError();
}

// The answer, or else the argument that a blank answer will take: each blank
// name takes the next argument, the GSI file's first. Nothing when the name
// is still to be asked for.
std::optional<std::string> Program::reportNameBeforeTheOpens() {
  const std::string answer = textio::prepareFileName(text(variables_.outputName));
  if (!answer.empty())
    return answer;
  textio::Platform &platform = runtime_.platform();
  const bool inputFromArgument = textio::prepareFileName(text(variables_.inputName)).empty();
  const std::size_t index = inputFromArgument ? 2 : 1;
  if (index >= platform.argumentCount())
    return std::nullopt;
  return platform.argument(index);
}

// Two runs in one folder share "scratch": one emptying and writing it
// between the other's passes would give that one a report of the wrong
// survey. Each run holds it from the moment its three files are open, before
// it changes any of them, to its end; a second run waits. A run that waits
// at a question holds nothing yet.
void Program::holdScratchForThisRun() {
  textio::UnitTable &units = runtime_.units();
  textio::LockOutcome outcome = units.lockUnit(UNIT_SCRATCH, false);
  if (outcome == textio::LockOutcome::HeldByAnother) {
    runtime_.writeNoticeNow(scratchWaitNotice(units.lockHolder(UNIT_SCRATCH)));
    outcome = units.lockUnit(UNIT_SCRATCH, true);
  }
  if (outcome == textio::LockOutcome::Unsupported)
    runtime_.writeNotice(SCRATCH_UNGUARDED_NOTICE);
}

void Program::openGsiFile() {
  const std::string answer = textio::prepareFileName(text(variables_.inputName));
  try {
    runtime_.units().openUnit(UNIT_INPUT, text(variables_.inputName), textio::UnitAction::Read,
                              textio::Existence::MustExist, textio::EndOfFile::Tested);
  } catch (textio::ErrorStop &stop) {
    // An answer that no file is named by and that reads as a GSI line came
    // from a GSI file given as standard input, which the questions read.
    if (stop.number() == textio::ErrorNumber::FileNotFound &&
        stop.cause() != textio::FailureCause::LinkToNothing && !answer.empty() &&
        beginsAsGsiFile(answer))
      stop.setDetail(std::string(GSI_LINES_AS_ANSWERS));
    throw;
  }
}

void Program::nameBatchFiles(std::string_view gsiFile, std::string_view report) {
  textio::UnitTable &units = runtime_.units();
  // As before the banner of a run: the GSI file gets nothing written into
  // it, and no output lands where the standard streams go.
  units.checkNotStandardStreamFile(gsiFile, textio::UnitAction::Read);
  for (const std::string_view output :
       {report, std::string_view(tables_.observations), std::string_view(tables_.points),
        std::string_view(tables_.plan)}) {
    if (!output.empty())
      units.checkNotStandardStreamFile(output, textio::UnitAction::ReadWrite);
  }
  nameIn(variables_.inputName, gsiFile);
  nameIn(variables_.outputName, report);
}

void Program::checkBatchOutputsReplaceable() {
  textio::UnitTable &units = runtime_.units();
  units.setKeepRule(keptFromBatch);
  const std::string report = textio::prepareFileName(text(variables_.outputName));
  for (const std::string *output :
       {&report, &tables_.observations, &tables_.points, &tables_.plan}) {
    if (output->empty())
      continue;
    try {
      units.checkReplaceable(*output);
    } catch (const textio::ErrorStop &stop) {
      if (stop.cause() != textio::FailureCause::KeptFile)
        throw;
      textio::ErrorStop kept(stop.number(), stop.statement(), stop.unitName(),
                             textio::FailureCause::Other);
      kept.setDetail(std::string(NOT_OWN_OUTPUT));
      throw kept;
    }
  }
}

void Program::openFilesForExtraction() {
  textio::UnitTable &units = runtime_.units();
  ProgramVariables &variables = variables_;
  // A batch's outputs pass its own rule first; each then passes the rule
  // of every run, which keeps GSI files, and "scratch" only that one.
  if (inBatch_)
    checkBatchOutputsReplaceable();
  units.setKeepRule(beginsAsGsiFile);
  // A known report name that would replace a survey is refused before any
  // file is created or emptied; one asked for at its open is refused there.
  if (const std::optional<std::string> report = reportNameBeforeTheOpens())
    units.checkReplaceable(*report);
  for (const std::string *table : {&tables_.observations, &tables_.points, &tables_.plan}) {
    if (!table->empty())
      units.checkReplaceable(*table);
  }
  openGsiFile();
  // "scratch" is this program's alone: never a link to a file of another
  // name, never a survey that happens to bear its name.
  units.openOwnFile(UNIT_SCRATCH, SCRATCH_NAME);
  units.openUnit(UNIT_REPORT, text(variables.outputName), textio::UnitAction::Write);
  openTables();
  holdScratchForThisRun();
  // Records of an earlier run must never be converted again as this one's,
  // also when this GSI file has no line; and a run that fails from here on
  // must not leave an earlier report, or earlier tables, looking like this
  // run's.
  units.truncateUnit(UNIT_SCRATCH);
  units.truncateUnit(UNIT_REPORT);
  if (tableChoice_.observations)
    units.truncateUnit(UNIT_OBSERVATIONS);
  if (!tables_.points.empty())
    units.truncateUnit(UNIT_POINTS);
  // The plan is written whole once the conversion is done; until then, and
  // after a failure, its file is empty.
  if (writesPlan())
    units.truncateUnit(UNIT_PLAN);
  // A run ended early by a failed write or a signal leaves whole report
  // lines and whole table rows, never a value cut in the middle.
  units.keepWholeRecords(UNIT_REPORT);
  if (tableChoice_.observations)
    units.keepWholeRecords(UNIT_OBSERVATIONS);
  if (!tables_.points.empty())
    units.keepWholeRecords(UNIT_POINTS);
}

// Each table is opened as the report is, after it: a name that leads to a
// file already open in this run (the GSI file, scratch, the report, the
// other table) stops the run at the table's open, before anything is
// emptied.
void Program::openTables() {
  textio::UnitTable &units = runtime_.units();
  if (tableChoice_.observations)
    units.openUnit(UNIT_OBSERVATIONS, tables_.observations, textio::UnitAction::Write);
  if (!tables_.points.empty())
    units.openUnit(UNIT_POINTS, tables_.points, textio::UnitAction::Write);
  if (writesPlan())
    units.openUnit(UNIT_PLAN, tables_.plan, textio::UnitAction::Write);
}

} // namespace convert
