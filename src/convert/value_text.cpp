// Writing a word's value and naming its units for the survey tables.
#include "convert/value_text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "textio/numeric/digit_field.h"

namespace convert {
namespace {

// The units whose digit has a name, in the order of their digits 2 to 5.
constexpr std::string_view NAMED_ANGLE_UNITS[] = {"gon", "deg", "dms", "mil"};

// Every byte's own one-byte text, for the unit columns that name no unit.
constexpr std::array<char, 256> EVERY_BYTE = [] {
  std::array<char, 256> bytes{};
  for (std::size_t byte = 0; byte < bytes.size(); ++byte)
    bytes[byte] = static_cast<char>(byte);
  return bytes;
}();

// The size bytes of data, at most LONGEST_VALUE_DATA, with the blanks
// before first as zeros; zeros follow them, so that a move of
// VALUE_TEXT_SPILL bytes from any place among them stays within.
using ValueDigits = std::array<char, LONGEST_VALUE_DATA + VALUE_TEXT_SPILL>;
ValueDigits digitsOf(std::string_view data, std::size_t first) {
  ValueDigits digits;
  digits.fill('0');
  std::memcpy(digits.data() + first, data.data() + first, data.size() - first);
  return digits;
}

} // namespace

ValueTextResult writeValueText(std::string_view data, bool negative, std::size_t decimals,
                               char *out, char *&end) {
  assert(decimals >= 1 && decimals < LONGEST_VALUE_DATA);
  end = out;
  const std::size_t size = data.size();
  std::size_t first = 0;
  while (first < size && data[first] == ' ')
    ++first;
  if (first == size)
    return ValueTextResult::NoDigits;
  if (size > LONGEST_VALUE_DATA)
    return ValueTextResult::NotDigits;
  // The data with their leading blanks as zeros, which the data's full
  // length counts in placing the point; every byte is then a digit.
  const ValueDigits digits = digitsOf(data, first);
  if (!textio::areAllDigits(digits.data(), size))
    return ValueTextResult::NotDigits;
  const std::size_t firstNonZero = textio::firstNonZeroDigit(digits.data(), size);

  const std::size_t integerEnd = size > decimals ? size - decimals : 0;
  char *next = out;
  if (negative && firstNonZero != size)
    *next++ = '-';
  // Each part is moved in VALUE_TEXT_SPILL bytes, whatever its length, and
  // the next written over what is beyond it.
  if (firstNonZero >= integerEnd) {
    *next++ = '0';
  } else {
    std::memcpy(next, digits.data() + firstNonZero, VALUE_TEXT_SPILL);
    next += integerEnd - firstNonZero;
  }
  *next++ = '.';
  // Decimals the data do not reach are zeros.
  const std::size_t decimalsStart = size - std::min(size, decimals);
  const std::size_t missing = decimals - (size - decimalsStart);
  std::memset(next, '0', VALUE_TEXT_SPILL);
  next += missing;
  std::memcpy(next, digits.data() + decimalsStart, VALUE_TEXT_SPILL);
  end = next + (size - decimalsStart);
  return ValueTextResult::Written;
}

std::string_view angleUnitName(char unit) {
  if (unit >= '2' && unit <= '5')
    return NAMED_ANGLE_UNITS[unit - '2'];
  // A byte that a table would have to quote, or that does not print, names
  // nothing at all.
  const bool printable = unit > ' ' && unit < '\x7f';
  if (!printable || unit == ',' || unit == '"' || unit == ';')
    return {};
  return std::string_view(&EVERY_BYTE[static_cast<unsigned char>(unit)], 1);
}

std::string_view trimmedCode(std::string_view data) {
  std::size_t end = data.size();
  while (end > 0 && data[end - 1] == ' ')
    --end;
  std::size_t start = 0;
  while (start < end && (data[start] == '0' || data[start] == ' '))
    ++start;
  return data.substr(start, end - start);
}

} // namespace convert
