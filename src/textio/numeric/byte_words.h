// Bytes taken eight at a time: the word loads, the tests on the bytes of a
// word, and the one parser and the one writer of eight decimal digits. A word
// holds its first byte lowest, as a little-endian machine loads it; the digit
// parser and writer count on that order, so their callers take them only
// where std::endian::native is little.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace textio {

inline constexpr std::size_t WORD_BYTES = 8;
// Times a byte value, that value in every byte of a word.
inline constexpr std::uint64_t EACH_BYTE = 0x0101010101010101;

// The bytes first to first + count - 1 of a word.
constexpr std::uint64_t bytesOf(std::size_t first, std::size_t count) {
  if (count == 0)
    return 0;
  const std::uint64_t low =
      count >= WORD_BYTES ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
  return low << (8 * first);
}

// The eight bytes from at as a word.
inline std::uint64_t loadWord(const char *at) {
  std::uint64_t word;
  std::memcpy(&word, at, WORD_BYTES);
  return word;
}

// The eight bytes from start as a word. Near the end of bytes only the bytes
// that are there are taken; the rest of the word is zeros, which are not
// digits.
inline std::uint64_t wordAt(std::string_view bytes, std::size_t start) {
  if (bytes.size() - start >= WORD_BYTES)
    return loadWord(bytes.data() + start);
  std::uint64_t word = 0;
  std::memcpy(&word, bytes.data() + start, bytes.size() - start);
  return word;
}

// The high bit of each byte of word that is zero, and no other: the masked
// addition sets it in every byte with one of its low seven bits set, without
// a carry from byte to byte, and the byte itself in every byte from 128 on.
inline std::uint64_t zeroBytes(std::uint64_t word) {
  const std::uint64_t low = EACH_BYTE * 0x7f;
  return ~(((word & low) + low) | word | low);
}

// The high bit of each byte of word that is byte, and no other.
inline std::uint64_t bytesEqualTo(std::uint64_t word, char byte) {
  return zeroBytes(word ^ (EACH_BYTE * static_cast<unsigned char>(byte)));
}

// The place, from 0, of the first byte of a word whose high bit marks has
// set; marks is not zero. The first byte is the lowest, as a little-endian
// machine loads it: the callers take this only where std::endian::native
// is little.
inline std::size_t firstMarkedByte(std::uint64_t marks) {
  return static_cast<std::size_t>(__builtin_ctzll(marks)) / WORD_BYTES;
}

// Whether any of the count bytes from bytes is below limit, which is at most
// 128. Per word, (word - limit in each byte) & ~word has a byte's high bit
// set where that byte is below limit, or in a byte above one that is: never
// when none is, which is all that is asked.
inline bool holdsByteBelow(const char *bytes, std::size_t count, unsigned char limit) {
  std::uint64_t found = 0;
  std::size_t at = 0;
  for (; count - at >= WORD_BYTES; at += WORD_BYTES) {
    const std::uint64_t word = loadWord(bytes + at);
    found |= (word - EACH_BYTE * limit) & ~word;
  }
  for (; at < count; ++at)
    found |= static_cast<unsigned char>(bytes[at]) < limit ? std::uint64_t{0x80} : 0;
  return (found & (EACH_BYTE * 0x80)) != 0;
}

// --- Decimal digits ---
//
// A byte's offset is the byte exclusive-or '0' (0x30): the digits '0' to '9'
// become 0 to 9 and every other byte 10 or more, for an offset below 16 is
// a byte from 0x30 to 0x3f, and of those only the digits give one below 10.

// The offsets of the eight bytes from at.
inline std::uint64_t offsetsAt(const char *at) {
  return loadWord(at) ^ (EACH_BYTE * '0');
}

// The high bit of each byte of offsets that is not a digit, and no other:
// a byte of 128 or more has it already, and the masked addition of 128 - 10
// sets it in the others from 10 on, without a carry from byte to byte.
inline std::uint64_t nonDigitBytes(std::uint64_t offsets) {
  return (offsets | ((offsets & (EACH_BYTE * 0x7f)) + EACH_BYTE * (0x80 - 10))) &
         (EACH_BYTE * 0x80);
}

// The value of eight digits given as offsets 0 to 9, the first digit lowest:
// the pairs in bytes (no pair exceeds 99), then two multiplications that put
// each pair at its power of ten and add them in the upper half of the word.
inline std::uint32_t valueOfEightDigits(std::uint64_t offsets) {
  offsets = offsets * 10 + (offsets >> 8);
  constexpr std::uint64_t LANE = 0x000000ff000000ff;
  offsets =
      (((offsets & LANE) * 0x000f424000000064) + (((offsets >> 16) & LANE) * 0x0000271000000001)) >>
      32;
  return static_cast<std::uint32_t>(offsets);
}

// The eight decimal digits of value < 10^8, leading zeros included, as the
// offsets 0 to 9 in the bytes of a word, the first digit lowest: the inverse
// of valueOfEightDigits. Halves of four digits go into the two 32-bit lanes,
// each half into pairs in 16-bit lanes, each pair into digits in bytes; the
// divisions are multiplications that are exact for these ranges
// (x / 100 = x * 5243 >> 19 for x < 10^4, x / 10 = x * 103 >> 10 for
// x < 100) and never carry from one lane into the next.
inline std::uint64_t eightDigitOffsets(std::uint32_t value) {
  std::uint64_t lanes = (value / 10000) | (std::uint64_t{value % 10000} << 32);
  std::uint64_t high = ((lanes * 5243) >> 19) & 0x0000007f0000007f;
  lanes = high | ((lanes - high * 100) << 16);
  high = ((lanes * 103) >> 10) & 0x000f000f000f000f;
  return high | ((lanes - high * 10) << 8);
}

} // namespace textio
