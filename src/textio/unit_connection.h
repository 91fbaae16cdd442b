// One connected unit, as the program's statements see it: a disk file (or a
// stream named like one) with its block buffer, or a device with the
// console's record rules. Each statement is a short inline check on the
// block buffer with the body out of line, as an output stream's insertion
// is: a disk connection serves most records from its buffer without a call,
// and a device connection keeps the checks failing, so that its own rules
// always run. The connection is also the free-format reader's record
// source, so a read reaches its bytes without looking the unit up again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/error_stop.h"
#include "textio/numeric/byte_words.h"
#include "textio/platform/platform.h"
#include "textio/record_source.h"

namespace textio {

inline constexpr std::size_t DISK_BUFFER_SIZE = 1024;
inline constexpr std::size_t DEVICE_BUFFER_SIZE = 132;
inline constexpr std::string_view RECORD_END = "\r\n";

enum class ConnectionKind { DiskFile, Device };
enum class ConnectionMode { Reading, Writing };

class UnitConnection : public RecordSource {
public:
  ~UnitConnection() override = default;
  UnitConnection(const UnitConnection &) = delete;
  UnitConnection &operator=(const UnitConnection &) = delete;

  ConnectionKind kind() const { return kind_; }
  ConnectionMode mode() const { return mode_; }
  std::string_view name() const override { return name_; }
  FileHandle handle() const { return handle_; }
  std::size_t bufferSize() const { return buffer_.size(); }

  // --- Reading ---
  void beginFileRead() {
    if (mode_ == ConnectionMode::Writing)
      switchToReading(Statement::Read);
  }
  void beginReadStatement() override { beginFileRead(); }
  // The data part of a formatted character read: bytes as nextChar gives
  // them until target is full or a record end comes, which stays unread.
  // Returns how many were stored.
  virtual std::size_t takeRecordData(std::span<char> target) = 0;
  // takeRecordData into target, then skipRestOfRecord: the whole of a
  // formatted character read. Returns how many were stored.
  std::size_t takeRecord(std::span<char> target) {
    if (takeRecordOfExactWidthInBuffer(target))
      return target.size();
    return takeRecordGeneral(target);
  }
  bool endOfFile() {
    // Unread bytes of the file are still in the buffer: the end is not reached.
    if (position_ < filled_)
      return false;
    return endOfFileGeneral();
  }

  // --- Writing ---
  void beginFileWrite() {
    // A disk file that is writing already has nothing to prepare.
    if (writeLimit_ == 0)
      prepareWriting();
  }
  virtual void putChars(std::string_view bytes) = 0;
  virtual void endRecord() = 0;
  // putChars with bytes, then endRecord.
  void putRecord(std::string_view bytes) {
    if (!putRecordInRoomLeft(bytes))
      putRecordGeneral(bytes);
  }

  // --- Positioning and the end of run ---
  virtual void rewind() = 0;
  // Empties the file as the first write statement would, so that it holds
  // only what is written from now on even if nothing is.
  virtual void empty() = 0;
  // Writes what is still buffered and closes the file; a failure is added
  // to failures, reported once.
  virtual void close(std::vector<ErrorStop> &failures) = 0;

protected:
  UnitConnection(ConnectionKind kind, std::string name, FileHandle handle, ConnectionMode mode,
                 std::size_t bufferSize)
      : kind_(kind), mode_(mode), name_(std::move(name)), handle_(handle), buffer_(bufferSize) {}

  virtual void switchToReading(Statement statement) = 0;
  virtual void prepareWriting() = 0;
  // The statements as their parts define them; a connection may take more
  // of a record at once where it gives the same result.
  virtual std::size_t takeRecordGeneral(std::span<char> target) {
    const std::size_t stored = takeRecordData(target);
    skipRestOfRecord();
    return stored;
  }
  virtual void putRecordGeneral(std::string_view bytes) {
    putChars(bytes);
    endRecord();
  }
  virtual bool endOfFileGeneral() = 0;

  ConnectionKind kind_;
  ConnectionMode mode_;
  std::string name_;
  FileHandle handle_;
  std::vector<char> buffer_;
  // The index of the next byte to take (reading) or to fill (writing).
  std::size_t position_ = 0;
  // The bytes in the buffer while reading. Always 0 while writing, and for
  // a device, whose reads keep their own bytes: no read check can pass.
  std::size_t filled_ = 0;
  // DISK_BUFFER_SIZE while a disk file is writing, else 0: no write check
  // can pass for a reading connection or a device.
  std::size_t writeLimit_ = 0;
  // The buffer holds bytes that still have to be written.
  bool dirty_ = false;

private:
  // A record and its CR LF copied into the room left in the buffer of a
  // disk file that is writing.
  //   Takes: position + record + CR LF <= writeLimit, so they fit.
  //   Declines: anything else, with nothing done.
  //   Equivalent to: putChars and endRecord, which write a full buffer only
  //   when a further byte needs its room; a record that fits with its CR LF
  //   stays in the buffer, and no platform call is made.
  bool putRecordInRoomLeft(std::string_view bytes) {
    if (position_ + bytes.size() + RECORD_END.size() > writeLimit_)
      return false;
    char *start = buffer_.data() + position_;
    std::memcpy(start, bytes.data(), bytes.size());
    std::memcpy(start + bytes.size(), RECORD_END.data(), RECORD_END.size());
    position_ += bytes.size() + RECORD_END.size();
    dirty_ = true;
    return true;
  }
  // A record of exactly target.size() bytes and its CR LF, read from the
  // buffer.
  //   Takes: the buffer holds the record and its CR LF unread, and no byte
  //   of the record is below 14, so none is a CR or LF.
  //   Declines: anything else, with nothing taken.
  //   Equivalent to: takeRecordGeneral, which stores the same bytes and
  //   steps past the same record end. Found without searching.
  bool takeRecordOfExactWidthInBuffer(std::span<char> target) {
    constexpr unsigned char BELOW_RECORD_ENDS = 14;
    const std::size_t length = target.size();
    if (position_ + length + RECORD_END.size() > filled_)
      return false;
    const char *start = buffer_.data() + position_;
    if (start[length] != '\r' || start[length + 1] != '\n' ||
        holdsByteBelow(start, length, BELOW_RECORD_ENDS))
      return false;
    std::memcpy(target.data(), start, length);
    position_ += length + RECORD_END.size();
    return true;
  }
};

} // namespace textio
