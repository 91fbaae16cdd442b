// Tests over runs of bytes made eight bytes at a time, for the paths that
// look through whole records in a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace textio {

// Whether any of the count bytes from bytes is below limit, which is at most
// 128. Per word, (word - limit in each byte) & ~word has a byte's high bit
// set where that byte is below limit, or in a byte above one that is: never
// when none is, which is all that is asked.
inline bool holdsByteBelow(const char *bytes, std::size_t count, unsigned char limit) {
  constexpr std::uint64_t EACH_BYTE = 0x0101010101010101;
  std::uint64_t found = 0;
  std::size_t at = 0;
  for (; count - at >= sizeof found; at += sizeof found) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, sizeof word);
    found |= (word - EACH_BYTE * limit) & ~word;
  }
  for (; at < count; ++at)
    found |= static_cast<unsigned char>(bytes[at]) < limit ? 0x80 : 0;
  return (found & (EACH_BYTE * 0x80)) != 0;
}

} // namespace textio
