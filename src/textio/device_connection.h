// A unit connected to a device by a reserved name: the console, standard
// error, the null device, a serial or printer port. It writes every record
// when the record ends, by the console's record rules (the first character
// of a record is its carriage control, and its line end is owed until the
// next record or the close), with a record state of its own. A device has
// no end of file to test and cannot be rewound.
#pragma once

#include <array>

#include "textio/console_record.h"
#include "textio/unit_connection.h"
#include "textio/unit_names.h"

namespace textio {

class DeviceConnection final : public UnitConnection {
public:
  DeviceConnection(Platform &platform, std::string name, FileHandle handle, DeviceTarget device);

  DeviceTarget device() const { return device_; }
  // Standard output and standard error are used, never opened or closed.
  bool usesStandardStream() const {
    return device_ == DeviceTarget::Console || device_ == DeviceTarget::StandardError;
  }

  // --- RecordSource: bytes as the device delivers them, to an LF ---
  char nextChar() override;
  void unreadChar() override;
  void skipRestOfRecord() override;

  std::size_t takeRecordData(std::span<char> target) override;
  void putChars(std::string_view bytes) override;
  void endRecord() override;
  void rewind() override;
  void empty() override {}
  void close(std::vector<ErrorStop> &failures) override;

private:
  void switchToReading(Statement statement) override;
  void prepareWriting() override { mode_ = ConnectionMode::Writing; }
  bool endOfFileGeneral() override;
  void writeBytes(const std::string &bytes, Statement statement);

  Platform &platform_;
  const DeviceTarget device_;
  // The buffer holds the record being built, position its length: it grows
  // for a longer record, which is shown whole when it ends.
  ConsoleRecordState record_;
  std::array<char, DEVICE_BUFFER_SIZE> input_{};
  std::size_t inputPosition_ = 0;
  std::size_t inputFilled_ = 0;
};

} // namespace textio
