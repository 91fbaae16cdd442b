// The decimal field: the digits rounded at the field's last place, then the
// text put together from the sign, the integer digits without their leading
// zeros, the point and the decimals.
#include "textio/numeric/decimal_field.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace textio {
namespace {

std::string_view withoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

void fillWithAsterisks(std::span<char> field) {
  std::fill(field.begin(), field.end(), '*');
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

std::string formatDecimalField(const DecimalDigits &number, int width, int decimals) {
  std::string field(static_cast<std::size_t>(width), ' ');
  writeDecimalField(number, decimals, field);
  return field;
}

} // namespace textio
