// Bytes taken eight at a time: the word loads and the tests on the bytes of
// a word. A word holds its first byte lowest, as a little-endian machine
// loads it; the callers that count on that order take these only where
// std::endian::native is little.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace textio {

inline constexpr std::size_t WORD_BYTES = 8;
// Times a byte value, that value in every byte of a word.
inline constexpr std::uint64_t EACH_BYTE = 0x0101010101010101;

// The eight bytes from at as a word.
inline std::uint64_t loadWord(const char *at) {
  std::uint64_t word;
  std::memcpy(&word, at, WORD_BYTES);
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

} // namespace textio
