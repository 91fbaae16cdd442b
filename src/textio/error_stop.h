// The single failure exit of the runtime. No operation returns an error to
// its caller: it either succeeds or raises an ErrorStop, which unwinds to the
// end of run with every buffer and the unit table still consistent.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "textio/platform/platform.h"

namespace textio {

// The stable numbers that the error report shows after the letter F. Numbers
// marked "ours" cover causes that have no number of their own. A program
// on this runtime may stop with numbers of its own beside these (6103 to
// 6105 are taken so).
enum class ErrorNumber {
  RepeatCountTooLarge = 6100,
  RepeatCountNotInteger = 6101,
  SecondRadixMark = 6302,
  RadixOutOfRange = 6303,
  UnitNumberOutOfRange = 6314,
  EndOfFileTestOnDevice = 6401,
  RewindOfDevice = 6403,
  TypedLineTooLong = 6407,
  InvalidName = 6412,
  FileAlreadyConnected = 6413,
  AccessDenied = 6414,
  FileAppeared = 6415,
  FileNotFound = 6416,
  TooManyOpenFiles = 6417,
  UnitTableFull = 6418,
  OpenFailed = 6419, // ours: an open failed for any other cause
  WriteRefused = 6421,
  DiskFull = 6422,
  WriteFailed = 6423, // ours: a write or a cut failed for any other cause
  CloseFailed = 6424, // ours: the platform refused to close a file
  ReadFailed = 6500,
  EndOfInput = 6501,
  ZeroRepeatCount = 6502,
  SecondRepeatCount = 6503,
};

// The statement that failed, shown as the report's label.
enum class Statement { Open, Read, Write, Rewind, EndOfFileTest, Close };

// The console's name in error reports.
inline constexpr std::string_view CONSOLE_NAME = "CON";

// cause is the platform's reason where a platform call failed, so that the
// words can name what the user can act on; the number alone is what scripts
// read, and it never depends on more than the statement and the cause.
class ErrorStop : public std::exception {
public:
  ErrorStop(ErrorNumber number, Statement statement, std::string unitName,
            FailureCause cause = FailureCause::None)
      : number_(number), statement_(statement), cause_(cause), unitName_(std::move(unitName)) {}

  ErrorNumber number() const { return number_; }
  Statement statement() const { return statement_; }
  FailureCause cause() const { return cause_; }
  const std::string &unitName() const { return unitName_; }
  // The record, counted from 1, at which the failing statement began, where
  // the caller counts its records; set by the caller on the way out.
  std::optional<std::uint64_t> recordNumber() const { return recordNumber_; }
  void setRecordNumber(std::uint64_t number) { recordNumber_ = number; }
  // What the caller knows of the failure beyond its number, such as what
  // in a record was wrong and where; empty when nothing.
  const std::string &detail() const { return detail_; }
  void setDetail(std::string detail) { detail_ = std::move(detail); }
  const char *what() const noexcept override { return "run-time error"; }

private:
  ErrorNumber number_;
  Statement statement_;
  FailureCause cause_;
  std::string unitName_;
  std::optional<std::uint64_t> recordNumber_;
  std::string detail_;
};

[[noreturn]] void errorStop(ErrorNumber number, Statement statement, std::string_view unitName,
                            FailureCause cause = FailureCause::None);

// The program's message for a stop: one short line saying what it most
// likely means for the program's files, or empty.
using MessageLookup = std::string (*)(const ErrorStop &stop);

// The bytes written to standard error: CR LF, "run-time error F6501: READ(CON)",
// CR LF, "- " and the message, CR LF; only ")" and CR LF after the name when
// there is no message (or no lookup).
std::string formatErrorReport(const ErrorStop &stop, MessageLookup messages);
// The same words on one line, with no line end: "run-time error F6501:
// READ(CON) - " and the message.
std::string formatErrorLine(const ErrorStop &stop, MessageLookup messages);

// A notice of a run that goes on, in the report's layout: CR LF, the text,
// CR LF.
std::string formatNotice(std::string_view text);

// The program's message for a floating-point trap, or empty.
using MathMessageLookup = std::string_view (*)(MathFault fault);

// The same report in its "M" form: no unit, the label ": MATH", the number
// of the fault.
std::string formatMathReport(MathFault fault, MathMessageLookup messages);

} // namespace textio
