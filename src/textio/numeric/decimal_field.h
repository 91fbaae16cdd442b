// The fixed-point field of a number given by its decimal digits: the exact
// value rounded half away from zero to the field's places, right-justified,
// or asterisks when it does not fit. No binary number is ever made, so a
// number of any count of digits is shown exactly: sixteen digits are beyond
// what a double holds. No zero stands before the point, and a value that
// rounds to zero has no sign. Also the reading of such a number's text.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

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

// What the row of decimal texts (decimal_row.h) may store past a field.
inline constexpr std::size_t DECIMAL_FIELD_SLACK = 16;

// The field of the number whose text is text (a text that readDecimalText
// takes whole): its digits read, then rounded and shown in the width bytes
// at field.
void writeDecimalFieldOfText(std::string_view text, int decimals, std::size_t width, char *field);

// The number whose text starts text: an optional '-', digits, a point and
// at least one digit, the digits up to the first byte that is not one.
// Returns how many bytes it takes, with number read; 0 when text does not
// start with such a number.
std::size_t readDecimalText(std::string_view text, DecimalDigits &number);

namespace detail {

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

} // namespace detail

} // namespace textio
