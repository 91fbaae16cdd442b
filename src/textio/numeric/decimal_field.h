// The fixed-point field of a number given by its decimal digits: the exact
// value rounded half away from zero to the field's places, right-justified,
// or asterisks when it does not fit. No binary number is ever made, so a
// number of any count of digits is shown exactly: sixteen digits are beyond
// what a double holds. The rules of the field are those of the double's
// fixed field (fixed_field.h): no zero before the point, and no sign on a
// value that rounds to zero. Also the reading of such a number's text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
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
void writeDecimalFieldOfText(std::string_view text, int decimals, std::size_t width, char *field);

// The number whose text starts text: an optional '-', digits, a point and
// at least one digit, the digits up to the first byte that is not one.
// Returns how many bytes it takes, with number read; 0 when text does not
// start with such a number. A text of sixteen bytes or more, after a sign,
// whose number ends within them is read in a few operations on them all.
std::size_t readDecimalText(std::string_view text, DecimalDigits &number);

namespace detail {

// readDecimalText digit run by digit run: the reading that defines it.
std::size_t readDecimalTextGeneral(std::string_view text, DecimalDigits &number);

} // namespace detail

} // namespace textio
