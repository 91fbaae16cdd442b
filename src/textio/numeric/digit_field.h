// A data field of decimal digits as an instrument writes one: the digits
// '0' to '9' up to its last byte, after leading blanks if any; or blanks
// only. What kind of field it is, and its exact decimal text once a number
// of its last digits are taken as decimals. Fields of eight or sixteen
// bytes, the data of a word, are judged and written a word at a time; the
// byte-by-byte twins define the result.
#pragma once

#include <cstddef>
#include <string_view>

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
char *writeDecimalOfDigitField(std::string_view field, std::size_t decimals, bool negative,
                               char *out);

namespace detail {

// The same, byte by byte: the rules that the word-at-a-time paths for
// fields of eight or sixteen bytes must match. The general writer stores
// nothing past what it writes.
DigitFieldKind kindOfDigitFieldGeneral(std::string_view field);
char *writeDecimalOfDigitFieldGeneral(std::string_view field, std::size_t decimals, bool negative,
                                      char *out);

} // namespace detail

} // namespace textio
