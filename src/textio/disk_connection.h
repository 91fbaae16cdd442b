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
// Records: where a record ends is record_end.h's to say; the record
// source's view of a record stops before its end (viewRecordAt).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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
  // A stream: read or written in sequence, without a size.
  bool sequential() const { return sequential_; }
  // The bytes of the file before the next one to be read or written.
  std::uint64_t logicalPosition() const { return blockStart_ + position(); }
  // Places the empty buffer of a connection that has taken nothing yet at
  // offset, as if the bytes before had been read or written: lets a test
  // reach offsets that byte by byte would take long, such as beyond 4 GiB.
  void placeAt(std::uint64_t offset) { blockStart_ = offset; }

  // From now on the file holds whole records, of any lengths, from the
  // logical position on, also when the run ends early: a failed write, or a
  // signal or console event that ends the process, cuts it back to just
  // after the last record end that reached it. A stream has nothing to cut
  // and is left as it is.
  void keepWholeRecords();

  // --- RecordSource ---
  bool bringMoreOfRecord() override;
  void skipRestOfRecord() override;

  void putChars(std::string_view bytes) override;
  void endRecord() override;
  void rewind() override;
  void truncate() override;
  void close(std::vector<ErrorStop> &failures) override;

private:
  void beginFileReadGeneral() override;
  void switchToReading(Statement statement);
  void prepareWriting() override;
  bool endOfFileGeneral() override;

  // The index in the buffer of the next byte to take (reading) or to fill
  // (writing).
  std::size_t position() const;
  // The record that starts at start, as far as the buffer holds it, its
  // end searched for from searchFrom.
  void viewRecordAt(const char *start, const char *searchFrom);
  void skipToRecordEnd();
  void viewSuppliedLineEnd();
  void refill(Statement statement);
  bool fileEndsWithRecordEnd();
  void emptyBufferAt(std::uint64_t offset);
  void enterMode(ConnectionMode mode);
  void switchToWriting();
  bool hasUnwrittenBytes() const;
  FailureCause writeBlock();
  // The file's offset just after the last record end in the buffer's first
  // count bytes, if one is there.
  std::optional<std::uint64_t> lastRecordEndWithin(std::size_t count) const;
  // The whole records end at offset: an interrupt cuts the file there.
  void wholeRecordsEndAt(std::uint64_t offset);
  // After a failed write: what of a record reached the file is removed.
  void cutBackToWholeRecords();
  void writeBuffer(Statement statement);

  Platform &platform_;
  const bool sequential_;
  const std::optional<FileIdentity> identity_;
  // A block, and in front of it what a refill keeps of the block before:
  // the start of a record of up to a block, or a CR whose LF may be this
  // block's first byte.
  std::vector<char> buffer_;
  // The offset in the file of the buffer's first byte.
  std::uint64_t blockStart_ = 0;
  // The bytes in the buffer while reading; 0 while writing.
  std::size_t filled_ = 0;
  // The bytes of the record end after the current view: 1 for a CR or an
  // LF, 2 for CR LF, 0 for the line end supplied at the end of the file.
  std::size_t recordEndLength_ = 0;
  // While writing, the buffer's bytes before this index count as written:
  // after a failed write they are gone, reported once, not again by the
  // close.
  std::size_t writtenUpTo_ = 0;
  // While whole records are kept: the file's offset just after the last
  // record end written to it, or where the keeping began if none has been.
  // The file is never cut below it, and an interrupt cuts it there.
  std::optional<std::uint64_t> wholeRecordsEnd_;
  // The reader has been given the line end that completes a last record
  // without one. That LF is not a byte of the file: it never enters the
  // buffer and never counts in the logical position.
  bool lineEndSupplied_ = false;
  // The last refill brought nothing: a CR that ends the bytes in memory has
  // no LF after it.
  bool atEndOfData_ = false;
  // Whether the last byte that a refill found in the buffer before it ends a
  // record; unknown after a rewind or a switch from writing.
  std::optional<bool> recordEndBeforeBuffer_;
};

} // namespace textio
