// The decimal field: the digits rounded at the field's last place, then the
// text put together from the sign, the integer digits without their leading
// zeros, the point and the decimals; and the reading of a number's text,
// its digit runs a word at a time.
#include "textio/numeric/decimal_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "textio/numeric/byte_words.h"

namespace textio {
namespace {

std::string_view withoutLeadingZeros(std::string_view digits) {
  std::size_t first = 0;
  while (first < digits.size() && digits[first] == '0')
    ++first;
  return digits.substr(first);
}

void fillWithAsterisks(std::span<char> field) {
  std::fill(field.begin(), field.end(), '*');
}

bool isDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

// The count of digits that start bytes, of at most count bytes, a word at a
// time while a word is left.
std::size_t digitRunLength(const char *bytes, std::size_t count) {
  std::size_t length = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; count - length >= WORD_BYTES; length += WORD_BYTES) {
      const std::uint64_t nonDigits = nonDigitBytes(offsetsAt(bytes + length));
      if (nonDigits != 0)
        return length + static_cast<std::size_t>(std::countr_zero(nonDigits)) / 8;
    }
  }
  while (length < count && isDigit(bytes[length]))
    ++length;
  return length;
}

} // namespace

void writeDecimalField(const DecimalDigits &number, int decimals, std::span<char> field) {
  assert(decimals >= 1 && static_cast<std::size_t>(decimals) < LONGEST_DECIMAL_FIELD);
  const std::size_t places = static_cast<std::size_t>(decimals);
  const std::string_view integer = withoutLeadingZeros(number.integer);
  // A sign, the integer digits, one more for a carry, the point: what does
  // not leave room for them in the longest field never fits a field.
  if (integer.size() + places + 3 > LONGEST_DECIMAL_FIELD) {
    fillWithAsterisks(field);
    return;
  }

  // The shown digits, integer and decimals, behind one byte for a carry.
  std::array<char, LONGEST_DECIMAL_FIELD> digits;
  char *const first = digits.data() + 1;
  char *next = std::copy(integer.begin(), integer.end(), first);
  const std::size_t keptDecimals = std::min(places, number.fraction.size());
  next = std::copy_n(number.fraction.begin(), keptDecimals, next);
  next = std::fill_n(next, places - keptDecimals, '0');
  char *start = first;

  // Half away from zero: the first digit dropped alone decides, as every
  // digit after it only adds to what it says.
  if (number.fraction.size() > places && number.fraction[places] >= '5') {
    char *digit = next;
    while (digit != first && *(digit - 1) == '9')
      *--digit = '0';
    if (digit == first)
      *--start = '1';
    else
      ++*(digit - 1);
  }

  const std::size_t integerLength = static_cast<std::size_t>(next - start) - places;
  const bool shownAsZero = std::all_of(start, next, [](char digit) { return digit == '0'; });
  const bool sign = number.negative && !shownAsZero;
  const std::size_t length = (sign ? 1 : 0) + integerLength + 1 + places;
  if (length > field.size()) {
    fillWithAsterisks(field);
    return;
  }
  auto out = std::fill_n(field.begin(), field.size() - length, ' ');
  if (sign)
    *out++ = '-';
  out = std::copy_n(start, integerLength, out);
  *out++ = '.';
  std::copy(start + integerLength, next, out);
}

void writeDecimalFieldOfText(std::string_view text, int decimals, std::size_t width, char *field) {
  DecimalDigits number;
  const std::size_t length = readDecimalText(text, number);
  assert(length == text.size());
  static_cast<void>(length);
  writeDecimalField(number, decimals, {field, width});
}

std::size_t readDecimalText(std::string_view text, DecimalDigits &number) {
  const char *const start = text.data();
  const char *const end = start + text.size();
  const bool negative = start != end && *start == '-';
  const char *const integer = start + (negative ? 1 : 0);
  const char *const point =
      integer + digitRunLength(integer, static_cast<std::size_t>(end - integer));
  if (point == end || *point != '.')
    return 0;
  const char *const fraction = point + 1;
  const std::size_t fractionLength =
      digitRunLength(fraction, static_cast<std::size_t>(end - fraction));
  if (fractionLength == 0)
    return 0;
  number.negative = negative;
  number.integer = std::string_view(integer, static_cast<std::size_t>(point - integer));
  number.fraction = std::string_view(fraction, fractionLength);
  return static_cast<std::size_t>(fraction + fractionLength - start);
}

} // namespace textio
