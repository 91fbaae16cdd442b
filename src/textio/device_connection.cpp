// A device connection: records shown by the console's rules, one platform
// write at each record end, the owed line end written at the close.
#include "textio/device_connection.h"

#include "textio/unit_errors.h"

namespace textio {

DeviceConnection::DeviceConnection(Platform &platform, std::string name, FileHandle handle,
                                   DeviceTarget device)
    : UnitConnection(ConnectionKind::Device, std::move(name), handle, ConnectionMode::Reading,
                     DEVICE_BUFFER_SIZE),
      platform_(platform), device_(device) {}

// --- Reading ---

char DeviceConnection::nextChar() {
  if (mode_ == ConnectionMode::Writing)
    switchToReading(Statement::Read);
  if (inputPosition_ < inputFilled_)
    return input_[inputPosition_++];
  Outcome<std::size_t> outcome = platform_.read(handle_, input_.data(), input_.size());
  if (outcome.cause == FailureCause::BrokenPipe)
    outcome = {};
  if (!outcome.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Read, name_, outcome.cause);
  if (outcome.value == 0)
    errorStop(ErrorNumber::EndOfInput, Statement::Read, name_);
  inputPosition_ = 0;
  inputFilled_ = outcome.value;
  return input_[inputPosition_++];
}

void DeviceConnection::unreadChar() {
  if (inputPosition_ > 0)
    --inputPosition_;
}

void DeviceConnection::skipRestOfRecord() {
  while (nextChar() != '\n') {
  }
}

std::size_t DeviceConnection::takeRecordData(std::span<char> target) {
  std::size_t stored = 0;
  while (stored < target.size()) {
    const char byte = nextChar();
    if (byte == '\r' || byte == '\n') {
      unreadChar();
      break;
    }
    target[stored++] = byte;
  }
  return stored;
}

void DeviceConnection::switchToReading(Statement) {
  mode_ = ConnectionMode::Reading;
}

bool DeviceConnection::endOfFileGeneral() {
  errorStop(ErrorNumber::EndOfFileTestOnDevice, Statement::EndOfFileTest, name_);
}

void DeviceConnection::rewind() {
  errorStop(ErrorNumber::RewindOfDevice, Statement::Rewind, name_);
}

// --- Writing ---

void DeviceConnection::putChars(std::string_view bytes) {
  const std::size_t needed = position_ + bytes.size();
  if (needed > buffer_.size())
    buffer_.resize(needed);
  std::memcpy(buffer_.data() + position_, bytes.data(), bytes.size());
  position_ = needed;
  dirty_ = true;
}

void DeviceConnection::endRecord() {
  std::string bytes;
  renderConsoleRecord(std::string_view(buffer_.data(), position_), false, record_, bytes);
  position_ = 0;
  dirty_ = false;
  if (!bytes.empty())
    writeBytes(bytes, Statement::Write);
}

void DeviceConnection::writeBytes(const std::string &bytes, Statement statement) {
  const FailureCause cause =
      streamWriteFailure(platform_.write(handle_, bytes.data(), bytes.size()), bytes.size());
  if (cause == FailureCause::None)
    return;
  // The failure is reported here, once: the close owes the device nothing.
  record_.lineEndPending = false;
  errorStop(writeErrorFor(cause), statement, name_, cause);
}

// A record not ended yet is shown, then the owed line end.
void DeviceConnection::close(std::vector<ErrorStop> &failures) {
  std::string bytes;
  if (dirty_)
    renderConsoleRecord(std::string_view(buffer_.data(), position_), false, record_, bytes);
  if (record_.lineEndPending)
    bytes += RECORD_END;
  dirty_ = false;
  record_.lineEndPending = false;
  if (!bytes.empty()) {
    const FailureCause cause =
        streamWriteFailure(platform_.write(handle_, bytes.data(), bytes.size()), bytes.size());
    if (cause != FailureCause::None)
      failures.emplace_back(writeErrorFor(cause), Statement::Close, name_, cause);
  }
  if (usesStandardStream())
    return;
  if (const FailureCause cause = platform_.close(handle_); cause != FailureCause::None)
    failures.emplace_back(ErrorNumber::CloseFailed, Statement::Close, name_, cause);
}

} // namespace textio
