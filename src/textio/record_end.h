// The record end, said once for every reader (a disk unit, a device, the
// console, the test of a survey file's first line): the bytes that end a
// record, the pair that is one end, and the one search for where the next
// end lies in bytes in memory and whether it may go on beyond them.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

#include "textio/numeric/sixteen_bytes.h"

namespace textio {

// The record end that every written record gets, and the one record end of
// two bytes that a read knows.
inline constexpr std::string_view RECORD_END = "\r\n";

namespace record_end {

// The bytes that end a record: a record ends at the first of them, and its
// end is the pair RECORD_END where that first byte starts it.
inline constexpr std::array<char, 2> END_BYTES = {'\r', '\n'};

constexpr bool isEndByte(char byte) {
  return std::ranges::find(END_BYTES, byte) != END_BYTES.end();
}

static_assert(RECORD_END.size() == 2 && isEndByte(RECORD_END[0]) && isEndByte(RECORD_END[1]),
              "the pair is made of end bytes, so a search that finds its first byte finds it");

// Where a record's end lies in the bytes from up to to.
struct Found {
  // The first end byte, or to when none is before it.
  const char *end = nullptr;
  // The bytes of the end: 0 when none was found, 2 for the pair, else 1.
  std::size_t length = 0;
  // The end is the pair's first byte and the last byte before to: the
  // byte after to, not yet in memory, may make it the pair.
  bool mayGoOn = false;
  bool operator==(const Found &) const = default;
};

// The end found by looking at each byte in turn: the rule itself, which the
// quicker paths below must agree with.
Found findByteByByte(const char *from, const char *to);

// What the end at end, an end byte before to, is.
inline Found endAt(const char *end, const char *to) {
  const bool startsPair = *end == RECORD_END[0];
  if (startsPair && end + 1 == to)
    return {end, 1, true};
  const bool isPair = startsPair && end[1] == RECORD_END[1];
  return {end, isPair ? RECORD_END.size() : 1, false};
}

// The lanes of sixteen bytes that hold an end byte.
inline SixteenBytes endBytesIn(SixteenBytes bytes) {
  SixteenBytes ends{};
  for (const char byte : END_BYTES)
    ends |= reinterpret_cast<SixteenBytes>(bytes == static_cast<unsigned char>(byte));
  return ends;
}

// What findByteByByte finds, quicker: sixteen bytes at a time, each lane
// compared with every end byte, up to the first sixteen that hold one; the
// last bytes, fewer than sixteen, by the rule's own search. A record is
// mostly found in its first few sixteens, and the start of a record that
// the next block completes is passed over at sixteen bytes a step.
inline Found find(const char *from, const char *to) {
  const char *at = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; static_cast<std::size_t>(to - at) >= SIXTEEN; at += SIXTEEN) {
      const std::size_t lane = firstLaneSet(endBytesIn(sixteenBytesAt(at)));
      if (lane != SIXTEEN)
        return endAt(at + lane, to);
    }
  }
  return findByteByByte(at, to);
}

// The offset in bytes of the first end byte, or bytes.size() when none is
// among them: where the record at their start ends, as the console and a
// device, which see a line whole, ask it.
inline std::size_t firstEndIn(std::string_view bytes) {
  return static_cast<std::size_t>(find(bytes.data(), bytes.data() + bytes.size()).end -
                                  bytes.data());
}

} // namespace record_end
} // namespace textio
