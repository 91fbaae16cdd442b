// A unit table over the fake platform, with the statements the program makes
// of its calls: a formatted record read of a fixed width, a record write,
// and the error stop caught for inspection.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/byte_at_a_time.h"
#include "support/fake_platform.h"
#include "textio/error_stop.h"
#include "textio/file_name_supplier.h"
#include "textio/unit_table.h"

namespace testing_support {

// Names for blank opens from a list; remembers which units asked.
class ListedFileNames : public textio::FileNameSupplier {
public:
  std::string askFileName(int unit) override {
    askedUnits.push_back(unit);
    if (names.empty())
      throw std::logic_error("no file name left to supply");
    std::string name = names.front();
    names.pop_front();
    return name;
  }

  std::deque<std::string> names;
  std::vector<int> askedUnits;
};

// A platform failure's cause and the error number it must stop with.
struct CauseAndNumber {
  textio::FailureCause cause;
  textio::ErrorNumber expected;
};

// How a failed write or cut of a disk file is numbered, wherever it fails.
inline constexpr CauseAndNumber WRITE_FAILURE_NUMBERS[] = {
    {textio::FailureCause::DiskFull, textio::ErrorNumber::DiskFull},
    {textio::FailureCause::AccessDenied, textio::ErrorNumber::WriteRefused},
    {textio::FailureCause::Other, textio::ErrorNumber::WriteFailed},
};

// The program's name variables are 112 characters, padded with blanks.
inline std::string fixedName(std::string_view text, std::size_t length = 112) {
  std::string name(text);
  name.resize(std::max(length, name.size()), ' ');
  return name;
}

template <typename Action> std::optional<textio::ErrorStop> stopOf(Action &&action) {
  try {
    action();
  } catch (const textio::ErrorStop &stop) {
    return stop;
  }
  return std::nullopt;
}

inline std::string describe(const std::optional<textio::ErrorStop> &stop) {
  if (!stop)
    return "no error stop";
  return "F" + std::to_string(static_cast<int>(stop->number())) + " statement " +
         std::to_string(static_cast<int>(stop->statement())) + " (" + stop->unitName() + ")";
}

inline ::testing::AssertionResult stoppedWith(const std::optional<textio::ErrorStop> &stop,
                                              textio::ErrorNumber number,
                                              textio::Statement statement,
                                              std::string_view unitName) {
  if (stop && stop->number() == number && stop->statement() == statement &&
      stop->unitName() == unitName)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << describe(stop) << ", expected F" << static_cast<int>(number) << " statement "
         << static_cast<int>(statement) << " (" << unitName << ")";
}

class UnitFixture : public ::testing::Test {
protected:
  void open(int unit, std::string_view name,
            textio::UnitAction action = textio::UnitAction::ReadWrite,
            textio::Existence existence = textio::Existence::CreateIfMissing) {
    units.openUnit(unit, fixedName(name), action, existence);
  }

  // One formatted write statement of one record.
  void writeRecord(int unit, std::string_view text) {
    units.beginFileWrite(unit);
    units.putChars(unit, text);
    units.endRecord(unit);
  }

  // One "(aN)" read: up to width data bytes, stopping at CR or LF, which is
  // given back; then the rest of the record is skipped. Unpadded.
  std::string readRecord(int unit, std::size_t width = 112) {
    units.beginFileRead(unit);
    ByteAtATime bytes(units.recordSource(unit));
    std::string data;
    while (data.size() < width) {
      const char byte = bytes.nextChar();
      if (byte == '\r' || byte == '\n') {
        bytes.unreadChar();
        break;
      }
      data += byte;
    }
    bytes.skipRestOfRecord();
    return data;
  }

  // Every record up to the end-of-file test's true, as the program reads.
  std::vector<std::string> readAllRecords(int unit, std::size_t width = 112) {
    std::vector<std::string> records;
    while (!units.endOfFile(unit))
      records.push_back(readRecord(unit, width));
    return records;
  }

  std::vector<textio::ErrorStop> closeAll() { return units.closeAllUnits(); }

  FakePlatform platform;
  ListedFileNames names;
  textio::UnitTable units{platform, names};
};

} // namespace testing_support
