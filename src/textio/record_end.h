// The record end, said once for every unit: the bytes that end a record,
// the pair that is one end, where the next end lies in bytes in memory and
// whether it may go on beyond them, and the quick tests that stand in for
// that search where records mostly are of one length and hold no end byte.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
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

// One above the greatest end byte: a run of bytes none of which is below it
// holds no record end, which a vector register tells sixteen bytes at once.
constexpr unsigned char boundAboveEndBytes() {
  unsigned char greatest = 0;
  for (const char byte : END_BYTES)
    greatest = std::max(greatest, static_cast<unsigned char>(byte));
  return static_cast<unsigned char>(greatest + 1);
}
inline constexpr unsigned char PREFILTER_BOUND = boundAboveEndBytes();
static_assert(std::ranges::all_of(END_BYTES,
                                  [](char byte) {
                                    return static_cast<unsigned char>(byte) < PREFILTER_BOUND;
                                  }),
              "no end byte passes the prefilter");
// An end byte among the printable ones would leave the quick tests nothing
// to take: every record of text would be searched.
static_assert(PREFILTER_BOUND <= ' ', "text passes the prefilter");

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

// Whether any of count bytes, count at least sixteen, is below the
// prefilter's bound, so may be an end byte: the smallest byte of each of
// sixteen places, over the sixteen that end with the last byte, and sixteen
// bytes at a time from the start for the bytes before those.
inline bool mayHoldEndByte(const char *bytes, std::size_t count) {
  SixteenBytes smallest = sixteenBytesAt(bytes + count - SIXTEEN);
  for (std::size_t at = 0; at + SIXTEEN < count; at += SIXTEEN) {
    const SixteenBytes sixteen = sixteenBytesAt(bytes + at);
    smallest = sixteen < smallest ? sixteen : smallest;
  }
  return anyLaneSet(reinterpret_cast<SixteenBytes>(smallest < PREFILTER_BOUND));
}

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

// The shortest length that endsWithPairAfter takes: one look at sixteen
// bytes.
inline constexpr std::size_t SHORTEST_GUESS = SIXTEEN;

// Whether the record at from is length bytes, length at least
// SHORTEST_GUESS, with the pair right after them, all before to, and none
// of its bytes below the prefilter's bound: then find(from, to) would find
// that pair at from + length, which this tells without searching. False
// says nothing.
inline bool endsWithPairAfter(const char *from, const char *to, std::size_t length) {
  if (length + RECORD_END.size() > static_cast<std::size_t>(to - from) ||
      std::memcmp(from + length, RECORD_END.data(), RECORD_END.size()) != 0)
    return false;
  return !mayHoldEndByte(from, length);
}

} // namespace record_end
} // namespace textio
