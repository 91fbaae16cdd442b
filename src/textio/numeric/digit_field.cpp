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
  const std::size_t size = field.size();
  std::size_t blanks = 0;
  while (blanks < size && field[blanks] == ' ')
    ++blanks;
  if (blanks == size)
    return nullptr;

  // Every field as one of LONGEST_DIGIT_FIELD digits, its leading blanks
  // and what stands before it zeros, behind one '0' that a carry out of
  // the first digit may make a '1', and followed by the zeros of decimals
  // the field shows beyond the field's.
  std::array<char, 1 + LONGEST_DIGIT_FIELD + WIDEST_FIXED_TEXT> digits;
  char *const first = digits.data() + 1 + (LONGEST_DIGIT_FIELD - size);
  std::fill(digits.begin(), digits.end(), '0');
  unsigned notDigits = 0;
  for (std::size_t at = blanks; at < size; ++at) {
    notDigits |= static_cast<unsigned char>(field[at] - '0') > 9 ? 1u : 0u;
    first[at] = field[at];
  }
  if (notDigits != 0)
    return nullptr;

  // The kept digits end at the field's last decimal; the point stands
  // places digits before the field's end.
  char *const point = first + (size - places);
  char *const end = point + format.decimals;
  char *integer = std::min(first + blanks, point);
  while (integer < point && *integer == '0')
    ++integer;
  if (format.decimals < places && *end >= '5') {
    char *digit = end;
    while (*--digit == '9')
      *digit = '0';
    ++*digit;
    integer = std::min(integer, digit);
  }
  const bool sign =
      negative && (integer != point ||
                   std::any_of(static_cast<const char *>(point), static_cast<const char *>(end),
                               [](char digit) { return digit != '0'; }));
  const std::size_t integerLength = static_cast<std::size_t>(point - integer);
  if ((sign ? 1 : 0) + integerLength + 1 + format.decimals > format.width)
    return std::fill_n(out, format.width, '*');
  *out = '-';
  out += sign ? 1 : 0;
  for (const char *digit = integer; digit < point; ++digit)
    *out++ = *digit;
  *out++ = '.';
  for (const char *digit = point; digit < end; ++digit)
    *out++ = *digit;
  return out;
}

bool isFixedTextOfWidth(std::string_view text, FixedFormat format) {
  return text.size() <= format.width && std::all_of(text.begin(), text.end(), isFixedTextByte);
}

} // namespace textio
