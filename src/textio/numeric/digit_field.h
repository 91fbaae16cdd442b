// A data field of decimal digits as an instrument writes one: the digits
// '0' to '9' up to its last byte, after leading blanks if any; or blanks
// only. What kind of field it is, and its exact decimal text once a number
// of its last digits are taken as decimals. Fields of eight or sixteen
// bytes, the data of a word, are judged and written a word at a time; the
// byte-by-byte twins define the result.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "textio/numeric/byte_words.h"

namespace textio {

enum class DigitFieldKind { Digits, Blanks, NotDigits };

DigitFieldKind kindOfDigitField(std::string_view field);

// What writeDecimalOfDigitField may store past the bytes it writes.
inline constexpr std::size_t DIGIT_FIELD_SLACK = 16;

// The exact decimal of a field of the kind Digits, with its last decimals
// digits after the point: a '-' when negative, the digits before them
// without leading zeros (none for a value below 1), the point, and the
// decimals, a leading blank among them being a zero. decimals is at least
// 1 and below field.size(). Writes at most field.size() + 2 bytes at out,
// and may store up to DIGIT_FIELD_SLACK bytes past them, whose values are
// then undefined; returns the end of what it wrote. A field of another
// kind gives nullptr, with the bytes at out undefined: the field is judged
// as it is written.
inline char *writeDecimalOfDigitField(std::string_view field, std::size_t decimals, bool negative,
                                      char *out);

namespace detail {

// The same, byte by byte: the rules that the word-at-a-time paths for
// fields of eight or sixteen bytes must match. The general writer stores
// nothing past what it writes.
DigitFieldKind kindOfDigitFieldGeneral(std::string_view field);
char *writeDecimalOfDigitFieldGeneral(std::string_view field, std::size_t decimals, bool negative,
                                      char *out);

// The bytes of one word of a field judged: bit 7 of each byte that is a
// blank, that is a blank or a '0', and that is not a digit.
struct JudgedWord {
  std::uint64_t bytes;
  std::uint64_t blanks;
  std::uint64_t padding;
  std::uint64_t nonDigits;
};

inline JudgedWord judged(const char *at) {
  const std::uint64_t bytes = loadWord(at);
  const std::uint64_t offsets = bytes ^ (EACH_BYTE * '0');
  const std::uint64_t blanks = zeroBytes(bytes ^ (EACH_BYTE * ' '));
  return {bytes, blanks, blanks | zeroBytes(offsets), nonDigitBytes(offsets)};
}

inline constexpr std::uint64_t ALL_BIT7S = EACH_BYTE * 0x80;

// Whether the bytes whose bit 7 is set in bit7s come first in the word,
// none after another.
inline bool firstInWord(std::uint64_t bit7s) {
  const std::uint64_t bytes = (bit7s >> 7) * 0xff;
  return (bytes & (bytes + 1)) == 0;
}

// writeDecimalOfDigitField of a field of one word, the data of a GSI-8
// word, in a few operations on that word: inline where values are
// written, as most are such.
inline char *writeDecimalOfOneWordField(const char *field, std::size_t decimals, bool negative,
                                        char *out) {
  const JudgedWord word = judged(field);
  if (word.blanks == ALL_BIT7S || !firstInWord(word.blanks) || (word.nonDigits & ~word.blanks) != 0)
    return nullptr;
  const std::size_t integerEnd = WORD_BYTES - decimals;
  // The first byte that is neither a blank nor a zero; past the field when
  // there is none, which only a field of zeros has.
  const std::uint64_t significant = ~word.padding & ALL_BIT7S;
  const std::size_t first =
      significant == 0 ? WORD_BYTES : static_cast<std::size_t>(std::countr_zero(significant)) / 8;
  const std::size_t integerStart = first < integerEnd ? first : integerEnd;
  *out = '-';
  out += negative ? 1 : 0;
  const std::uint64_t integer = word.bytes >> (8 * integerStart);
  std::memcpy(out, &integer, WORD_BYTES);
  out += integerEnd - integerStart;
  *out++ = '.';
  // A blank is a zero made 0x10 smaller; a digit has that bit already.
  const std::uint64_t fraction = (word.bytes >> (8 * integerEnd)) | (EACH_BYTE * 0x10);
  std::memcpy(out, &fraction, WORD_BYTES);
  return out + decimals;
}

// writeDecimalOfDigitField of any other field, out of line.
char *writeDecimalOfOtherDigitField(std::string_view field, std::size_t decimals, bool negative,
                                    char *out);

} // namespace detail

inline char *writeDecimalOfDigitField(std::string_view field, std::size_t decimals, bool negative,
                                      char *out) {
  if (std::endian::native == std::endian::little && field.size() == WORD_BYTES && decimals >= 1 &&
      decimals < WORD_BYTES)
    return detail::writeDecimalOfOneWordField(field.data(), decimals, negative, out);
  return detail::writeDecimalOfOtherDigitField(field, decimals, negative, out);
}

} // namespace textio
