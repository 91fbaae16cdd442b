// A unit connected to a disk file, or to a stream (a pipe, a FIFO, a device
// named by its path) that is read or written in sequence like one. It owns
// the block buffer: refills, the line end supplied after a last record
// without one, the cut at the first write, whole-buffer writes, the
// end-of-file test and the rewind.
//
// Block discipline: the connection reaches the platform only in blocks. A
// refill is one read of DISK_BUFFER_SIZE bytes at the logical position;
// written bytes go out as a whole buffer when one more byte is put into a
// full one, and as the buffer stands at a rewind, at a read after writing,
// and at the close. The end of a record never causes a platform call.
//
// Records: a record ends at its first CR or LF, a CR directly followed by LF
// being one record end, and nextChar gives each record end as one LF.
#pragma once

#include <cstdint>
#include <optional>

#include "textio/unit_connection.h"

namespace textio {

class DiskConnection final : public UnitConnection {
public:
  // existed: the file was there before the open, which starts reading it;
  // a file the open created starts writing. sequential: a stream.
  DiskConnection(Platform &platform, std::string name, FileHandle handle, bool existed,
                 bool sequential, std::optional<FileIdentity> identity);

  // What the same-file test of later opens compares with.
  const std::optional<FileIdentity> &identity() const { return identity_; }
  // The bytes of the file before the next one to be read or written.
  std::uint64_t logicalPosition() const { return blockStart_ + position_; }
  // Places the empty buffer of a connection that has taken nothing yet at
  // offset, as if the bytes before had been read or written: lets a test
  // reach offsets that byte by byte would take long, such as beyond 4 GiB.
  void placeAt(std::uint64_t offset) { blockStart_ = offset; }

  // --- RecordSource ---
  char nextChar() override;
  void unreadChar() override;
  void skipRestOfRecord() override;
  std::string_view bufferedBytes() override;
  void skipBufferedBytes(std::size_t count) override;

  std::size_t takeRecordData(std::span<char> target) override;
  void putChars(std::string_view bytes) override;
  void endRecord() override;
  void rewind() override;
  void empty() override;
  void close(std::vector<ErrorStop> &failures) override;

private:
  // Whether the byte nextChar returned last was a record end, and whether
  // unreadChar has given it back: the bytes of a CR LF may lie in two
  // blocks, so a record end given back is not stepped over again in the
  // buffer but returned once more from here.
  enum class RecordEndState { None, Returned, GivenBack };

  void switchToReading(Statement statement) override;
  void prepareWriting() override;
  std::size_t takeRecordGeneral(std::span<char> target) override;
  bool endOfFileGeneral() override;

  // takeRecord when the record's end is among the buffered bytes.
  std::optional<std::size_t> takeRecordEndingInBuffer(std::span<char> target);
  char takeRecordEnd(char byte);
  char nextCharAfterBuffer();
  void refill(Statement statement);
  bool fileEndsWithRecordEnd();
  void emptyBufferAt(std::uint64_t offset);
  void enterMode(ConnectionMode mode);
  void switchToWriting();
  FailureCause writeBlock();
  void writeBuffer(Statement statement);

  Platform &platform_;
  const bool sequential_;
  const std::optional<FileIdentity> identity_;
  // The offset in the file of the buffer's first byte.
  std::uint64_t blockStart_ = 0;
  RecordEndState recordEnd_ = RecordEndState::None;
  // The reader has been given the line end that completes a last record
  // without one. That LF is not a byte of the file: it never enters the
  // buffer and never counts in the logical position.
  bool lineEndSupplied_ = false;
  // Whether the file's byte just before the buffer ends a record, while a
  // refill has seen it; unknown after a rewind or a switch from writing.
  std::optional<bool> recordEndBeforeBuffer_;
};

} // namespace textio
