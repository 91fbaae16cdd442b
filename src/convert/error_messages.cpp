// The messages of the error reports, one line each.
#include "convert/error_messages.h"

#include <array>

namespace convert {
namespace {

struct MessageEntry {
  textio::ErrorNumber number;
  std::string_view text;
};

// Keep in step with the table in README.md and the manual page (a test
// compares the three).
constexpr std::array MESSAGES = std::to_array<MessageEntry>({
    {textio::ErrorNumber::RepeatCountTooLarge, "repeat count before '*' is too large"},
    {textio::ErrorNumber::RepeatCountNotInteger,
     "text before '*' is not a whole number (a name with '*'?)"},
    {textio::ErrorNumber::NumberOutOfRange, "a number field is beyond the range of numbers"},
    {textio::ErrorNumber::NotANumber,
     "a number field is not a number - often a file in another GSI layout"},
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
     "the same file named twice, or a file named \"scratch\""},
    {textio::ErrorNumber::AccessDenied,
     "access denied - a folder, a file you may not open, or a pipe named as \"scratch\""},
    {textio::ErrorNumber::FileAppeared, "a file of this name appeared while it was being created"},
    {textio::ErrorNumber::FileNotFound, "no such file, or a folder of the name does not exist"},
    {textio::ErrorNumber::TooManyOpenFiles, "too many files are open"},
    {textio::ErrorNumber::UnitTableFull, "no more files can be connected"},
    {textio::ErrorNumber::OpenFailed, "the file could not be opened"},
    {textio::ErrorNumber::WriteRefused, "the file may not be written - is it read-only?"},
    {textio::ErrorNumber::DiskFull, "the disk is full"},
    {textio::ErrorNumber::WriteFailed, "the file could not be written"},
    {textio::ErrorNumber::CloseFailed, "the file could not be closed"},
    {textio::ErrorNumber::ReadFailed, "the file could not be read"},
    {textio::ErrorNumber::EndOfInput,
     "end of input - no answer left, or a number field of the last GSI line was empty"},
    {textio::ErrorNumber::ZeroRepeatCount, "repeat count of 0, or nothing before '*'"},
    {textio::ErrorNumber::SecondRepeatCount, "second repeat count in one value"},
    {textio::ErrorNumber::DelimitedValueForNumber,
     "a number field of a GSI line was empty - a line shorter than 92 columns?"},
});

// Words that fit a platform cause better than the usual words of its number,
// where the user can act on the cause. The number stays the cause's usual
// one: scripts read the number, people the words.
struct CauseEntry {
  textio::ErrorNumber number;
  textio::FailureCause cause;
  std::string_view text;
};

constexpr std::array CAUSE_MESSAGES = std::to_array<CauseEntry>({
    {textio::ErrorNumber::AccessDenied, textio::FailureCause::InUse,
     "the file is in use by another program - close it there and run again"},
    {textio::ErrorNumber::WriteRefused, textio::FailureCause::InUse,
     "the file is in use by another program - close it there and run again"},
    {textio::ErrorNumber::FileAlreadyConnected, textio::FailureCause::NoIdentity,
     "its drive cannot tell whether this is a file named before - copy it to a local drive"},
    {textio::ErrorNumber::OpenFailed, textio::FailureCause::NetworkUnreachable,
     "the network path cannot be reached - is the share connected?"},
    {textio::ErrorNumber::WriteFailed, textio::FailureCause::NetworkUnreachable,
     "the network path cannot be reached - is the share connected?"},
    {textio::ErrorNumber::ReadFailed, textio::FailureCause::NetworkUnreachable,
     "the network path cannot be reached - is the share connected?"},
    {textio::ErrorNumber::CloseFailed, textio::FailureCause::NetworkUnreachable,
     "the network path cannot be reached - the file's last bytes may be lost"},
    {textio::ErrorNumber::CloseFailed, textio::FailureCause::DiskFull,
     "the disk is full - the file's last bytes could not be written"},
    {textio::ErrorNumber::OpenFailed, textio::FailureCause::NotReady,
     "the drive is not ready - is the card or disk in it?"},
    {textio::ErrorNumber::ReadFailed, textio::FailureCause::NotReady,
     "the drive is not ready - is the card or disk in it?"},
    {textio::ErrorNumber::DiskFull, textio::FailureCause::QuotaExceeded,
     "your disk quota is used up"},
    {textio::ErrorNumber::OpenFailed, textio::FailureCause::QuotaExceeded,
     "your disk quota is used up"},
    {textio::ErrorNumber::WriteFailed, textio::FailureCause::FileTooLarge,
     "the file is too large for its drive (FAT32 holds at most 4 GiB per file)"},
});

} // namespace

std::string_view errorMessage(textio::ErrorNumber number) {
  for (const MessageEntry &entry : MESSAGES) {
    if (entry.number == number)
      return entry.text;
  }
  return {};
}

std::string errorReportMessage(const textio::ErrorStop &stop) {
  for (const CauseEntry &entry : CAUSE_MESSAGES) {
    if (entry.number == stop.number() && entry.cause == stop.cause())
      return std::string(entry.text);
  }
  return std::string(errorMessage(stop.number()));
}

} // namespace convert
