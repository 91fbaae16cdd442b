// The bodies of a connection's statements that are not made inline, over the
// record source's view of the record.
#include "textio/unit_connection.h"

#include <algorithm>

namespace textio {

std::size_t UnitConnection::takeRecord(std::span<char> target) {
  std::size_t stored = 0;
  for (;;) {
    const std::string_view bytes = recordBytes();
    const std::size_t count = std::min(bytes.size(), target.size() - stored);
    std::memcpy(target.data() + stored, bytes.data(), count);
    stored += count;
    consume(count);
    if (stored == target.size() || recordEndsHere() || !bringMoreOfRecord())
      break;
  }
  skipRestOfRecord();
  return stored;
}

} // namespace textio
