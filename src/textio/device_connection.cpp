// A device connection: records shown by the console's rules, one platform
// write at each record end, the owed line end written at the close; input
// read as the device delivers it, with the console's record ends.
#include "textio/device_connection.h"

#include "textio/unit_errors.h"

namespace textio {

// Input and output share the handle and the mode but no bytes. Reading works on a view into
// input_: readInput fills the array, viewRecordFrom sets the view up to the next record end, and
// the read position is derived from that view rather than stored. Writing gathers a record in
// record_, and endRecord or close renders it through recordState_. The empty view made here sends
// the first read to the device.
DeviceConnection::DeviceConnection(Platform &platform, std::string name, FileHandle handle,
                                   DeviceName device)
    : UnitConnection(ConnectionKind::Device, std::move(name), handle, ConnectionMode::Reading,
                     CONSOLE_LINE_SIZE),
      platform_(platform), device_(device) {
  viewRecordFrom(0);
}

// --- Reading ---

std::size_t DeviceConnection::inputPosition() const {
  return static_cast<std::size_t>(viewNext() - input_.data());
}

void DeviceConnection::viewRecordFrom(std::size_t position) {
  // position must not exceed inputFilled_, or the length wraps. With "AB\r\nCD" held, position 0
  // views "AB" with its end found; position 4 views "CD" without one, so more may follow.
  const std::string_view unread(input_.data() + position, inputFilled_ - position);
  const std::size_t end = consoleRecordEnd(unread);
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
  std::string bytes;
  // Records " A" and "0B" give "A", then "\r\n\r\nB". An empty first record gives no bytes, yet
  // owes its line end.
  renderConsoleRecord(record_, FormatEnd::Plain, recordState_, bytes);
  record_.clear();
  recordStarted_ = false;
  if (!bytes.empty())
    writeBytes(bytes, Statement::Write);
}

void DeviceConnection::writeBytes(const std::string &bytes, Statement statement) {
  const FailureCause cause =
      streamWriteFailure(platform_.write(handle_, bytes.data(), bytes.size()), bytes.size());
  if (cause == FailureCause::None)
    return;
  // The failure is reported here, once: the close owes the device nothing.
  recordState_.lineEndPending = false;
  errorStop(writeErrorFor(cause), statement, name_, cause);
}

// A record not ended yet is shown, then the owed line end.
void DeviceConnection::close(std::vector<ErrorStop> &failures) {
  std::string bytes;
  // Rendering sets lineEndPending, so it must precede the test below.
  if (recordStarted_)
    renderConsoleRecord(record_, FormatEnd::Plain, recordState_, bytes);
  if (recordState_.lineEndPending)
    bytes += RECORD_END;
  recordStarted_ = false;
  recordState_.lineEndPending = false;
  if (!bytes.empty()) {
    const FailureCause cause =
        streamWriteFailure(platform_.write(handle_, bytes.data(), bytes.size()), bytes.size());
    // Failures are collected instead of stopping, so the handle is still closed.
    if (cause != FailureCause::None)
      failures.emplace_back(writeErrorFor(cause), Statement::Close, name_, cause);
  }
  if (usesStandardStream())
    return;
  if (const FailureCause cause = platform_.close(handle_); cause != FailureCause::None)
    failures.emplace_back(ErrorNumber::CloseFailed, Statement::Close, name_, cause);
}

} // namespace textio
