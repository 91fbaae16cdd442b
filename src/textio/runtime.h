// The runtime of one run: the platform, the console and the unit table, and
// the end of run that follows the program whether it ended normally or
// through the error stop. The program makes one at start-up; tests make
// fresh ones over a fake platform.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "textio/console_channel.h"
#include "textio/error_stop.h"
#include "textio/platform/platform.h"
#include "textio/status_line.h"
#include "textio/unit_table.h"

namespace textio {

inline constexpr int EXIT_NORMAL = 0;
inline constexpr int EXIT_AFTER_ERROR_STOP = 1;

class Runtime {
public:
  // messages and mathMessages word the error reports in their F and M
  // forms; without them a report has no message.
  explicit Runtime(Platform &platform, MessageLookup messages = nullptr,
                   MathMessageLookup mathMessages = nullptr);

  // A runtime that a floating-point trap ends is that no more: a batch
  // makes one after another.
  ~Runtime();

  Runtime(const Runtime &) = delete;
  Runtime &operator=(const Runtime &) = delete;

  Platform &platform() { return platform_; }
  Console &console() { return console_; }
  UnitTable &units() { return units_; }
  // The line on standard error that long work rewrites in place; cleared
  // before every notice and error report, and at the end of run.
  StatusLine &statusLine() { return statusLine_; }

  // A line on standard error that tells of the run without ending it. It
  // starts on a line of its own, as an error report does, since the console
  // may owe a line end.
  void writeNotice(std::string_view text);

  // For a run that is one of several, each told of in one line: from now on
  // its notices and error reports are kept, each as one line without the
  // report's layout, instead of being written to standard error.
  void keepMessages() { keepMessages_ = true; }
  const std::vector<std::string> &keptNotices() const { return keptNotices_; }
  const std::vector<std::string> &keptErrors() const { return keptErrors_; }
  // A notice written at once, also where notices are kept: one that tells
  // of a wait while the run goes on.
  void writeNoticeNow(std::string_view text);

  // Runs the program's statements, then the end of run; the exit status.
  int run(const std::function<void()> &program);

  // Makes this the runtime that a floating-point trap ends.
  void becomeProcessRuntime();
  // The trap handler for prepareProcess: reports the fault in its "M" form,
  // runs the end of run and ends the process with status 1.
  static void onMathTrap(MathFault fault);

private:
  void writeErrorReport(const std::string &report);
  // The error report of a stop, or its line where messages are kept.
  void reportStop(const ErrorStop &stop);
  // The report of a stop whose cause is that standard error is the file to
  // be read: on standard output where that is a terminal or other device,
  // which the file cannot be, else nowhere.
  void writeReportAwayFromStandardError(const std::string &report);
  // Closes every unit, then writes the console's owed line end. Returns
  // false when a unit failed to close (each failure has been reported).
  bool endOfRun();

  Platform &platform_;
  MessageLookup messages_;
  MathMessageLookup mathMessages_;
  Console console_;
  UnitTable units_;
  bool keepMessages_ = false;
  std::vector<std::string> keptNotices_;
  std::vector<std::string> keptErrors_;
  StatusLine statusLine_;
};

} // namespace textio
