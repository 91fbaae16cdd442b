// The runtime of one run: the program's statements, then the end of run.
#include "textio/runtime.h"

#include "textio/platform/process.h"

namespace textio {
namespace {

Runtime *processRuntime = nullptr;

} // namespace

Runtime::Runtime(Platform &platform, MessageLookup messages, MathMessageLookup mathMessages)
    : platform_(platform), messages_(messages), mathMessages_(mathMessages), console_(platform),
      units_(platform, console_, &console_), statusLine_(platform, console_) {}

Runtime::~Runtime() {
  if (processRuntime == this)
    processRuntime = nullptr;
}

void Runtime::writeErrorReport(const std::string &report) {
  // The report starts where the status line stood, not behind its text.
  statusLine_.clear();
  // Nothing is left to tell a failure of the error report to.
  const std::string bytes = platform_.standardErrorText(report);
  platform_.write(platform_.standardStream(StandardStream::Error), bytes.data(), bytes.size());
}

void Runtime::writeReportAwayFromStandardError(const std::string &report) {
  const FileHandle output = platform_.standardStream(StandardStream::Output);
  if (output == platform_.standardStream(StandardStream::Error) ||
      !platform_.isCharacterDevice(output))
    return;
  const std::string bytes = platform_.standardErrorText(report);
  platform_.write(output, bytes.data(), bytes.size());
}

void Runtime::writeNotice(std::string_view text) {
  if (keepMessages_) {
    keptNotices_.emplace_back(text);
    return;
  }
  writeNoticeNow(text);
}

void Runtime::writeNoticeNow(std::string_view text) {
  // A notice that cannot be shown changes nothing of the run.
  writeErrorReport(formatNotice(text));
}

void Runtime::reportStop(const ErrorStop &stop) {
  if (keepMessages_) {
    keptErrors_.push_back(formatErrorLine(stop, messages_));
    return;
  }
  writeErrorReport(formatErrorReport(stop, messages_));
}

bool Runtime::endOfRun() {
  // The run's last word on standard error is never a line of progress.
  statusLine_.clear();
  bool closedCleanly = true;
  // A unit that fails to close is reported, and the others are still closed:
  // one lost flush must not cost the other files their data.
  for (const ErrorStop &failure : units_.closeAllUnits()) {
    reportStop(failure);
    closedCleanly = false;
  }
  console_.finishConsole();
  return closedCleanly;
}

int Runtime::run(const std::function<void()> &program) {
  int status = EXIT_NORMAL;
  try {
    program();
  } catch (const ErrorStop &stop) {
    if (stop.cause() == FailureCause::ReadFileIsStandardError && !keepMessages_)
      writeReportAwayFromStandardError(formatErrorReport(stop, messages_));
    else
      reportStop(stop);
    status = EXIT_AFTER_ERROR_STOP;
  }
  if (!endOfRun())
    status = EXIT_AFTER_ERROR_STOP;
  return status;
}

void Runtime::becomeProcessRuntime() {
  processRuntime = this;
}

void Runtime::onMathTrap(MathFault fault) {
  if (processRuntime != nullptr) {
    processRuntime->writeErrorReport(formatMathReport(fault, processRuntime->mathMessages_));
    processRuntime->endOfRun();
  }
  exitProcessNow(EXIT_AFTER_ERROR_STOP);
}

} // namespace textio
