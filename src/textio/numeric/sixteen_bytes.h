// Bytes taken sixteen at a time, in one of the machine's vector registers:
// the type, its load, and the tests over all sixteen lanes of a comparison.
// The compiler's vector extension makes each operation one instruction
// where the machine has such registers, and a few on words where not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace textio {

using SixteenBytes = unsigned char __attribute__((vector_size(16)));
inline constexpr std::size_t SIXTEEN = sizeof(SixteenBytes);

inline SixteenBytes sixteenBytesAt(const void *at) {
  SixteenBytes bytes;
  std::memcpy(&bytes, at, SIXTEEN);
  return bytes;
}

// Over a comparison's result, whose lanes are all bits set or none.
inline bool anyLaneSet(SixteenBytes lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}
// The first lane set, counted from 0, or SIXTEEN when none is: a
// little-endian machine holds the first lane lowest.
inline std::size_t firstLaneSet(SixteenBytes lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  if (halves[0] != 0)
    return static_cast<std::size_t>(__builtin_ctzll(halves[0])) / 8;
  if (halves[1] != 0)
    return 8 + static_cast<std::size_t>(__builtin_ctzll(halves[1])) / 8;
  return SIXTEEN;
}
inline bool everyLaneSet(SixteenBytes lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

} // namespace textio
