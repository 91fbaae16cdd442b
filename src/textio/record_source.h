// What the free-format reader needs of the input it reads: the current
// record, as far as it is in memory, with its end already taken off. Only a
// source knows what ends its records (a disk file's CR, LF or CR LF; the
// console's and a device's line); the reader above it never looks at a
// record end's bytes. File units and the console provide it; tests feed the
// reader from a string.
//
// The view is a pair of pointers kept here, so that looking at it and
// taking bytes of it are inline and make no call; a source sets it whenever
// its record or its memory changes.
#pragma once

#include <cstddef>
#include <string_view>

namespace textio {

class RecordSource {
public:
  virtual ~RecordSource() = default;

  // The unit's own start of a read statement, before any byte is taken.
  virtual void beginReadStatement() {}

  // The unread bytes of the current record that are in memory, without its
  // record end. Taking them needs no platform call.
  std::string_view recordBytes() const { return {next_, static_cast<std::size_t>(end_ - next_)}; }
  // Whether the current record ends right after recordBytes.
  bool recordEndsHere() const { return endsHere_; }
  // Takes count bytes of recordBytes; count is at most their number.
  void consume(std::size_t count) { next_ += count; }

  // Brings more of the current record into memory once recordBytes are all
  // taken and the record does not end there: true when recordBytes hold
  // more now, false when the record ends after all (recordEndsHere is then
  // true; at a file's end, a last record without a line end gets one here).
  // An ErrorStop with 6501 when no record is left, or 6500 when the
  // platform's read fails.
  virtual bool bringMoreOfRecord() = 0;
  // Drops the rest of the current record, whatever of it is not in memory
  // yet, and its record end: the next bytes are the next record's.
  virtual void skipRestOfRecord() = 0;
  // Drops the first byte of the current record as the source gives it:
  // one of recordBytes, or, for a record without any, its record end, which
  // a disk file gives as one byte.
  virtual void dropFirstByteOfRecord() {
    while (recordBytes().empty()) {
      if (recordEndsHere()) {
        skipRestOfRecord();
        return;
      }
      bringMoreOfRecord();
    }
    consume(1);
  }

  // The name shown by the error stop for a read from this source.
  std::string_view name() const { return name_; }

protected:
  // Set by each source once, to a name that lives as long as it does.
  void setSourceName(std::string_view name) { name_ = name; }
  // The view from next to end, and whether the record ends at end.
  void setRecordView(const char *next, const char *end, bool endsHere) {
    next_ = next;
    end_ = end;
    endsHere_ = endsHere;
  }
  // The first unread byte of the view: a source's own read position.
  const char *viewNext() const { return next_; }
  // The byte after the view: its record end when it has one.
  const char *viewEnd() const { return end_; }

private:
  std::string_view name_;
  const char *next_ = nullptr;
  const char *end_ = nullptr;
  bool endsHere_ = false;
};

} // namespace textio
