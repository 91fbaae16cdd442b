// A disk connection moving bytes between its block buffer and its file:
// refills and the record ends they hold, the line end that completes an
// unterminated last line, the cut at the first write statement, whole-buffer
// writes, the end-of-file test and the rewind.
#include "textio/disk_connection.h"

#include <algorithm>

#include "textio/record_end.h"
#include "textio/unit_errors.h"

namespace textio {

DiskConnection::DiskConnection(Platform &platform, std::string name, FileHandle handle,
                               bool existed, bool sequential, std::optional<FileIdentity> identity)
    : UnitConnection(ConnectionKind::DiskFile, std::move(name), handle,
                     existed ? ConnectionMode::Reading : ConnectionMode::Writing, DISK_BUFFER_SIZE),
      platform_(platform), sequential_(sequential), identity_(identity),
      buffer_(2 * DISK_BUFFER_SIZE) {
  emptyBufferAt(0);
}

std::size_t DiskConnection::position() const {
  const char *at = mode_ == ConnectionMode::Writing ? writeNext() : viewNext();
  return static_cast<std::size_t>(at - buffer_.data());
}

void DiskConnection::enterMode(ConnectionMode mode) {
  mode_ = mode;
  forgetRecordEnds();
  if (mode == ConnectionMode::Writing)
    setWriteRoom(buffer_.data(), buffer_.data() + DISK_BUFFER_SIZE);
  else
    setWriteRoom(nullptr, nullptr);
}

// The buffer holds nothing, and its first byte would be the file's byte at
// offset.
void DiskConnection::emptyBufferAt(std::uint64_t offset) {
  blockStart_ = offset;
  filled_ = 0;
  writtenUpTo_ = 0;
  recordEndLength_ = 0;
  lineEndSupplied_ = false;
  atEndOfData_ = false;
  recordEndBeforeBuffer_.reset();
  setRecordView(buffer_.data(), buffer_.data(), false);
  enterMode(mode_);
}

// --- Reading ---

// The record that starts at start, as far as the buffer holds it. The
// bytes from start to searchFrom are known to hold no end byte: after a
// refill they are the part of the record that the block before held, so
// that each byte of a block is searched once, by the one search that every
// reader uses (record_end::find).
//
// A pair whose first byte is the last in the buffer may be completed by the
// next block: the view stops before it without a record end, so that the
// refill that the next byte would need anyway comes first and keeps that
// byte in front of the block. Only at the end of the data is it the end.
void DiskConnection::viewRecordAt(const char *start, const char *searchFrom) {
  const char *dataEnd = buffer_.data() + filled_;
  const record_end::Found found = record_end::find(searchFrom, dataEnd);
  recordEndLength_ = found.length;
  if (found.length == 0) {
    setRecordView(start, dataEnd, false);
    return;
  }
  const bool mayGoOn = found.mayGoOn && !atEndOfData_;
  setRecordView(start, found.end, !mayGoOn);
}

// The line end that completes a last record without one, after the bytes
// in memory. It is not a byte of the file: it never enters the buffer and
// never counts in the logical position.
void DiskConnection::viewSuppliedLineEnd() {
  lineEndSupplied_ = true;
  recordEndLength_ = 0;
  setRecordView(viewNext(), buffer_.data() + filled_, true);
}

bool DiskConnection::bringMoreOfRecord() {
  if (mode_ == ConnectionMode::Writing)
    switchToReading(Statement::Read);
  const std::size_t had = recordBytes().size();
  for (;;) {
    const bool lineEndAlreadySupplied = lineEndSupplied_;
    refill(Statement::Read);
    // The bytes kept in front of the block are the view's, which held no
    // end byte.
    viewRecordAt(buffer_.data(), buffer_.data() + had);
    if (recordBytes().size() > had)
      return true;
    if (recordEndsHere())
      return false;
    // A read of the CR alone: its LF may still come.
    if (!atEndOfData_)
      continue;
    if (filled_ == 0 && (lineEndAlreadySupplied || fileEndsWithRecordEnd()))
      errorStop(ErrorNumber::EndOfInput, Statement::Read, name_);
    viewSuppliedLineEnd();
    return false;
  }
}

// A read statement whose record starts in the buffer and ends beyond it
// starts with the record whole in memory when it is no longer than a block:
// the part that this block holds goes in front of the next one. That
// refill is the one the statement would make at the block's end anyway,
// made before its first value rather than among them. A record that starts
// with the next block waits for its first byte to be needed, as at the end
// of the file no record may come.
void DiskConnection::beginFileReadGeneral() {
  if (mode_ == ConnectionMode::Writing)
    switchToReading(Statement::Read);
  const std::size_t head = recordBytes().size();
  if (!recordEndsHere() && head > 0 && head < DISK_BUFFER_SIZE)
    bringMoreOfRecord();
}

// The record's end is mostly in the view already: then only the next
// record's view is made. Otherwise whatever of the record the buffer holds
// goes at once, and only where the buffer runs out does a refill bring the
// rest.
void DiskConnection::skipRestOfRecord() {
  if (!recordEndsHere()) [[unlikely]]
    skipToRecordEnd();
  const char *next = viewEnd() + recordEndLength_;
  viewRecordAt(next, next);
}

void DiskConnection::skipToRecordEnd() {
  if (mode_ == ConnectionMode::Writing)
    switchToReading(Statement::Read);
  while (!recordEndsHere()) {
    consume(recordBytes().size());
    bringMoreOfRecord();
  }
}

// One block after the bytes in memory: a read at that offset, or for a
// stream the next bytes in sequence. The unread bytes (a record of less
// than a block, or the CR that ended the last block) move in front of it.
inline void DiskConnection::refill(Statement statement) {
  const std::size_t kept = filled_ - position();
  const std::uint64_t offset = blockStart_ + filled_;
  if (filled_ > 0)
    recordEndBeforeBuffer_ = record_end::isEndByte(buffer_[filled_ - 1]);
  std::memmove(buffer_.data(), buffer_.data() + filled_ - kept, kept);
  blockStart_ = offset - kept;
  filled_ = kept;
  setRecordView(buffer_.data(), buffer_.data(), false);
  char *block = buffer_.data() + kept;
  Outcome<std::size_t> outcome;
  if (!sequential_) {
    outcome = platform_.readAt(handle_, offset, block, DISK_BUFFER_SIZE);
  } else {
    outcome = endOfInputAtBrokenPipe(platform_.read(handle_, block, DISK_BUFFER_SIZE));
  }
  if (!outcome.succeeded())
    errorStop(ErrorNumber::ReadFailed, statement, name_, outcome.cause);
  filled_ = kept + outcome.value;
  atEndOfData_ = outcome.value == 0;
  if (outcome.value > 0)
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
  return outcome.value == 0 || record_end::isEndByte(last);
}

void DiskConnection::switchToReading(Statement statement) {
  if (hasUnwrittenBytes())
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
      const FailureCause cause = platform_.truncate(handle_, offset);
      if (cause != FailureCause::None)
        errorStop(writeErrorFor(cause), Statement::Write, name_, cause);
    }
  }
  // The records beyond the cut are gone: an interrupt must not lengthen
  // the file to where they ended.
  if (wholeRecordsEnd_ && *wholeRecordsEnd_ > offset)
    wholeRecordsEndAt(offset);
  emptyBufferAt(offset);
  enterMode(ConnectionMode::Writing);
}

void DiskConnection::putChars(std::string_view bytes) {
  if (mode_ == ConnectionMode::Reading)
    switchToWriting();
  while (!bytes.empty()) {
    std::size_t at = position();
    // A full buffer is written only when a further byte needs its room.
    if (at == DISK_BUFFER_SIZE) {
      writeBuffer(Statement::Write);
      blockStart_ += DISK_BUFFER_SIZE;
      writtenUpTo_ = 0;
      forgetRecordEnds();
      at = 0;
    }
    const std::size_t count = std::min(bytes.size(), DISK_BUFFER_SIZE - at);
    std::memcpy(buffer_.data() + at, bytes.data(), count);
    setWriteRoom(buffer_.data() + at + count, buffer_.data() + DISK_BUFFER_SIZE);
    bytes.remove_prefix(count);
  }
}

// The record end may be split between two blocks; the record ends where
// its last byte is put, always in the buffer as it then stands.
void DiskConnection::endRecord() {
  putChars(RECORD_END);
  noteRecordEnd(writeNext());
}

bool DiskConnection::hasUnwrittenBytes() const {
  return mode_ == ConnectionMode::Writing && position() > writtenUpTo_;
}

FailureCause DiskConnection::writeBlock() {
  const std::size_t count = position();
  if (sequential_)
    return streamWriteFailure(platform_.write(handle_, buffer_.data(), count), count);
  const FailureCause cause = platform_.writeAt(handle_, blockStart_, buffer_.data(), count);
  if (cause != FailureCause::None || !wholeRecordsEnd_)
    return cause;
  if (const std::optional<std::uint64_t> end = lastRecordEndWithin(count))
    wholeRecordsEndAt(*end);
  return cause;
}

void DiskConnection::keepWholeRecords() {
  if (sequential_)
    return;
  // Records that ended before are none of the kept ones.
  forgetRecordEnds();
  wholeRecordsEndAt(logicalPosition());
}

std::optional<std::uint64_t> DiskConnection::lastRecordEndWithin(std::size_t count) const {
  const std::span<const char *const> ends = recordEndsInBuffer();
  const char *limit = buffer_.data() + count;
  // The ends are in order: the last one within the count is searched for
  // from the back, where it mostly is.
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
    if (*end <= limit)
      return blockStart_ + static_cast<std::uint64_t>(*end - buffer_.data());
  }
  return std::nullopt;
}

void DiskConnection::wholeRecordsEndAt(std::uint64_t offset) {
  wholeRecordsEnd_ = offset;
  platform_.cutAtInterrupt(handle_, offset);
}

// A write that failed part way may have given the file more than the
// blocks before it: the file's size says how much, up to the end of the
// buffer, and the records that ended within it are whole. The cut's own
// failure is not reported: the failed write is the news, and the cut only
// keeps its part of a record from looking whole.
void DiskConnection::cutBackToWholeRecords() {
  if (!wholeRecordsEnd_)
    return;
  const Outcome<std::uint64_t> size = platform_.fileSize(handle_);
  if (size.succeeded() && size.value > blockStart_) {
    const std::uint64_t reached = std::min(size.value, blockStart_ + position());
    if (const std::optional<std::uint64_t> end =
            lastRecordEndWithin(static_cast<std::size_t>(reached - blockStart_)))
      wholeRecordsEndAt(std::max(*end, *wholeRecordsEnd_));
  }
  (void)platform_.truncate(handle_, *wholeRecordsEnd_);
}

// The buffer as it stands goes to the file at blockStart. After a failure
// the bytes count as gone: the failure is reported once, not again by the
// close.
void DiskConnection::writeBuffer(Statement statement) {
  writtenUpTo_ = position();
  const FailureCause cause = writeBlock();
  if (cause == FailureCause::None)
    return;
  cutBackToWholeRecords();
  errorStop(writeErrorFor(cause), statement, name_, cause);
}

void DiskConnection::truncate() {
  emptyBufferAt(0);
  switchToWriting();
}

// --- Positioning and closing ---

bool DiskConnection::endOfFileGeneral() {
  const bool reading = mode_ == ConnectionMode::Reading;
  // A CR kept in memory is a byte still to read.
  if (reading && position() < filled_)
    return false;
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
  viewRecordAt(buffer_.data(), buffer_.data());
  return filled_ == 0;
}

void DiskConnection::rewind() {
  // A stream's bytes, once read, cannot be read again.
  if (sequential_)
    errorStop(ErrorNumber::RewindOfDevice, Statement::Rewind, name_);
  if (hasUnwrittenBytes())
    writeBuffer(Statement::Rewind);
  emptyBufferAt(0);
  enterMode(ConnectionMode::Reading);
}

void DiskConnection::close(std::vector<ErrorStop> &failures) {
  if (hasUnwrittenBytes()) {
    writtenUpTo_ = position();
    const FailureCause cause = writeBlock();
    if (cause != FailureCause::None) {
      cutBackToWholeRecords();
      failures.emplace_back(writeErrorFor(cause), Statement::Close, name_, cause);
    }
  }
  if (wholeRecordsEnd_)
    platform_.stopCutAtInterrupt(handle_);
  if (const FailureCause cause = platform_.close(handle_); cause != FailureCause::None)
    failures.emplace_back(ErrorNumber::CloseFailed, Statement::Close, name_, cause);
}

} // namespace textio
