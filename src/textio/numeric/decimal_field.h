// The fixed-point field of a number given by its decimal digits: the exact
// value rounded half away from zero to the field's places, right-justified,
// or asterisks when it does not fit. No binary number is ever made, so a
// number of any count of digits is shown exactly: sixteen digits are beyond
// what a double holds. The rules of the field are those of the double's
// fixed field (fixed_field.h): no zero before the point, and no sign on a
// value that rounds to zero.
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

} // namespace textio
