// The rule of a record's end, byte by byte: what the quicker search must
// agree with.
#include "textio/record_end.h"

namespace textio::record_end {

Found findByteByByte(const char *from, const char *to) {
  for (const char *at = from; at != to; ++at) {
    if (isEndByte(*at))
      return endAt(at, to);
  }
  return {to, 0, false};
}

} // namespace textio::record_end
