// The fixed-point field of a number given by its decimal digits: the exact
// value rounded half away from zero to the field's places, right-justified,
// or asterisks when it does not fit. No binary number is ever made, so a
// number of any count of digits is shown exactly: sixteen digits are beyond
// what a double holds. The rules of the field are those of the double's
// fixed field (fixed_field.h): no zero before the point, and no sign on a
// value that rounds to zero. Also the reading of such a number's text.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "textio/numeric/sixteen_bytes.h"

namespace textio {

// A number as decimal digits: its integer digits, its fraction's digits and
// its sign. Only '0' to '9' stand in the digits; leading zeros of the
// integer digits may stand or not.
struct DecimalDigits {
  bool negative = false;
  std::string_view integer;
  std::string_view fraction;
};

// The most digits a field is made of: longer integer digits never fit one.
inline constexpr std::size_t LONGEST_DECIMAL_FIELD = 64;

// number with exactly decimals digits after a period, right-justified in
// field (its size is the width), or asterisks in all of it when the text
// is wider. decimals is at least 1 and below LONGEST_DECIMAL_FIELD.
void writeDecimalField(const DecimalDigits &number, int decimals, std::span<char> field);
std::string formatDecimalField(const DecimalDigits &number, int width, int decimals);

// What writeDecimalFieldOfText may store past its field.
inline constexpr std::size_t DECIMAL_FIELD_SLACK = 16;

// The field of the number whose text is text (a text that readDecimalText
// takes whole), into the width bytes at field, where the
// DECIMAL_FIELD_SLACK bytes after them may be stored to as well, their
// values then undefined: for a field that the caller writes left to right.
//   Takes: a text that is its field's text unrounded: exactly decimals
//   digits after the point, no sign, no zero before the point, fitting the
//   width; its field is blanks and that text, stored in a few moves.
//   Declines: anything else, to writeDecimalField of its digits.
inline void writeDecimalFieldOfText(std::string_view text, int decimals, std::size_t width,
                                    char *field);

// The number whose text starts text: an optional '-', digits, a point and
// at least one digit, the digits up to the first byte that is not one.
// Returns how many bytes it takes, with number read; 0 when text does not
// start with such a number. A text of DECIMAL_TEXT_WINDOW bytes or more
// after its sign, whose number ends within them, is read in a few
// operations on them all.
inline constexpr std::size_t DECIMAL_TEXT_WINDOW = SIXTEEN;
inline std::size_t readDecimalText(std::string_view text, DecimalDigits &number);

namespace detail {

// readDecimalText digit run by digit run: the reading that defines it.
std::size_t readDecimalTextGeneral(std::string_view text, DecimalDigits &number);

// writeDecimalFieldOfText of a text it declines: its digits read, then
// rounded and shown.
void writeDecimalFieldOfTextRounded(std::string_view text, int decimals, std::size_t width,
                                    char *field);

// count bytes, at most sixteen, from source to target, in two moves that
// may overlap and read nothing outside the source's bytes.
inline void copyFewBytes(char *target, const char *source, std::size_t count) {
  if (count >= 8) {
    std::memcpy(target, source, 8);
    std::memcpy(target + count - 8, source + count - 8, 8);
    return;
  }
  if (count >= 4) {
    std::memcpy(target, source, 4);
    std::memcpy(target + count - 4, source + count - 4, 4);
    return;
  }
  for (std::size_t at = 0; at < count; ++at)
    target[at] = source[at];
}

// The lanes of sixteen bytes that are not digits.
inline SixteenBytes nonDigitLanes(SixteenBytes bytes) {
  const SixteenBytes zeros = SixteenBytes{} + '0';
  const SixteenBytes nines = SixteenBytes{} + 9;
  return reinterpret_cast<SixteenBytes>((bytes - zeros) > nines);
}

// readDecimalText of a text with a window after its sign whose number ends
// within it: its integer digits end at the first byte that is not a digit,
// which must be the point, and its decimals at the next. Returns 0 also
// for a number that may go on past the window, which the general reading
// then reads.
inline std::size_t readDecimalTextInWindow(std::string_view text, bool negative,
                                           DecimalDigits &number) {
  const std::size_t start = negative ? 1 : 0;
  SixteenBytes others = nonDigitLanes(sixteenBytesAt(text.data() + start));
  const std::size_t point = firstLaneSet(others);
  if (point == SIXTEEN || text[start + point] != '.')
    return 0;
  others[point] = 0;
  const std::size_t end = firstLaneSet(others);
  if (end == SIXTEEN || end == point + 1)
    return 0;
  number.negative = negative;
  number.integer = text.substr(start, point);
  number.fraction = text.substr(start + point + 1, end - point - 1);
  return start + end;
}

} // namespace detail

inline std::size_t readDecimalText(std::string_view text, DecimalDigits &number) {
  const bool negative = !text.empty() && text[0] == '-';
  if (std::endian::native == std::endian::little &&
      text.size() >= (negative ? 1 : 0) + DECIMAL_TEXT_WINDOW) {
    if (const std::size_t length = detail::readDecimalTextInWindow(text, negative, number))
      return length;
  }
  return detail::readDecimalTextGeneral(text, number);
}

inline void writeDecimalFieldOfText(std::string_view text, int decimals, std::size_t width,
                                    char *field) {
  const std::size_t places = static_cast<std::size_t>(decimals);
  const bool shown = text.size() > places && text.size() <= width && width <= DECIMAL_FIELD_SLACK &&
                     text[text.size() - 1 - places] == '.' && text[0] != '-' && text[0] != '0';
  if (!shown) {
    detail::writeDecimalFieldOfTextRounded(text, decimals, width, field);
    return;
  }
  std::memset(field, ' ', DECIMAL_FIELD_SLACK);
  detail::copyFewBytes(field + width - text.size(), text.data(), text.size());
}

} // namespace textio
