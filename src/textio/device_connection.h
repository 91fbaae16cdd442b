// A unit connected to a device by a reserved name: the console, standard
// error, the null device, a serial or printer port. It writes every record
// when the record ends, whole and with its line end, so that every
// character of a record reaches the device on a line of its own; on the
// console or standard error it first has the console end the line its
// dialogue left open there. It has no room for records in a buffer, so each
// write statement takes the body. Its input has the console's record ends
// (textio/console_record.h). A device has no end of file to test and cannot
// be rewound.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "textio/console_record.h"
#include "textio/console_screen.h"
#include "textio/unit_connection.h"
#include "textio/unit_names.h"

namespace textio {

// The screen a device's records show on, and the standard stream they take.
struct ScreenLine {
  ConsoleScreen &screen;
  StandardStream stream;
};

class DeviceConnection final : public UnitConnection {
public:
  DeviceConnection(Platform &platform, std::string name, FileHandle handle, DeviceName device,
                   std::optional<ScreenLine> screenLine = std::nullopt);

  // Standard output and standard error are used, never opened or closed.
  bool usesStandardStream() const {
    return device_ == DeviceName::Console || device_ == DeviceName::StandardError;
  }

  // --- RecordSource: bytes as the device delivers them ---
  bool bringMoreOfRecord() override;
  void skipRestOfRecord() override;
  void dropFirstByteOfRecord() override;

  void putChars(std::string_view bytes) override;
  void endRecord() override;
  void rewind() override;
  void truncate() override {}
  void close(std::vector<ErrorStop> &failures) override;

private:
  // The device's bytes come when the reading needs them.
  void beginFileReadGeneral() override { switchToReading(Statement::Read); }
  void switchToReading(Statement statement);
  void prepareWriting() override { mode_ = ConnectionMode::Writing; }
  bool endOfFileGeneral() override;
  std::size_t inputPosition() const;
  void viewRecordFrom(std::size_t position);
  // One read of the device into the input buffer; the end of its input and
  // failures stop the run.
  void readInput();
  // The record put so far, with its line end, on a line of its own.
  void writeRecord(Statement statement, std::vector<ErrorStop> *failures);

  Platform &platform_;
  const DeviceName device_;
  const std::optional<ScreenLine> screenLine_;
  // The record being built by write statements, shown whole when it ends.
  std::string record_;
  bool recordStarted_ = false;
  std::array<char, CONSOLE_LINE_SIZE> input_{};
  std::size_t inputFilled_ = 0;
};

} // namespace textio
