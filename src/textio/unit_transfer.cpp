// Moving bytes between a unit and its file: refills and the line end that
// completes an unterminated last line, the cut of a file at its first write
// statement, whole-buffer writes, device records by the console's rules,
// the end-of-file test and the rewind.
#include "textio/unit_table.h"

#include <algorithm>
#include <cstring>

#include "textio/unit_errors.h"

namespace textio {
namespace {

void emptyBufferAt(UnitConnection &connection, std::uint64_t offset) {
  connection.blockStart = offset;
  connection.position = 0;
  connection.filled = 0;
  connection.dirty = false;
  connection.recordEnd = RecordEndState::None;
  connection.lineEndSupplied = false;
  connection.recordEndBeforeBuffer.reset();
}

bool isRecordEndByte(char byte) {
  return byte == '\r' || byte == '\n';
}

// Where the first CR or LF stands in bytes, or bytes.size() when none does.
std::size_t recordEndIn(std::string_view bytes) {
  const std::size_t lineFeed = std::min(bytes.find('\n'), bytes.size());
  return std::min(bytes.substr(0, lineFeed).find('\r'), lineFeed);
}

} // namespace

// --- Reading ---

char UnitTable::nextChar(int unit) {
  UnitConnection &connection = connected(unit);
  if (connection.mode == ConnectionMode::Writing)
    switchToReading(connection, Statement::Read);
  if (connection.recordEnd == RecordEndState::GivenBack) {
    connection.recordEnd = RecordEndState::Returned;
    return '\n';
  }
  if (connection.position < connection.filled) {
    const char byte = connection.buffer[connection.position++];
    if (isRecordEndByte(byte))
      return takeRecordEnd(connection, byte);
    connection.recordEnd = RecordEndState::None;
    return byte;
  }
  return nextCharAfterBuffer(connection);
}

// The record end that byte, just taken from the buffer, begins, taken whole
// and given as one LF. A CR takes the LF right after it with it, from the
// next block when the CR was the last byte of this one: that refill is the
// one the next byte would need anyway.
char UnitTable::takeRecordEnd(UnitConnection &connection, char byte) {
  if (byte == '\r') {
    if (connection.position == connection.filled)
      refill(connection, Statement::Read);
    if (connection.position < connection.filled && connection.buffer[connection.position] == '\n')
      ++connection.position;
  }
  connection.recordEnd = RecordEndState::Returned;
  return '\n';
}

char UnitTable::nextCharAfterBuffer(UnitConnection &connection) {
  const bool lineEndAlreadySupplied = connection.lineEndSupplied;
  refill(connection, Statement::Read);
  if (connection.filled > 0) {
    const char byte = connection.buffer[connection.position++];
    if (isRecordEndByte(byte))
      return takeRecordEnd(connection, byte);
    connection.recordEnd = RecordEndState::None;
    return byte;
  }
  if (lineEndAlreadySupplied || fileEndsWithRecordEnd(connection))
    errorStop(ErrorNumber::EndOfInput, Statement::Read, connection.name);
  connection.lineEndSupplied = true;
  connection.recordEnd = RecordEndState::Returned;
  return '\n';
}

void UnitTable::unreadChar(int unit) {
  UnitConnection &connection = connected(unit);
  if (connection.recordEnd == RecordEndState::Returned) {
    connection.recordEnd = RecordEndState::GivenBack;
    return;
  }
  if (connection.position > 0)
    --connection.position;
}

// Bytes in the buffer are looked through at once; only where the buffer runs
// out, or a CR ends it whose LF may follow in the next block, does nextChar
// take over, to refill or to supply the last line end.
void UnitTable::skipRestOfRecord(int unit) {
  UnitConnection &connection = connected(unit);
  for (;;) {
    if (connection.mode == ConnectionMode::Reading && connection.position < connection.filled &&
        connection.recordEnd != RecordEndState::GivenBack) {
      const char *start = connection.buffer.data() + connection.position;
      const std::size_t available = connection.filled - connection.position;
      const std::size_t end = recordEndIn(std::string_view(start, available));
      const bool decided = end < available && (start[end] == '\n' || end + 1 < available);
      if (decided) {
        const bool pair = start[end] == '\r' && start[end + 1] == '\n';
        connection.position += end + (pair ? 2 : 1);
        connection.recordEnd = RecordEndState::None;
        return;
      }
      connection.position += end;
    }
    if (nextChar(unit) == '\n')
      return;
  }
}

std::size_t UnitTable::takeRecordData(int unit, std::span<char> target) {
  UnitConnection &connection = connected(unit);
  std::size_t stored = 0;
  while (stored < target.size()) {
    if (connection.mode == ConnectionMode::Reading && connection.position < connection.filled &&
        connection.recordEnd != RecordEndState::GivenBack) {
      const std::size_t available =
          std::min(connection.filled - connection.position, target.size() - stored);
      const std::string_view bytes(connection.buffer.data() + connection.position, available);
      const std::size_t taken = recordEndIn(bytes);
      std::memcpy(target.data() + stored, bytes.data(), taken);
      stored += taken;
      connection.position += taken;
      if (taken < available)
        return stored;
      continue;
    }
    const char byte = nextChar(unit);
    if (byte == '\n') {
      unreadChar(unit);
      return stored;
    }
    target[stored++] = byte;
  }
  return stored;
}

// With the record's end among the unread buffered bytes, and for a CR the
// byte after it too, takeRecordData's first view already decides: it stores
// up to the first CR or LF, at most target.size() bytes, and never calls
// nextChar. skipRestOfRecord then finds that same record end, the first one
// after what was stored, also in the buffer, and steps over it and over the
// LF of a CR LF. Neither refills or touches the supplied line end, so one
// search for the LF and one for a CR before it give the same bytes and the
// same position.
std::optional<std::size_t> UnitTable::takeBufferedRecord(UnitConnection &connection,
                                                         std::span<char> target) {
  if (connection.mode != ConnectionMode::Reading || connection.position >= connection.filled ||
      connection.recordEnd == RecordEndState::GivenBack)
    return std::nullopt;
  const char *start = connection.buffer.data() + connection.position;
  const std::size_t available = connection.filled - connection.position;
  const void *lineFeed = std::memchr(start, '\n', available);
  const std::size_t searched =
      lineFeed ? static_cast<std::size_t>(static_cast<const char *>(lineFeed) - start) : available;
  const void *carriageReturn = std::memchr(start, '\r', searched);
  std::size_t recordLength = searched;
  std::size_t endLength = 1;
  if (carriageReturn) {
    recordLength = static_cast<std::size_t>(static_cast<const char *>(carriageReturn) - start);
    // Whether an LF follows is the next block's to say.
    if (recordLength + 1 == available)
      return std::nullopt;
    endLength = start[recordLength + 1] == '\n' ? 2 : 1;
  } else if (!lineFeed) {
    return std::nullopt;
  }
  const std::size_t stored = std::min(recordLength, target.size());
  std::memcpy(target.data(), start, stored);
  connection.position += recordLength + endLength;
  return stored;
}

// One block at the logical position: a read at that offset, or for a
// stream and a device the next bytes in sequence.
void UnitTable::refill(UnitConnection &connection, Statement statement) {
  const std::uint64_t offset = connection.logicalPosition();
  if (connection.filled > 0)
    connection.recordEndBeforeBuffer = isRecordEndByte(connection.buffer[connection.filled - 1]);
  connection.blockStart = offset;
  connection.position = 0;
  connection.filled = 0;
  Outcome<std::size_t> outcome;
  if (connection.kind == ConnectionKind::DiskFile && !connection.sequential) {
    outcome =
        platform_.readAt(connection.handle, offset, connection.buffer.data(), DISK_BUFFER_SIZE);
  } else {
    const std::size_t size =
        connection.kind == ConnectionKind::DiskFile ? DISK_BUFFER_SIZE : DEVICE_BUFFER_SIZE;
    outcome = platform_.read(connection.handle, connection.buffer.data(), size);
    if (outcome.cause == FailureCause::BrokenPipe)
      outcome = {};
  }
  if (!outcome.succeeded())
    errorStop(ErrorNumber::ReadFailed, statement, connection.name);
  connection.filled = outcome.value;
  if (connection.filled > 0)
    connection.lineEndSupplied = false;
}

// Whether a reader at the end of the file has all of its last record. An
// empty file has no record to complete.
bool UnitTable::fileEndsWithRecordEnd(UnitConnection &connection) {
  if (connection.blockStart == 0)
    return true;
  if (connection.recordEndBeforeBuffer)
    return *connection.recordEndBeforeBuffer;
  if (connection.kind == ConnectionKind::Device || connection.sequential)
    return true;
  // Only after a switch from writing: the old block is gone, so ask the file.
  char last = '\n';
  const Outcome<std::size_t> outcome =
      platform_.readAt(connection.handle, connection.blockStart - 1, &last, 1);
  if (!outcome.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Read, connection.name);
  return outcome.value == 0 || isRecordEndByte(last);
}

void UnitTable::switchToReading(UnitConnection &connection, Statement statement) {
  if (connection.kind == ConnectionKind::DiskFile && connection.dirty)
    writeBuffer(connection, statement);
  const std::uint64_t offset =
      connection.kind == ConnectionKind::DiskFile ? connection.logicalPosition() : 0;
  emptyBufferAt(connection, offset);
  connection.mode = ConnectionMode::Reading;
}

// --- Writing ---

void UnitTable::prepareWriting(UnitConnection &connection) {
  if (connection.kind == ConnectionKind::Device) {
    connection.mode = ConnectionMode::Writing;
    return;
  }
  if (connection.mode == ConnectionMode::Reading)
    switchToWriting(connection);
}

// The cut: from the first write statement on, the file holds exactly what is
// written. A file that has nothing beyond the position is not cut, so an
// empty file that could only be opened for reading is refused at its first
// write of bytes rather than here.
void UnitTable::switchToWriting(UnitConnection &connection) {
  const std::uint64_t offset = connection.logicalPosition();
  if (connection.sequential) {
    // A stream is written through: there is nothing to cut in it.
    emptyBufferAt(connection, offset);
    connection.mode = ConnectionMode::Writing;
    return;
  }
  const Outcome<std::uint64_t> size = platform_.fileSize(connection.handle);
  if (!size.succeeded())
    errorStop(writeErrorFor(size.cause), Statement::Write, connection.name);
  if (size.value > offset) {
    const FailureCause cause = platform_.cut(connection.handle, offset);
    if (cause != FailureCause::None)
      errorStop(writeErrorFor(cause), Statement::Write, connection.name);
  }
  emptyBufferAt(connection, offset);
  connection.mode = ConnectionMode::Writing;
}

void UnitTable::putChars(int unit, std::string_view bytes) {
  UnitConnection &connection = connected(unit);
  if (connection.kind == ConnectionKind::Device) {
    // A device record is shown whole when it ends, however long it grew.
    const std::size_t needed = connection.position + bytes.size();
    if (needed > connection.buffer.size())
      connection.buffer.resize(needed);
    std::memcpy(connection.buffer.data() + connection.position, bytes.data(), bytes.size());
    connection.position = needed;
    connection.dirty = true;
    return;
  }
  if (connection.mode == ConnectionMode::Reading)
    switchToWriting(connection);
  while (!bytes.empty()) {
    // A full buffer is written only when a further byte needs its room.
    if (connection.position == DISK_BUFFER_SIZE) {
      writeBuffer(connection, Statement::Write);
      connection.blockStart += DISK_BUFFER_SIZE;
      connection.position = 0;
    }
    const std::size_t count = std::min(bytes.size(), DISK_BUFFER_SIZE - connection.position);
    std::memcpy(connection.buffer.data() + connection.position, bytes.data(), count);
    connection.position += count;
    connection.dirty = true;
    bytes.remove_prefix(count);
  }
}

void UnitTable::endRecord(int unit) {
  UnitConnection &connection = connected(unit);
  if (connection.kind == ConnectionKind::DiskFile) {
    putChars(unit, "\r\n");
    return;
  }
  std::string bytes;
  renderConsoleRecord(std::string_view(connection.buffer.data(), connection.position), false,
                      connection.record, bytes);
  connection.position = 0;
  connection.dirty = false;
  if (!bytes.empty())
    writeDeviceBytes(connection, bytes, Statement::Write);
}

void UnitTable::putRecordGeneral(int unit, std::string_view bytes) {
  putChars(unit, bytes);
  endRecord(unit);
}

// The buffer as it stands goes to the file at blockStart. After a failure
// the bytes count as gone: the failure is reported once, not again by the
// close.
void UnitTable::writeBuffer(UnitConnection &connection, Statement statement) {
  connection.dirty = false;
  const FailureCause cause = writeBlock(connection);
  if (cause != FailureCause::None)
    errorStop(writeErrorFor(cause), statement, connection.name);
}

FailureCause UnitTable::writeBlock(UnitConnection &connection) {
  if (!connection.sequential)
    return platform_.writeAt(connection.handle, connection.blockStart, connection.buffer.data(),
                             connection.position);
  return streamWriteFailure(
      platform_.write(connection.handle, connection.buffer.data(), connection.position),
      connection.position);
}

void UnitTable::writeDeviceBytes(UnitConnection &connection, const std::string &bytes,
                                 Statement statement) {
  const FailureCause cause = streamWriteFailure(
      platform_.write(connection.handle, bytes.data(), bytes.size()), bytes.size());
  if (cause == FailureCause::None)
    return;
  // The failure is reported here, once: the close owes the device nothing.
  connection.record.lineEndPending = false;
  errorStop(writeErrorFor(cause), statement, connection.name);
}

void UnitTable::emptyUnit(int unit) {
  UnitConnection &connection = connected(unit);
  if (connection.kind == ConnectionKind::Device)
    return;
  emptyBufferAt(connection, 0);
  switchToWriting(connection);
}

// --- Positioning ---

bool UnitTable::endOfFileGeneral(int unit) {
  UnitConnection &connection = connected(unit);
  if (connection.kind == ConnectionKind::Device)
    errorStop(ErrorNumber::EndOfFileTestOnDevice, Statement::EndOfFileTest, connection.name);
  const bool reading = connection.mode == ConnectionMode::Reading;
  if (reading && connection.position < connection.filled)
    return false;
  if (!connection.sequential) {
    const Outcome<std::uint64_t> size = platform_.fileSize(connection.handle);
    if (!size.succeeded())
      errorStop(ErrorNumber::ReadFailed, Statement::EndOfFileTest, connection.name);
    if (connection.logicalPosition() < size.value)
      return false;
    // A regular file that has a size has nothing beyond it.
    if (size.value > 0 || !reading)
      return true;
  } else if (!reading) {
    return true;
  }
  // A stream has no size, and some files report none (those of /proc): one
  // refill asks, and the bytes it brings are the next ones read.
  refill(connection, Statement::EndOfFileTest);
  return connection.filled == 0;
}

void UnitTable::rewindUnit(int unit) {
  UnitConnection &connection = connected(unit);
  // A stream's bytes, once read, cannot be read again.
  if (connection.kind == ConnectionKind::Device || connection.sequential)
    errorStop(ErrorNumber::RewindOfDevice, Statement::Rewind, connection.name);
  if (connection.mode == ConnectionMode::Writing && connection.dirty)
    writeBuffer(connection, Statement::Rewind);
  emptyBufferAt(connection, 0);
  connection.mode = ConnectionMode::Reading;
}

} // namespace textio
