// Writing a word's value and naming its units for the survey tables.
#include "convert/value_text.h"

#include <array>
#include <cassert>

namespace convert {
namespace {

bool isDigit(char byte) {
  return static_cast<unsigned char>(byte - '0') <= 9;
}

// The units whose digit has a name, in the order of their digits 2 to 5.
constexpr std::string_view NAMED_ANGLE_UNITS[] = {"gon", "deg", "dms", "mil"};

// Every byte's own one-byte text, for the unit columns that name no unit.
constexpr std::array<char, 256> EVERY_BYTE = [] {
  std::array<char, 256> bytes{};
  for (std::size_t byte = 0; byte < bytes.size(); ++byte)
    bytes[byte] = static_cast<char>(byte);
  return bytes;
}();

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
  // One walk: every byte a digit, and where the first that is not zero
  // stands (size when none is).
  std::size_t firstNonZero = size;
  for (std::size_t at = first; at < size; ++at) {
    const char byte = data[at];
    if (!isDigit(byte))
      return ValueTextResult::NotDigits;
    if (byte != '0' && firstNonZero == size)
      firstNonZero = at;
  }
  // Leading blanks are zeros: the data's full length places the point.
  const std::size_t integerEnd = size > decimals ? size - decimals : 0;
  char *next = out;
  if (negative && firstNonZero != size)
    *next++ = '-';
  if (firstNonZero >= integerEnd)
    *next++ = '0';
  for (std::size_t at = firstNonZero; at < integerEnd; ++at)
    *next++ = data[at];
  *next++ = '.';
  // Decimals the data do not reach, and blanks among them, are zeros.
  const std::size_t decimalsStart = size - (size < decimals ? size : decimals);
  for (std::size_t missing = decimals - (size - decimalsStart); missing > 0; --missing)
    *next++ = '0';
  for (std::size_t at = decimalsStart; at < size; ++at)
    *next++ = data[at] == ' ' ? '0' : data[at];
  end = next;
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

std::string_view lengthUnitName(char unit) {
  return unit == '1' || unit == '7' ? "ft" : "m";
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
