// The error report and the table of messages. The report's layout is fixed
// byte for byte; only the wording of the messages is ours, one line each.
#include "textio/error_stop.h"

#include <array>
#include <utility>

namespace textio {
namespace {

struct MessageEntry {
  ErrorNumber number;
  std::string_view text;
};

// Keep in step with the table in README.md.
constexpr std::array MESSAGES = std::to_array<MessageEntry>({
    {ErrorNumber::RepeatCountTooLarge, "repeat count before '*' is too large"},
    {ErrorNumber::RepeatCountNotInteger,
     "text before '*' is not a whole number (a name with '*'?)"},
    {ErrorNumber::NumberOutOfRange, "a number field is beyond the range of numbers"},
    {ErrorNumber::NotANumber,
     "a number field is not a number - often a file in another GSI layout"},
    {ErrorNumber::SecondRadixMark, "second '#' in a repeat count"},
    {ErrorNumber::RadixOutOfRange, "base of a repeat count is not 2 to 36"},
    {ErrorNumber::UnitNumberOutOfRange, "unit number is outside -32767 to 32767"},
    {ErrorNumber::EndOfFileTestOnDevice,
     "a device name (con, nul, prn...) was given as the GSI file"},
    {ErrorNumber::RewindOfDevice, "a device cannot be rewound"},
    {ErrorNumber::TypedLineTooLong, "typed line is longer than 130 characters"},
    {ErrorNumber::InvalidName, "the system rejects this file name, or it is longer than 259 bytes"},
    {ErrorNumber::FileAlreadyConnected, "the same file named twice, or a file named \"scratch\""},
    {ErrorNumber::AccessDenied,
     "access denied - a folder, a file you may not open, or a pipe named as \"scratch\""},
    {ErrorNumber::FileAppeared, "a file of this name appeared while it was being created"},
    {ErrorNumber::FileNotFound, "no such file, or a folder of the name does not exist"},
    {ErrorNumber::TooManyOpenFiles, "too many files are open"},
    {ErrorNumber::UnitTableFull, "no more files can be connected"},
    {ErrorNumber::OpenFailed, "the file could not be opened"},
    {ErrorNumber::WriteRefused, "the file may not be written - is it read-only?"},
    {ErrorNumber::DiskFull, "the disk is full"},
    {ErrorNumber::WriteFailed, "the file could not be written"},
    {ErrorNumber::CloseFailed, "the file could not be closed"},
    {ErrorNumber::ReadFailed, "the file could not be read"},
    {ErrorNumber::EndOfInput,
     "end of input - no answer left, or a number field of the last GSI line was empty"},
    {ErrorNumber::ZeroRepeatCount, "repeat count of 0, or nothing before '*'"},
    {ErrorNumber::SecondRepeatCount, "second repeat count in one value"},
    {ErrorNumber::DelimitedValueForNumber,
     "a number field of a GSI line was empty - a line shorter than 92 columns?"},
});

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

void errorStop(ErrorNumber number, Statement statement, std::string_view unitName) {
  throw ErrorStop(number, statement, std::string(unitName));
}

std::string_view errorMessage(ErrorNumber number) {
  for (const MessageEntry &entry : MESSAGES) {
    if (entry.number == number)
      return entry.text;
  }
  return {};
}

std::string formatErrorReport(const ErrorStop &stop) {
  std::string report = "\r\nrun-time error F";
  report += std::to_string(static_cast<int>(stop.number()));
  report += statementLabel(stop.statement());
  report += stop.unitName();
  report += ")";
  appendReportEnd(report, errorMessage(stop.number()));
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
