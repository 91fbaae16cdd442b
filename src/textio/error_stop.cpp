// The error report. Its layout is fixed byte for byte; the wording of the
// messages is the program's, looked up through the function it gives.
#include "textio/error_stop.h"

#include <array>
#include <utility>

namespace textio {
namespace {

// A report starts on a line of its own, since the console may owe a line
// end, and each of its lines ends in CR LF.
constexpr std::string_view REPORT_START = "\r\n";
constexpr std::string_view REPORT_LINE_END = "\r\n";

std::string_view statementLabel(Statement statement) {
  switch (statement) {
  case Statement::Open:
    return ": OPEN(";
  case Statement::Read:
    return ": READ(";
  case Statement::Write:
    return ": WRITE(";
  case Statement::Rewind:
    return ": REWIND(";
  case Statement::EndOfFileTest:
    return ": EOF(";
  case Statement::Close:
    return ": CLOSE(";
  }
  return ": (";
}

void appendReportEnd(std::string &report, std::string_view message) {
  report += REPORT_LINE_END;
  if (message.empty())
    return;
  report += "- ";
  report += message;
  report += REPORT_LINE_END;
}

// The number of the M report for a fault.
int mathErrorNumber(MathFault fault) {
  switch (fault) {
  case MathFault::InvalidOperation:
    return 6201;
  case MathFault::DivisionByZero:
    return 6202;
  case MathFault::Overflow:
    return 6203;
  }
  return 6200;
}

} // namespace

void errorStop(ErrorNumber number, Statement statement, std::string_view unitName,
               FailureCause cause) {
  throw ErrorStop(number, statement, std::string(unitName), cause);
}

std::string formatErrorReport(const ErrorStop &stop, MessageLookup messages) {
  std::string report(REPORT_START);
  report += "run-time error F";
  report += std::to_string(static_cast<int>(stop.number()));
  report += statementLabel(stop.statement());
  report += stop.unitName();
  report += ")";
  appendReportEnd(report, messages ? messages(stop) : std::string());
  return report;
}

std::string formatErrorLine(const ErrorStop &stop, MessageLookup messages) {
  std::string line = "run-time error F";
  line += std::to_string(static_cast<int>(stop.number()));
  line += statementLabel(stop.statement());
  line += stop.unitName();
  line += ")";
  const std::string message = messages ? messages(stop) : std::string();
  if (!message.empty()) {
    line += " - ";
    line += message;
  }
  return line;
}

std::string formatNotice(std::string_view text) {
  std::string notice(REPORT_START);
  notice += text;
  notice += REPORT_LINE_END;
  return notice;
}

std::string formatMathReport(MathFault fault, MathMessageLookup messages) {
  // The M form has no unit, so no parentheses either.
  std::string report(REPORT_START);
  report += "run-time error M";
  report += std::to_string(mathErrorNumber(fault));
  report += ": MATH";
  appendReportEnd(report, messages ? std::string(messages(fault)) : std::string());
  return report;
}

} // namespace textio
