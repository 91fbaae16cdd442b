// The error report. Its layout is fixed byte for byte; the wording of the
// messages is the program's, looked up through the function it gives.
#include "textio/error_stop.h"

#include <array>
#include <utility>

namespace textio {
namespace {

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
  if (message.empty()) {
    report += "\r\n";
    return;
  }
  report += "\r\n- ";
  report += message;
  report += "\r\n";
}

} // namespace

void errorStop(ErrorNumber number, Statement statement, std::string_view unitName,
               FailureCause cause) {
  throw ErrorStop(number, statement, std::string(unitName), cause);
}

std::string formatErrorReport(const ErrorStop &stop, MessageLookup messages) {
  std::string report = "\r\nrun-time error F";
  report += std::to_string(static_cast<int>(stop.number()));
  report += statementLabel(stop.statement());
  report += stop.unitName();
  report += ")";
  appendReportEnd(report, messages ? messages(stop) : std::string());
  return report;
}

std::string formatMathReport(MathFault fault) {
  // The M form has no unit, so no parentheses either.
  switch (fault) {
  case MathFault::InvalidOperation:
    return "\r\nrun-time error M6201: MATH\r\n- invalid floating-point operation\r\n";
  case MathFault::DivisionByZero:
    return "\r\nrun-time error M6202: MATH\r\n- floating-point division by zero\r\n";
  case MathFault::Overflow:
    return "\r\nrun-time error M6203: MATH\r\n- floating-point overflow\r\n";
  }
  return "\r\nrun-time error M6200: MATH\r\n- floating-point fault\r\n";
}

} // namespace textio
