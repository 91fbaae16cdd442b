// What the free-format reader needs of the input it reads: bytes one at a
// time, the last one given back, and the rest of a record dropped. File units
// and the console provide it; tests feed the reader from a string.
#pragma once

#include <cstddef>
#include <string_view>

namespace textio {

class RecordSource {
public:
  virtual ~RecordSource() = default;

  // The unit's own start of a read statement, before any byte is taken.
  virtual void beginReadStatement() {}

  // The next byte, line-end bytes included; an ErrorStop with 6501 when none
  // is left, or 6500 when the platform's read fails.
  virtual char nextChar() = 0;
  // Steps back over the byte just returned by nextChar. Used only right
  // after nextChar, so the byte is still at hand.
  virtual void unreadChar() = 0;
  // Drops input up to and including the record's end: the next LF as
  // nextChar gives it.
  virtual void skipRestOfRecord() = 0;

  // The bytes that the next calls of nextChar would return, as far as the
  // source holds them already: taking them needs no platform call and no
  // refill. Empty when the source keeps no such bytes, or none are left.
  // They are a file's bytes as they stand, where a record ends at its first
  // CR or LF and a CR directly followed by LF is one record end; nextChar
  // gives each such record end as one LF.
  virtual std::string_view bufferedBytes() { return {}; }
  // Takes count of those bytes exactly as nextChar would take them; count
  // never ends between the CR and the LF of one record end. A source that
  // keeps no buffered bytes is asked for none.
  virtual void skipBufferedBytes(std::size_t count) {
    for (; count > 0; --count)
      nextChar();
  }
  // The name shown by the error stop for a read from this source.
  virtual std::string_view name() const = 0;
};

} // namespace textio
