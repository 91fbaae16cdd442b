// Decimal text to double, as the free-format reader needs it: the grammar of
// a number and the correctly rounded conversion, without raising any
// floating-point exception flag (the traps for overflow, invalid operation and
// division by zero are enabled for the whole run).
#pragma once

#include <string_view>

namespace textio {

enum class NumberStatus { Converted, NotANumber, OutOfRange };

struct NumberConversion {
  NumberStatus status = NumberStatus::NotANumber;
  double value = 0.0;
};

// The whole text must be one number: optional sign, digits with at most one
// point (at least one digit), then optionally an exponent: E, e, D or d with
// an optional sign and at least one digit, or a sign directly followed by at
// least one digit. The value is the double nearest to the decimal written,
// ties to even; below the normal range it is the subnormal or signed zero
// that rounding gives; beyond the largest finite double it is OutOfRange.
NumberConversion convertNumber(std::string_view text);

namespace detail {

// convertNumber without its tier for texts of digits only (with an optional
// sign), which are whole numbers below 10^15 and so exact doubles: the path
// that defines the result, here so that tests can hold the two apart.
NumberConversion convertNumberGeneral(std::string_view text);

} // namespace detail

} // namespace textio
