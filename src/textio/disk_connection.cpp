// A disk connection moving bytes between its block buffer and its file:
// refills and the record ends they hold, the line end that completes an
// unterminated last line, the cut at the first write statement, whole-buffer
// writes, the end-of-file test and the rewind.
#include "textio/disk_connection.h"

#include <algorithm>

#include "textio/unit_errors.h"

namespace textio {
namespace {

bool isRecordEndByte(char byte) {
  return byte == '\r' || byte == '\n';
}

// Where the first CR or LF stands in bytes, or bytes.size() when none does.
std::size_t recordEndIn(std::string_view bytes) {
  const std::size_t lineFeed = std::min(bytes.find('\n'), bytes.size());
  return std::min(bytes.substr(0, lineFeed).find('\r'), lineFeed);
}

} // namespace

DiskConnection::DiskConnection(Platform &platform, std::string name, FileHandle handle,
                               bool existed, bool sequential, std::optional<FileIdentity> identity)
    : UnitConnection(ConnectionKind::DiskFile, std::move(name), handle,
                     existed ? ConnectionMode::Reading : ConnectionMode::Writing, DISK_BUFFER_SIZE),
      platform_(platform), sequential_(sequential), identity_(identity) {
  enterMode(mode_);
}

void DiskConnection::enterMode(ConnectionMode mode) {
  mode_ = mode;
  writeLimit_ = mode == ConnectionMode::Writing ? DISK_BUFFER_SIZE : 0;
}

void DiskConnection::emptyBufferAt(std::uint64_t offset) {
  blockStart_ = offset;
  position_ = 0;
  filled_ = 0;
  dirty_ = false;
  recordEnd_ = RecordEndState::None;
  lineEndSupplied_ = false;
  recordEndBeforeBuffer_.reset();
}

// --- Reading ---

char DiskConnection::nextChar() {
  if (mode_ == ConnectionMode::Writing)
    switchToReading(Statement::Read);
  if (recordEnd_ == RecordEndState::GivenBack) {
    recordEnd_ = RecordEndState::Returned;
    return '\n';
  }
  if (position_ < filled_) {
    const char byte = buffer_[position_++];
    if (isRecordEndByte(byte))
      return takeRecordEnd(byte);
    recordEnd_ = RecordEndState::None;
    return byte;
  }
  return nextCharAfterBuffer();
}

// The record end that byte, just taken from the buffer, begins, taken whole
// and given as one LF. A CR takes the LF right after it with it, from the
// next block when the CR was the last byte of this one: that refill is the
// one the next byte would need anyway.
char DiskConnection::takeRecordEnd(char byte) {
  if (byte == '\r') {
    if (position_ == filled_)
      refill(Statement::Read);
    if (position_ < filled_ && buffer_[position_] == '\n')
      ++position_;
  }
  recordEnd_ = RecordEndState::Returned;
  return '\n';
}

char DiskConnection::nextCharAfterBuffer() {
  const bool lineEndAlreadySupplied = lineEndSupplied_;
  refill(Statement::Read);
  if (filled_ > 0) {
    const char byte = buffer_[position_++];
    if (isRecordEndByte(byte))
      return takeRecordEnd(byte);
    recordEnd_ = RecordEndState::None;
    return byte;
  }
  if (lineEndAlreadySupplied || fileEndsWithRecordEnd())
    errorStop(ErrorNumber::EndOfInput, Statement::Read, name_);
  lineEndSupplied_ = true;
  recordEnd_ = RecordEndState::Returned;
  return '\n';
}

void DiskConnection::unreadChar() {
  if (recordEnd_ == RecordEndState::Returned) {
    recordEnd_ = RecordEndState::GivenBack;
    return;
  }
  if (position_ > 0)
    --position_;
}

// Bytes in the buffer are looked through at once; only where the buffer runs
// out, or a CR ends it whose LF may follow in the next block, does nextChar
// take over, to refill or to supply the last line end.
void DiskConnection::skipRestOfRecord() {
  for (;;) {
    if (mode_ == ConnectionMode::Reading && position_ < filled_ &&
        recordEnd_ != RecordEndState::GivenBack) {
      const char *start = buffer_.data() + position_;
      const std::size_t available = filled_ - position_;
      const std::size_t end = recordEndIn(std::string_view(start, available));
      const bool decided = end < available && (start[end] == '\n' || end + 1 < available);
      if (decided) {
        const bool pair = start[end] == '\r' && start[end + 1] == '\n';
        position_ += end + (pair ? 2 : 1);
        recordEnd_ = RecordEndState::None;
        return;
      }
      position_ += end;
    }
    if (nextChar() == '\n')
      return;
  }
}

// A connection that is writing switches to reading at its next byte, so
// only a reading one has bytes at hand; a record end given back comes
// before them.
std::string_view DiskConnection::bufferedBytes() {
  if (mode_ != ConnectionMode::Reading || position_ >= filled_ ||
      recordEnd_ == RecordEndState::GivenBack)
    return {};
  return {buffer_.data() + position_, filled_ - position_};
}

void DiskConnection::skipBufferedBytes(std::size_t count) {
  position_ += count;
  recordEnd_ = RecordEndState::None;
}

std::size_t DiskConnection::takeRecordData(std::span<char> target) {
  std::size_t stored = 0;
  while (stored < target.size()) {
    if (mode_ == ConnectionMode::Reading && position_ < filled_ &&
        recordEnd_ != RecordEndState::GivenBack) {
      const std::size_t available = std::min(filled_ - position_, target.size() - stored);
      const std::string_view bytes(buffer_.data() + position_, available);
      const std::size_t taken = recordEndIn(bytes);
      std::memcpy(target.data() + stored, bytes.data(), taken);
      stored += taken;
      position_ += taken;
      if (taken < available)
        return stored;
      continue;
    }
    const char byte = nextChar();
    if (byte == '\n') {
      unreadChar();
      return stored;
    }
    target[stored++] = byte;
  }
  return stored;
}

std::size_t DiskConnection::takeRecordGeneral(std::span<char> target) {
  if (const std::optional<std::size_t> stored = takeRecordEndingInBuffer(target))
    return *stored;
  return UnitConnection::takeRecordGeneral(target);
}

// takeRecordData and skipRestOfRecord for a record whose end, and for a CR
// the byte after it, is among the unread buffered bytes.
//   Takes: such a record, found with one search for the LF and one for a CR
//   before it.
//   Declines: a record whose end is not in the buffer, or ends it with a CR.
//   Equivalent to: takeRecordData, whose first view of the buffer already
//   decides: it stores up to the first CR or LF, at most target.size()
//   bytes, and never calls nextChar; then skipRestOfRecord, which finds that
//   same record end in the buffer and steps over it and over the LF of a
//   CR LF. Neither refills or touches the supplied line end.
std::optional<std::size_t> DiskConnection::takeRecordEndingInBuffer(std::span<char> target) {
  if (mode_ != ConnectionMode::Reading || position_ >= filled_ ||
      recordEnd_ == RecordEndState::GivenBack)
    return std::nullopt;
  const char *start = buffer_.data() + position_;
  const std::size_t available = filled_ - position_;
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
  position_ += recordLength + endLength;
  return stored;
}

// One block at the logical position: a read at that offset, or for a
// stream the next bytes in sequence.
void DiskConnection::refill(Statement statement) {
  const std::uint64_t offset = logicalPosition();
  if (filled_ > 0)
    recordEndBeforeBuffer_ = isRecordEndByte(buffer_[filled_ - 1]);
  blockStart_ = offset;
  position_ = 0;
  filled_ = 0;
  Outcome<std::size_t> outcome;
  if (!sequential_) {
    outcome = platform_.readAt(handle_, offset, buffer_.data(), DISK_BUFFER_SIZE);
  } else {
    outcome = platform_.read(handle_, buffer_.data(), DISK_BUFFER_SIZE);
    // A pipe whose writer has gone has ended.
    if (outcome.cause == FailureCause::BrokenPipe)
      outcome = {};
  }
  if (!outcome.succeeded())
    errorStop(ErrorNumber::ReadFailed, statement, name_, outcome.cause);
  filled_ = outcome.value;
  if (filled_ > 0)
    lineEndSupplied_ = false;
}

// Whether a reader at the end of the file has all of its last record. An
// empty file has no record to complete.
bool DiskConnection::fileEndsWithRecordEnd() {
  if (blockStart_ == 0)
    return true;
  if (recordEndBeforeBuffer_)
    return *recordEndBeforeBuffer_;
  if (sequential_)
    return true;
  // Only after a switch from writing: the old block is gone, so ask the file.
  char last = '\n';
  const Outcome<std::size_t> outcome = platform_.readAt(handle_, blockStart_ - 1, &last, 1);
  if (!outcome.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Read, name_, outcome.cause);
  return outcome.value == 0 || isRecordEndByte(last);
}

void DiskConnection::switchToReading(Statement statement) {
  if (dirty_)
    writeBuffer(statement);
  emptyBufferAt(logicalPosition());
  enterMode(ConnectionMode::Reading);
}

// --- Writing ---

void DiskConnection::prepareWriting() {
  if (mode_ == ConnectionMode::Reading)
    switchToWriting();
}

// The cut: from the first write statement on, the file holds exactly what is
// written. A file that has nothing beyond the position is not cut, so an
// empty file that could only be opened for reading is refused at its first
// write of bytes rather than here. A stream is written through: there is
// nothing to cut in it.
void DiskConnection::switchToWriting() {
  const std::uint64_t offset = logicalPosition();
  if (!sequential_) {
    const Outcome<std::uint64_t> size = platform_.fileSize(handle_);
    if (!size.succeeded())
      errorStop(writeErrorFor(size.cause), Statement::Write, name_, size.cause);
    if (size.value > offset) {
      const FailureCause cause = platform_.cut(handle_, offset);
      if (cause != FailureCause::None)
        errorStop(writeErrorFor(cause), Statement::Write, name_, cause);
    }
  }
  emptyBufferAt(offset);
  enterMode(ConnectionMode::Writing);
}

void DiskConnection::putChars(std::string_view bytes) {
  if (mode_ == ConnectionMode::Reading)
    switchToWriting();
  while (!bytes.empty()) {
    // A full buffer is written only when a further byte needs its room.
    if (position_ == DISK_BUFFER_SIZE) {
      writeBuffer(Statement::Write);
      blockStart_ += DISK_BUFFER_SIZE;
      position_ = 0;
    }
    const std::size_t count = std::min(bytes.size(), DISK_BUFFER_SIZE - position_);
    std::memcpy(buffer_.data() + position_, bytes.data(), count);
    position_ += count;
    dirty_ = true;
    bytes.remove_prefix(count);
  }
}

void DiskConnection::endRecord() {
  putChars(RECORD_END);
}

FailureCause DiskConnection::writeBlock() {
  if (!sequential_)
    return platform_.writeAt(handle_, blockStart_, buffer_.data(), position_);
  return streamWriteFailure(platform_.write(handle_, buffer_.data(), position_), position_);
}

// The buffer as it stands goes to the file at blockStart. After a failure
// the bytes count as gone: the failure is reported once, not again by the
// close.
void DiskConnection::writeBuffer(Statement statement) {
  dirty_ = false;
  const FailureCause cause = writeBlock();
  if (cause != FailureCause::None)
    errorStop(writeErrorFor(cause), statement, name_, cause);
}

void DiskConnection::empty() {
  emptyBufferAt(0);
  switchToWriting();
}

// --- Positioning and closing ---

bool DiskConnection::endOfFileGeneral() {
  const bool reading = mode_ == ConnectionMode::Reading;
  if (!sequential_) {
    const Outcome<std::uint64_t> size = platform_.fileSize(handle_);
    if (!size.succeeded())
      errorStop(ErrorNumber::ReadFailed, Statement::EndOfFileTest, name_, size.cause);
    if (logicalPosition() < size.value)
      return false;
    // A regular file that has a size has nothing beyond it.
    if (size.value > 0 || !reading)
      return true;
  } else if (!reading) {
    return true;
  }
  // A stream has no size, and some files report none (those of /proc): one
  // refill asks, and the bytes it brings are the next ones read.
  refill(Statement::EndOfFileTest);
  return filled_ == 0;
}

void DiskConnection::rewind() {
  // A stream's bytes, once read, cannot be read again.
  if (sequential_)
    errorStop(ErrorNumber::RewindOfDevice, Statement::Rewind, name_);
  if (mode_ == ConnectionMode::Writing && dirty_)
    writeBuffer(Statement::Rewind);
  emptyBufferAt(0);
  enterMode(ConnectionMode::Reading);
}

void DiskConnection::close(std::vector<ErrorStop> &failures) {
  if (mode_ == ConnectionMode::Writing && dirty_) {
    dirty_ = false;
    const FailureCause cause = writeBlock();
    if (cause != FailureCause::None)
      failures.emplace_back(writeErrorFor(cause), Statement::Close, name_, cause);
  }
  if (const FailureCause cause = platform_.close(handle_); cause != FailureCause::None)
    failures.emplace_back(ErrorNumber::CloseFailed, Statement::Close, name_, cause);
}

} // namespace textio
