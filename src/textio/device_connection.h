// A unit connected to a device by a reserved name: the console, standard
// error, the null device, a serial or printer port. It writes every record
// when the record ends, by the console's record rules (the first character
// of a record is its carriage control, and its line end is owed until the
// next record or the close), with a record state of its own; it has no
// room for records in a buffer, so each write statement takes the body. Its
// input has the console's record ends (textio/console_record.h). A device
// has no end of file to test and cannot be rewound.
#pragma once

#include <array>
#include <string>

#include "textio/console_record.h"
#include "textio/unit_connection.h"
#include "textio/unit_names.h"

namespace textio {

class DeviceConnection final : public UnitConnection {
public:
  DeviceConnection(Platform &platform, std::string name, FileHandle handle, DeviceName device);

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
  void switchToReading(Statement statement) override;
  void prepareWriting() override { mode_ = ConnectionMode::Writing; }
  bool endOfFileGeneral() override;
  std::size_t inputPosition() const;
  void viewRecordFrom(std::size_t position);
  // One read of the device into the input buffer; the end of its input and
  // failures stop the run.
  void readInput();
  void writeBytes(const std::string &bytes, Statement statement);

  Platform &platform_;
  const DeviceName device_;
  // The record being built by write statements, shown whole when it ends.
  std::string record_;
  bool recordStarted_ = false;
  ConsoleRecordState recordState_;
  std::array<char, CONSOLE_LINE_SIZE> input_{};
  std::size_t inputFilled_ = 0;
};

} // namespace textio
