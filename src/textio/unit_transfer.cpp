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
  connection.suppliedLineFeed = SuppliedLineFeed::None;
}

} // namespace

// --- Reading ---

char UnitTable::nextChar(int unit) {
  UnitConnection &connection = connected(unit);
  if (connection.mode == ConnectionMode::Writing)
    switchToReading(connection, Statement::Read);
  if (connection.position < connection.filled)
    return connection.buffer[connection.position++];
  if (connection.suppliedLineFeed == SuppliedLineFeed::GivenBack) {
    connection.suppliedLineFeed = SuppliedLineFeed::Returned;
    return '\n';
  }
  const bool lineFeedAlreadySupplied = connection.suppliedLineFeed == SuppliedLineFeed::Returned;
  // The byte just before the logical position, while the old block still holds it.
  const std::optional<char> byteBefore =
      connection.filled > 0 ? std::optional(connection.buffer[connection.filled - 1])
                            : std::nullopt;
  refill(connection);
  if (connection.filled > 0) {
    connection.suppliedLineFeed = SuppliedLineFeed::None;
    return connection.buffer[connection.position++];
  }
  if (lineFeedAlreadySupplied || fileEndsWithLineFeed(connection, byteBefore))
    errorStop(ErrorNumber::EndOfInput, Statement::Read, connection.name);
  connection.suppliedLineFeed = SuppliedLineFeed::Returned;
  return '\n';
}

void UnitTable::unreadChar(int unit) {
  UnitConnection &connection = connected(unit);
  if (connection.suppliedLineFeed == SuppliedLineFeed::Returned) {
    connection.suppliedLineFeed = SuppliedLineFeed::GivenBack;
    return;
  }
  if (connection.position > 0)
    --connection.position;
}

// Bytes in the buffer are looked through at once; only where the buffer runs
// out does nextChar take over, to refill or to supply the last line end.
void UnitTable::skipRestOfRecord(int unit) {
  UnitConnection &connection = connected(unit);
  for (;;) {
    if (connection.mode == ConnectionMode::Reading && connection.position < connection.filled) {
      const char *start = connection.buffer.data() + connection.position;
      const std::size_t available = connection.filled - connection.position;
      const void *lineFeed = std::memchr(start, '\n', available);
      if (lineFeed) {
        connection.position +=
            static_cast<std::size_t>(static_cast<const char *>(lineFeed) - start) + 1;
        return;
      }
      connection.position = connection.filled;
    }
    if (nextChar(unit) == '\n')
      return;
  }
}

namespace {

// Where the first CR or LF stands in bytes, or bytes.size() when none does.
std::size_t recordEndIn(std::string_view bytes) {
  const std::size_t lineFeed = std::min(bytes.find('\n'), bytes.size());
  return std::min(bytes.substr(0, lineFeed).find('\r'), lineFeed);
}

} // namespace

std::size_t UnitTable::takeRecordData(int unit, std::span<char> target) {
  UnitConnection &connection = connected(unit);
  std::size_t stored = 0;
  while (stored < target.size()) {
    if (connection.mode == ConnectionMode::Reading && connection.position < connection.filled) {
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
    if (byte == '\r' || byte == '\n') {
      unreadChar(unit);
      return stored;
    }
    target[stored++] = byte;
  }
  return stored;
}

// With the record's LF among the unread buffered bytes, takeRecordData's
// first view already decides: it stores up to the first CR or LF, at most
// target.size() bytes, and never calls nextChar. skipRestOfRecord then finds
// that same LF, the first one after what was stored, also in the buffer.
// Neither refills or touches the supplied line end, so one search for the LF
// and one for a CR before it give the same bytes and the same position.
std::optional<std::size_t> UnitTable::takeBufferedRecord(UnitConnection &connection,
                                                         std::span<char> target) {
  if (connection.mode != ConnectionMode::Reading || connection.position >= connection.filled)
    return std::nullopt;
  const char *start = connection.buffer.data() + connection.position;
  const void *lineFeed = std::memchr(start, '\n', connection.filled - connection.position);
  if (!lineFeed)
    return std::nullopt;
  const auto recordLength = static_cast<std::size_t>(static_cast<const char *>(lineFeed) - start);
  const std::size_t limit = std::min(recordLength, target.size());
  const void *carriageReturn = std::memchr(start, '\r', limit);
  const std::size_t stored =
      carriageReturn ? static_cast<std::size_t>(static_cast<const char *>(carriageReturn) - start)
                     : limit;
  std::memcpy(target.data(), start, stored);
  connection.position += recordLength + 1;
  return stored;
}

void UnitTable::refill(UnitConnection &connection) {
  const std::uint64_t offset = connection.logicalPosition();
  emptyBufferAt(connection, offset);
  Outcome<std::size_t> outcome;
  if (connection.kind == ConnectionKind::DiskFile) {
    outcome =
        platform_.readAt(connection.handle, offset, connection.buffer.data(), DISK_BUFFER_SIZE);
  } else {
    outcome = platform_.read(connection.handle, connection.buffer.data(), DEVICE_BUFFER_SIZE);
    if (outcome.cause == FailureCause::BrokenPipe)
      outcome = {};
  }
  if (!outcome.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Read, connection.name);
  connection.filled = outcome.value;
}

// Whether a reader at the end of the file has all of its last record. An
// empty file has no record to complete.
bool UnitTable::fileEndsWithLineFeed(UnitConnection &connection, std::optional<char> byteBefore) {
  if (connection.blockStart == 0)
    return true;
  if (byteBefore)
    return *byteBefore == '\n';
  if (connection.kind == ConnectionKind::Device)
    return true;
  // Only after a switch from writing: the old block is gone, so ask the file.
  char last = '\n';
  const Outcome<std::size_t> outcome =
      platform_.readAt(connection.handle, connection.blockStart - 1, &last, 1);
  if (!outcome.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Read, connection.name);
  return outcome.value == 0 || last == '\n';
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
  const FailureCause cause = platform_.writeAt(connection.handle, connection.blockStart,
                                               connection.buffer.data(), connection.position);
  if (cause != FailureCause::None)
    errorStop(writeErrorFor(cause), statement, connection.name);
}

void UnitTable::writeDeviceBytes(UnitConnection &connection, const std::string &bytes,
                                 Statement statement) {
  const FailureCause cause = streamWriteFailure(
      platform_.write(connection.handle, bytes.data(), bytes.size()), bytes.size());
  if (cause != FailureCause::None)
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
  if (connection.mode == ConnectionMode::Reading && connection.position < connection.filled)
    return false;
  const Outcome<std::uint64_t> size = platform_.fileSize(connection.handle);
  if (!size.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::EndOfFileTest, connection.name);
  return connection.logicalPosition() >= size.value;
}

void UnitTable::rewindUnit(int unit) {
  UnitConnection &connection = connected(unit);
  if (connection.kind == ConnectionKind::Device)
    errorStop(ErrorNumber::RewindOfDevice, Statement::Rewind, connection.name);
  if (connection.mode == ConnectionMode::Writing && connection.dirty)
    writeBuffer(connection, Statement::Rewind);
  emptyBufferAt(connection, 0);
  connection.mode = ConnectionMode::Reading;
}

} // namespace textio
