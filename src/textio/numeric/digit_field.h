// A data field of decimal digits as an instrument writes one: the digits
// '0' to '9' up to its last byte, after leading blanks if any; or blanks
// only. What kind of field it is, and the text of the fixed-point field
// (width w, d decimals) of the number it holds once its last digits are
// taken as decimals: the exact decimal of every digit rounded half away
// from zero, never through a binary number, so that sixteen digits are
// shown as exactly as eight.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textio/numeric/byte_words.h"

namespace textio {

enum class DigitFieldKind { Digits, Blanks, NotDigits };

DigitFieldKind kindOfDigitField(std::string_view field);

// The longest field taken, and the widest and most decimals of a text.
inline constexpr std::size_t LONGEST_DIGIT_FIELD = 16;
inline constexpr std::size_t WIDEST_FIXED_TEXT = 64;
// The bytes past a text's width that its writing may overwrite: its parts
// are moved in this many bytes at once, whatever their length.
inline constexpr std::size_t FIXED_TEXT_SPILL = 16;

// A fixed-point field: its width and its decimals, at least 1.
struct FixedFormat {
  std::size_t width;
  std::size_t decimals;
};

// The number of a field of the kind Digits, its last places digits after
// the point and a blank among the leading ones a zero, shown as the fixed
// field shows it without the blanks that pad it on the left: a '-' when
// negative and not shown as zero, the integer digits without leading zeros
// (none for a value below 1, so 0.5 is ".50000"), the point and exactly
// format.decimals decimals, the first dropped digit rounding half away
// from zero; or format.width asterisks when that text is wider. Writes
// the text at out and returns its end, at most format.width bytes after
// out, which has room for FIXED_TEXT_SPILL bytes more: the bytes after the
// text are undefined. A field of another kind gives nullptr, with the
// bytes at out undefined: the field is judged as it is read. places is below field.size(), which is
// at most LONGEST_DIGIT_FIELD; format.width at most WIDEST_FIXED_TEXT.
char *writeFixedTextOfDigitField(std::string_view field, std::size_t places, bool negative,
                                 FixedFormat format, char *out);

// Whether the count bytes from bytes are all the digits '0' to '9': a
// word at a time, without a branch per byte, then the last few.
inline bool areAllDigits(const char *bytes, std::size_t count) {
  std::uint64_t notDigits = 0;
  std::size_t at = 0;
  for (; count - at >= WORD_BYTES; at += WORD_BYTES)
    notDigits |= nonDigitBytes(offsetsAt(bytes + at));
  for (; at < count; ++at)
    notDigits |= static_cast<unsigned char>(bytes[at] - '0') <= 9 ? 0U : 1U;
  return notDigits == 0;
}

// The place, from 0, of the first of count digits that is not '0', or
// count when all are: eight at a step while eight are left.
inline std::size_t firstNonZeroDigit(const char *digits, std::size_t count) {
  std::size_t at = 0;
  while (count - at >= WORD_BYTES && loadWord(digits + at) == EACH_BYTE * '0')
    at += WORD_BYTES;
  while (at < count && digits[at] == '0')
    ++at;
  return at;
}

// Whether byte is one that a text of writeFixedTextOfDigitField holds:
// '0' to '9', '.', '-' or '*'.
inline constexpr std::array<bool, 256> FIXED_TEXT_BYTES = [] {
  std::array<bool, 256> bytes{};
  for (const char byte : std::string_view("0123456789.-*"))
    bytes[static_cast<unsigned char>(byte)] = true;
  return bytes;
}();
inline bool isFixedTextByte(char byte) {
  return FIXED_TEXT_BYTES[static_cast<unsigned char>(byte)];
}

// Whether text is one that writeFixedTextOfDigitField can give in format:
// at most its width of the bytes such a text is made of ('0' to '9', '.',
// '-' and '*'). Only the bytes and the width are judged, not the order.
bool isFixedTextOfWidth(std::string_view text, FixedFormat format);

} // namespace textio
