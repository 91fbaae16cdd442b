// The digit field: its kind, and its fixed-point text made in one pass over
// its bytes, the rounding done on the kept digits themselves.
#include "textio/numeric/digit_field.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace textio {
namespace {

bool isDigit(char byte) {
  return static_cast<unsigned char>(byte - '0') <= 9;
}

// One added to the last of the digits before end: a first dropped digit of
// '5' or more. A digit other than '9' stands before them (the '0' kept for
// a carry out of the first), which stops the carry.
void roundUp(char *end) {
  char *digit = end;
  while (*--digit == '9')
    *digit = '0';
  ++*digit;
}

} // namespace

DigitFieldKind kindOfDigitField(std::string_view field) {
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ')
    ++at;
  if (at == field.size())
    return DigitFieldKind::Blanks;
  for (; at < field.size(); ++at) {
    if (!isDigit(field[at]))
      return DigitFieldKind::NotDigits;
  }
  return DigitFieldKind::Digits;
}

char *writeFixedTextOfDigitField(std::string_view field, std::size_t places, bool negative,
                                 FixedFormat format, char *out) {
  assert(field.size() <= LONGEST_DIGIT_FIELD && places < field.size());
  assert(format.decimals >= 1 && format.width <= WIDEST_FIXED_TEXT);
  // The digits behind one '0' that a carry out of the first may make a
  // '1', then room for the decimals the field shows beyond the field's.
  std::array<char, 1 + LONGEST_DIGIT_FIELD + WIDEST_FIXED_TEXT> digits;
  digits[0] = '0';
  char *const first = digits.data() + 1;
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ')
    first[at++] = '0';
  if (at == field.size())
    return nullptr;
  for (; at < field.size(); ++at) {
    if (!isDigit(field[at]))
      return nullptr;
    first[at] = field[at];
  }

  // The kept digits end at the field's last decimal; the point stands
  // places digits before the field's end.
  char *const point = first + (field.size() - places);
  char *const end = point + format.decimals;
  if (format.decimals < places) {
    if (*end >= '5')
      roundUp(end);
  } else {
    std::fill(first + field.size(), end, '0');
  }

  const char *integer = digits.data();
  while (integer < point && *integer == '0')
    ++integer;
  const bool shownAsZero =
      integer == point && std::all_of(point, end, [](char digit) { return digit == '0'; });
  const bool sign = negative && !shownAsZero;
  const std::size_t integerLength = static_cast<std::size_t>(point - integer);
  if ((sign ? 1 : 0) + integerLength + 1 + format.decimals > format.width)
    return std::fill_n(out, format.width, '*');
  if (sign)
    *out++ = '-';
  out = std::copy(integer, static_cast<const char *>(point), out);
  *out++ = '.';
  return std::copy(static_cast<const char *>(point), static_cast<const char *>(end), out);
}

bool isFixedTextOfWidth(std::string_view text, FixedFormat format) {
  if (text.size() > format.width)
    return false;
  for (const char byte : text) {
    if (!isDigit(byte) && byte != '.' && byte != '-' && byte != '*')
      return false;
  }
  return true;
}

} // namespace textio
