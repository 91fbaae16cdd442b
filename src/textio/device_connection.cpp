// A device connection: each record written whole with its line end, in one
// platform write at its record end; input read as the device delivers it,
// with the console's record ends.
#include "textio/device_connection.h"

#include "textio/unit_errors.h"

namespace textio {

DeviceConnection::DeviceConnection(Platform &platform, std::string name, FileHandle handle,
                                   DeviceName device, std::optional<ScreenLine> screenLine)
    : UnitConnection(ConnectionKind::Device, std::move(name), handle, ConnectionMode::Reading,
                     CONSOLE_LINE_SIZE),
      platform_(platform), device_(device), screenLine_(screenLine) {
  viewRecordFrom(0);
}

// --- Reading ---

std::size_t DeviceConnection::inputPosition() const {
  return static_cast<std::size_t>(viewNext() - input_.data());
}

void DeviceConnection::viewRecordFrom(std::size_t position) {
  const std::string_view unread(input_.data() + position, inputFilled_ - position);
  const std::size_t end = record_end::firstEndIn(unread);
  setRecordView(unread.data(), unread.data() + end, end < unread.size());
}

void DeviceConnection::readInput() {
  const Outcome<std::size_t> outcome =
      endOfInputAtBrokenPipe(platform_.read(handle_, input_.data(), input_.size()));
  if (!outcome.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Read, name_, outcome.cause);
  if (outcome.value == 0)
    errorStop(ErrorNumber::EndOfInput, Statement::Read, name_);
  // The new bytes replace the old from index 0, so whatever was still unread is gone.
  inputFilled_ = outcome.value;
  viewRecordFrom(0);
}

bool DeviceConnection::bringMoreOfRecord() {
  if (mode_ == ConnectionMode::Writing)
    switchToReading(Statement::Read);
  readInput();
  // False means the read began with a CR or LF: the record ended without another byte.
  return !recordBytes().empty();
}

void DeviceConnection::skipRestOfRecord() {
  for (;;) {
    const std::size_t position = inputPosition();
    const std::string_view unread(input_.data() + position, inputFilled_ - position);
    // Only an LF finishes the skip. From the CR in "AB\r\nCD" it is found at 1, so the next view
    // starts at "CD".
    const std::size_t lineFeed = unread.find('\n');
    if (lineFeed != std::string_view::npos) {
      viewRecordFrom(position + lineFeed + 1);
      return;
    }
    readInput();
  }
}

void DeviceConnection::dropFirstByteOfRecord() {
  if (inputPosition() == inputFilled_)
    readInput();
  // A read brings at least one byte, so the step stays within inputFilled_.
  viewRecordFrom(inputPosition() + 1);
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
  record_ += bytes;
  recordStarted_ = true;
}

void DeviceConnection::endRecord() {
  writeRecord(Statement::Write, nullptr);
}

// Written at once, so no line end is ever owed: what follows on the device,
// the run's own or another program's, starts on a line of its own. A
// failure stops the statement, or at the close is added to failures,
// reported once.
void DeviceConnection::writeRecord(Statement statement, std::vector<ErrorStop> *failures) {
  const std::string bytes = record_ + std::string(RECORD_END);
  record_.clear();
  recordStarted_ = false;
  if (screenLine_)
    screenLine_->screen.startLineFor(screenLine_->stream);
  const FailureCause cause =
      streamWriteFailure(platform_.write(handle_, bytes.data(), bytes.size()), bytes.size());
  if (cause == FailureCause::None)
    return;
  if (!failures)
    errorStop(writeErrorFor(cause), statement, name_, cause);
  failures->emplace_back(writeErrorFor(cause), statement, name_, cause);
}

// A record not ended yet is shown as if it had been.
void DeviceConnection::close(std::vector<ErrorStop> &failures) {
  if (recordStarted_)
    writeRecord(Statement::Close, &failures);
  if (usesStandardStream())
    return;
  if (const FailureCause cause = platform_.close(handle_); cause != FailureCause::None)
    failures.emplace_back(ErrorNumber::CloseFailed, Statement::Close, name_, cause);
}

} // namespace textio
