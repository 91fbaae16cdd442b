// The messages of the error reports, one line each.
#include "convert/error_messages.h"
#include "convert/program_errors.h"

#include <array>
#include <string>

#include "convert/scratch_record.h"
#include "textio/console_record.h"
#include "textio/unit_names.h"

namespace convert {
namespace {

// The limits that the words below name.
static_assert(textio::LONGEST_TYPED_LINE == 130, "the words of TypedLineTooLong");
static_assert(textio::MAX_FILE_NAME_LENGTH == 259, "the words of InvalidName");

// The stops that other words fit better than the usual ones of their number.
enum class Occasion {
  Any,
  // At one of the questions for a name: the dialogue's read of the console,
  // or the open that asked for a blank name.
  AtAQuestion,
  LinkToNothing,
  // The platform refused "scratch" itself, not the kind of file it is.
  ScratchRefused,
  // Any stop at "scratch": with the cause NotFound, "scratch", a name
  // without a folder, could not be created where it was missing, so the
  // current folder holds no files (as /proc/self), or is gone.
  Scratch,
  PipeReaderGone,
  // A printer or serial port's reserved name whose device is not there.
  PortMissing,
};

bool isPortName(std::string_view name) {
  const std::optional<textio::DeviceName> device =
      textio::classifyFileName(std::string(name)).device;
  if (textio::isSystemPortSpelling(name))
    return true;
  return device && *device != textio::DeviceName::Console &&
         *device != textio::DeviceName::StandardError && *device != textio::DeviceName::Null;
}

bool isOccasion(Occasion occasion, const textio::ErrorStop &stop) {
  switch (occasion) {
  case Occasion::Any:
    return true;
  case Occasion::AtAQuestion:
    return (stop.statement() == textio::Statement::Read &&
            stop.unitName() == textio::CONSOLE_NAME) ||
           (stop.statement() == textio::Statement::Open && stop.unitName().empty());
  case Occasion::LinkToNothing:
    return stop.cause() == textio::FailureCause::LinkToNothing;
  case Occasion::ScratchRefused:
    return stop.unitName() == SCRATCH_NAME && stop.cause() == textio::FailureCause::AccessDenied;
  case Occasion::Scratch:
    return stop.unitName() == SCRATCH_NAME;
  case Occasion::PortMissing:
    return stop.statement() == textio::Statement::Open &&
           stop.cause() == textio::FailureCause::NotFound && isPortName(stop.unitName());
  case Occasion::PipeReaderGone:
    return stop.cause() == textio::FailureCause::BrokenPipe;
  }
  return false;
}

struct MessageEntry {
  textio::ErrorNumber number;
  std::string_view text;
  Occasion occasion = Occasion::Any;
  // An entry with a cause fits only the stops of that platform cause.
  textio::FailureCause cause = textio::FailureCause::None;
};

bool fits(const MessageEntry &entry, const textio::ErrorStop &stop) {
  return entry.number == stop.number() && isOccasion(entry.occasion, stop) &&
         (entry.cause == textio::FailureCause::None || entry.cause == stop.cause());
}

// Words that more than one number gives for the same cause.
constexpr std::string_view NETWORK_UNREACHABLE =
    "the network path cannot be reached - is the share connected?";
constexpr std::string_view QUOTA_USED_UP = "your disk quota is used up";
constexpr std::string_view LINK_TO_NOTHING =
    "the name is a symbolic link to nothing - the file it points to does not exist";
constexpr std::string_view IN_USE =
    "the file is in use by another program - close it there and run again";
constexpr std::string_view DRIVE_NOT_READY = "the drive is not ready - is the card or disk in it?";

// Keep in step with the manual page's DIAGNOSTICS (a test compares the two).
// Each number has its usual words (Occasion::Any, no cause); the words for an
// occasion or a platform cause the user can act on come before them, so that
// they are found first. The number stays the usual one: scripts read the
// number, people the words.
constexpr std::array MESSAGES = std::to_array<MessageEntry>({
    {textio::ErrorNumber::RepeatCountTooLarge, "repeat count before '*' is too large"},
    {textio::ErrorNumber::RepeatCountNotInteger,
     "text before '*' is not a whole number (a name with '*'?)"},
    {MALFORMED_LINE,
     "a GSI line is not a row of GSI words, or a measured value is not a number - often a "
     "file in another layout"},
    {POINT_ID_TOO_LONG,
     "a GSI-16 point id is longer than 12 characters - the report never cuts an id"},
    {NO_OBSERVATION_LINE, "the GSI file has lines but no observation line - nothing to report"},
    {textio::ErrorNumber::SecondRadixMark, "second '#' in a repeat count"},
    {textio::ErrorNumber::RadixOutOfRange, "base of a repeat count is not 2 to 36"},
    {textio::ErrorNumber::UnitNumberOutOfRange, "unit number is outside -32767 to 32767"},
    {textio::ErrorNumber::EndOfFileTestOnDevice,
     "a device name (con, nul, prn...) was given as the GSI file"},
    {textio::ErrorNumber::RewindOfDevice, "a device cannot be rewound"},
    {textio::ErrorNumber::TypedLineTooLong, "typed line is longer than 130 characters"},
    {textio::ErrorNumber::InvalidName,
     "the system rejects this file name, or it is longer than 259 bytes"},
    {textio::ErrorNumber::FileAlreadyConnected,
     "its drive cannot tell whether this is a file named before - copy it to a local drive",
     Occasion::Any, textio::FailureCause::NoIdentity},
    {textio::ErrorNumber::FileAlreadyConnected,
     "this is the file standard output goes to - the console's lines would land in it",
     Occasion::Any, textio::FailureCause::IsStandardOutput},
    {textio::ErrorNumber::FileAlreadyConnected,
     "this is the file standard error goes to - the error reports would land in it", Occasion::Any,
     textio::FailureCause::IsStandardError},
    {textio::ErrorNumber::FileAlreadyConnected,
     "the GSI file is the file standard error goes to - nothing is written into it, not even "
     "this report",
     Occasion::Any, textio::FailureCause::ReadFileIsStandardError},
    {textio::ErrorNumber::FileAlreadyConnected,
     "the GSI file is a stream of the program's own - its standard input, output or error",
     Occasion::Any, textio::FailureCause::IsOwnStream},
    {textio::ErrorNumber::FileAlreadyConnected,
     "scratch holds GSI lines and is never emptied - a survey named scratch? Rename it and run "
     "again",
     Occasion::Scratch, textio::FailureCause::KeptFile},
    {textio::ErrorNumber::FileAlreadyConnected,
     "this file holds GSI lines and is never replaced by a report - name the report with a "
     "name of its own, such as station.csv",
     Occasion::Any, textio::FailureCause::KeptFile},
    {textio::ErrorNumber::FileAlreadyConnected,
     "the same file named twice, a file named \"scratch\", or the file standard output goes to"},
    {textio::ErrorNumber::AccessDenied,
     "scratch is a link to another file - remove the name scratch (the file it links to stays) "
     "and run again",
     Occasion::Any, textio::FailureCause::LinkedFile},
    {textio::ErrorNumber::AccessDenied,
     "access denied to \"scratch\" - the current folder may not be writable (or \"scratch\" "
     "is a folder)",
     Occasion::ScratchRefused},
    {textio::ErrorNumber::AccessDenied,
     "\"scratch\" here belongs to another user and may not be written - a shared folder? Run "
     "in a folder of your own",
     Occasion::Scratch, textio::FailureCause::OwnedByAnotherUser},
    {textio::ErrorNumber::AccessDenied,
     "the file belongs to another user and may not be written - choose another name or folder",
     Occasion::Any, textio::FailureCause::OwnedByAnotherUser},
    {textio::ErrorNumber::AccessDenied, IN_USE, Occasion::Any, textio::FailureCause::InUse},
    {textio::ErrorNumber::AccessDenied,
     "the file is read-only - clear its read-only attribute, or choose another name", Occasion::Any,
     textio::FailureCause::ReadOnly},
    {textio::ErrorNumber::AccessDenied,
     "access denied - a folder, a file you may not open, or a pipe named as \"scratch\""},
    {textio::ErrorNumber::FileAppeared, LINK_TO_NOTHING, Occasion::LinkToNothing},
    {textio::ErrorNumber::FileAppeared, "a file of this name appeared while it was being created"},
    {textio::ErrorNumber::FileNotFound, LINK_TO_NOTHING, Occasion::LinkToNothing},
    {textio::ErrorNumber::FileNotFound,
     "\"scratch\" cannot be created - the current folder cannot hold files (as /proc), or it "
     "was removed",
     Occasion::Scratch, textio::FailureCause::NotFound},
    {textio::ErrorNumber::FileNotFound,
     "no such device - this computer has no printer or serial port of this name",
     Occasion::PortMissing},
    {textio::ErrorNumber::FileNotFound, "no such file, or a folder of the name does not exist"},
    {textio::ErrorNumber::TooManyOpenFiles, "too many files are open"},
    {textio::ErrorNumber::UnitTableFull, "no more files can be connected"},
    {textio::ErrorNumber::OpenFailed, NETWORK_UNREACHABLE, Occasion::Any,
     textio::FailureCause::NetworkUnreachable},
    {textio::ErrorNumber::OpenFailed, DRIVE_NOT_READY, Occasion::Any,
     textio::FailureCause::NotReady},
    {textio::ErrorNumber::OpenFailed, QUOTA_USED_UP, Occasion::Any,
     textio::FailureCause::QuotaExceeded},
    {textio::ErrorNumber::OpenFailed,
     "standard output is a socket, which cannot be opened by name - give the report a file "
     "name, or pipe the output through cat",
     Occasion::Any, textio::FailureCause::StandardOutputSocket},
    {textio::ErrorNumber::OpenFailed,
     "the name is a socket, which cannot be opened as a file - give the report a file name",
     Occasion::Any, textio::FailureCause::Socket},
    {textio::ErrorNumber::OpenFailed, "the file could not be opened"},
    {textio::ErrorNumber::WriteRefused, IN_USE, Occasion::Any, textio::FailureCause::InUse},
    {textio::ErrorNumber::WriteRefused, "the file may not be written - is it read-only?"},
    {textio::ErrorNumber::DiskFull, QUOTA_USED_UP, Occasion::Any,
     textio::FailureCause::QuotaExceeded},
    {textio::ErrorNumber::DiskFull, "the disk is full"},
    {textio::ErrorNumber::WriteFailed,
     "the pipe's reader has gone - nothing reads what is written to it any more",
     Occasion::PipeReaderGone},
    {textio::ErrorNumber::WriteFailed, NETWORK_UNREACHABLE, Occasion::Any,
     textio::FailureCause::NetworkUnreachable},
    {textio::ErrorNumber::WriteFailed,
     "the file is too large for its drive (FAT32 holds at most 4 GiB per file)", Occasion::Any,
     textio::FailureCause::FileTooLarge},
    {textio::ErrorNumber::WriteFailed, "the file could not be written"},
    {textio::ErrorNumber::CloseFailed,
     "the network path cannot be reached - the file's last bytes may be lost", Occasion::Any,
     textio::FailureCause::NetworkUnreachable},
    {textio::ErrorNumber::CloseFailed,
     "the disk is full - the file's last bytes could not be written", Occasion::Any,
     textio::FailureCause::DiskFull},
    {textio::ErrorNumber::CloseFailed, "the file could not be closed"},
    {textio::ErrorNumber::ReadFailed, NETWORK_UNREACHABLE, Occasion::Any,
     textio::FailureCause::NetworkUnreachable},
    {textio::ErrorNumber::ReadFailed, DRIVE_NOT_READY, Occasion::Any,
     textio::FailureCause::NotReady},
    {textio::ErrorNumber::ReadFailed, "the file could not be read"},
    {textio::ErrorNumber::EndOfInput,
     "end of input at a question - to take the names from the command line, answer ',' to "
     "each question, or give no input at all",
     Occasion::AtAQuestion},
    {textio::ErrorNumber::EndOfInput, "end of input - no answer left"},
    {textio::ErrorNumber::ZeroRepeatCount, "repeat count of 0, or nothing before '*'"},
    {textio::ErrorNumber::SecondRepeatCount, "second repeat count in one value"},
});

} // namespace

std::string_view errorMessage(textio::ErrorNumber number) {
  for (const MessageEntry &entry : MESSAGES) {
    if (entry.number == number && entry.occasion == Occasion::Any &&
        entry.cause == textio::FailureCause::None)
      return entry.text;
  }
  return {};
}

std::string errorReportMessage(const textio::ErrorStop &stop) {
  std::string message;
  for (const MessageEntry &entry : MESSAGES) {
    if (fits(entry, stop)) {
      message = entry.text;
      break;
    }
  }
  // The caller's words say what was wrong and where; the usual words add
  // what it may mean.
  if (!stop.detail().empty()) {
    const std::size_t reason = message.find(" - ");
    return stop.detail() + (reason == std::string::npos ? "" : message.substr(reason));
  }
  if (!stop.recordNumber())
    return message;
  // Where the line is, after what failed and before what it may mean.
  const std::string line = " (GSI line " + std::to_string(*stop.recordNumber()) + ")";
  const std::size_t reason = message.find(" - ");
  message.insert(reason == std::string::npos ? message.size() : reason, line);
  return message;
}

namespace {

std::string_view occasionName(Occasion occasion) {
  switch (occasion) {
  case Occasion::Any:
    return ANY_OCCASION;
  case Occasion::AtAQuestion:
    return "at a question";
  case Occasion::LinkToNothing:
    return "a symbolic link to nothing";
  case Occasion::ScratchRefused:
    return "\"scratch\" itself refused";
  case Occasion::Scratch:
    return "any stop at \"scratch\"";
  case Occasion::PipeReaderGone:
    return "the pipe's reader gone";
  case Occasion::PortMissing:
    return "a printer or serial port missing";
  }
  return {};
}

} // namespace

std::vector<MessageTableEntry> messageTable() {
  std::vector<MessageTableEntry> entries;
  for (const MessageEntry &entry : MESSAGES)
    entries.push_back({entry.number, entry.text, occasionName(entry.occasion), entry.cause});
  return entries;
}

std::string scratchWaitNotice(std::optional<std::uint64_t> holder) {
  std::string notice(SCRATCH_WAIT_NOTICE);
  if (holder)
    notice += " (process " + std::to_string(*holder) + ")";
  notice += SCRATCH_WAIT_STOPS;
  return notice;
}

std::string_view mathFaultMessage(textio::MathFault fault) {
  switch (fault) {
  case textio::MathFault::InvalidOperation:
    return "invalid floating-point operation";
  case textio::MathFault::DivisionByZero:
    return "floating-point division by zero";
  case textio::MathFault::Overflow:
    return "floating-point overflow";
  }
  return "floating-point fault";
}

} // namespace convert
