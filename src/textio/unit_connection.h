// One connected unit, as the program's statements see it: a disk file (or a
// stream named like one) with its block buffer, or a device with the
// console's record rules. Most statements are a short inline check on what
// the connection has in memory with the body out of line, as an output
// stream's insertion is: the start of a read, the end-of-file test, the
// record written into the room left in the write buffer. A record is read
// from the record source's view (the current record's bytes, its end taken
// off by the connection). The buffers themselves are the connections' own;
// a connection without room (a device, which shows each record by its own
// rules) always takes the body. The connection is also the free-format
// reader's record source, so a read reaches its bytes without looking the
// unit up again.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/error_stop.h"
#include "textio/platform/platform.h"
#include "textio/record_end.h"
#include "textio/record_source.h"

namespace textio {

inline constexpr std::size_t DISK_BUFFER_SIZE = 1024;

enum class ConnectionKind { DiskFile, Device };
enum class ConnectionMode { Reading, Writing };

class UnitConnection : public RecordSource {
public:
  ~UnitConnection() override = default;
  UnitConnection(const UnitConnection &) = delete;
  UnitConnection &operator=(const UnitConnection &) = delete;

  ConnectionKind kind() const { return kind_; }
  ConnectionMode mode() const { return mode_; }
  FileHandle handle() const { return handle_; }
  // The bytes of a block (disk) or of a line (device).
  std::size_t bufferSize() const { return bufferSize_; }

  // --- Reading ---
  void beginFileRead() {
    if (mode_ == ConnectionMode::Writing || !recordEndsHere())
      beginFileReadGeneral();
  }
  void beginReadStatement() override { beginFileRead(); }
  // A formatted character read of target.size() bytes: the record's bytes
  // until target is full or the record ends, then the rest of the record
  // skipped. Returns how many were stored.
  std::size_t takeRecord(std::span<char> target);
  // One whole record, and the unit then past it: the record's bytes in the
  // unit's own view where the record ends there, valid until the next
  // statement on this unit, which may refill the view; otherwise the bytes
  // copied into spill, and of a record longer than spill only as many as
  // it holds, so that a caller tells a record too long by a full spill.
  std::string_view takeWholeRecord(std::span<char> spill) {
    beginFileRead();
    if (!recordEndsHere())
      return {spill.data(), takeRecord(spill)};
    const std::string_view bytes = recordBytes().substr(0, spill.size());
    // Past a record end in the view: no platform call, no byte moved.
    skipRestOfRecord();
    return bytes;
  }
  bool endOfFile() {
    // Unread bytes of a disk file are in memory: the end is not reached. A
    // device has no end of file; its own rule always decides.
    if (kind_ == ConnectionKind::DiskFile && (!recordBytes().empty() || recordEndsHere()))
      return false;
    return endOfFileGeneral();
  }

  // --- Writing ---
  void beginFileWrite() {
    if (mode_ == ConnectionMode::Reading)
      prepareWriting();
  }
  virtual void putChars(std::string_view bytes) = 0;
  virtual void endRecord() = 0;
  // putChars with bytes, then endRecord.
  void putRecord(std::string_view bytes) {
    char *room = roomForRecord(bytes.size());
    if (room == nullptr) {
      putRecordGeneral(bytes);
      return;
    }
    // An empty view (an empty record) may have no data at all, and memcpy
    // may not be given a null source even for no bytes.
    if (!bytes.empty())
      std::memcpy(room, bytes.data(), bytes.size());
    endRecordInRoom(bytes.size());
  }

  // A record made where it is to be written: the room left in the write
  // buffer, as an output stream lends its buffer.
  //   Takes: a writing disk buffer with room for length bytes and CR LF.
  //   Declines: anything else, nullptr with nothing done; the caller then
  //   puts the record by putRecord.
  //   Equivalent to: putChars and endRecord, which write a full buffer only
  //   when a further byte needs its room; a record that fits with its CR LF
  //   stays in the buffer, and no platform call is made.
  // The caller writes the record's length bytes at the place returned, then
  // calls endRecordInRoom with that length; until then nothing counts as
  // written, and the record may be given up by not ending it.
  char *roomForRecord(std::size_t length) const {
    if (static_cast<std::size_t>(roomEnd_ - room_) < length + RECORD_END.size())
      return nullptr;
    return room_;
  }
  void endRecordInRoom(std::size_t length) {
    std::memcpy(room_ + length, RECORD_END.data(), RECORD_END.size());
    room_ += length + RECORD_END.size();
    noteRecordEnd(room_);
  }
  // One write statement of a record of Length bytes that make(char *bytes)
  // makes: in the room left where it fits, else in bytes of its own that
  // putRecord then takes. A unit has room only while it is writing, so only
  // the second way has a statement's start to make. A make that returns
  // false has no record to give: nothing is written, and false returned.
  template <std::size_t Length, typename Make> bool putRecordMadeIf(Make make) {
    if (char *room = roomForRecord(Length)) {
      if (!make(room))
        return false;
      endRecordInRoom(Length);
      return true;
    }
    std::array<char, Length> bytes;
    if (!make(bytes.data()))
      return false;
    beginFileWrite();
    putRecord(std::string_view(bytes.data(), Length));
    return true;
  }
  template <std::size_t Length, typename Make> void putRecordMadeBy(Make make) {
    putRecordMadeIf<Length>([&](char *bytes) {
      make(bytes);
      return true;
    });
  }

  // --- Positioning and the end of run ---
  virtual void rewind() = 0;
  // Cuts the file to nothing, as the first write statement would, so that
  // it holds only what is written from now on even if nothing is.
  virtual void truncate() = 0;
  // Writes what is still buffered and closes the file; a failure is added
  // to failures, reported once.
  virtual void close(std::vector<ErrorStop> &failures) = 0;

protected:
  UnitConnection(ConnectionKind kind, std::string name, FileHandle handle, ConnectionMode mode,
                 std::size_t bufferSize)
      : kind_(kind), mode_(mode), name_(std::move(name)), handle_(handle), bufferSize_(bufferSize) {
    setSourceName(name_);
  }

  // The start of a read statement when the unit is writing or its view holds
  // no record end.
  virtual void beginFileReadGeneral() = 0;
  virtual void prepareWriting() = 0;
  // The statement as its parts define it, for what the inline check does
  // not take.
  void putRecordGeneral(std::string_view bytes) {
    putChars(bytes);
    endRecord();
  }
  virtual bool endOfFileGeneral() = 0;

  // The room left for records in the write buffer, from next to end; none
  // while reading.
  void setWriteRoom(char *next, char *end) {
    room_ = next;
    roomEnd_ = end;
  }
  char *writeNext() const { return room_; }

  // Where the records that ended in the write buffer since it was last
  // emptied end (the byte after each record end), in order: for a file
  // that keeps whole records, whose cut point is the last of them that
  // reached the file. Ends are at least a record end's bytes apart and
  // after the buffer's first byte, so a buffer of DISK_BUFFER_SIZE bytes
  // holds at most half as many.
  static constexpr std::size_t MOST_RECORD_ENDS = DISK_BUFFER_SIZE / RECORD_END.size();
  void noteRecordEnd(const char *end) { recordEnds_[recordEndCount_++] = end; }
  std::span<const char *const> recordEndsInBuffer() const {
    return {recordEnds_.data(), recordEndCount_};
  }
  void forgetRecordEnds() { recordEndCount_ = 0; }

  ConnectionKind kind_;
  ConnectionMode mode_;
  std::string name_;
  FileHandle handle_;

private:
  std::size_t bufferSize_;
  char *room_ = nullptr;
  char *roomEnd_ = nullptr;
  std::array<const char *, MOST_RECORD_ENDS> recordEnds_;
  std::size_t recordEndCount_ = 0;
};

} // namespace textio
