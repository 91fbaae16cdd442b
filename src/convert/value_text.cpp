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
  assert(decimals < LONGEST_VALUE_DATA);
  end = out;
  std::size_t first = 0;
  while (first < data.size() && data[first] == ' ')
    ++first;
  if (first == data.size())
    return ValueTextResult::NoDigits;
  if (data.size() > LONGEST_VALUE_DATA)
    return ValueTextResult::NotDigits;
  bool anyNonZero = false;
  for (std::size_t at = first; at < data.size(); ++at) {
    if (!isDigit(data[at]))
      return ValueTextResult::NotDigits;
    anyNonZero |= data[at] != '0';
  }
  // Leading blanks are zeros: the data's full length places the point.
  const std::size_t integerEnd = data.size() > decimals ? data.size() - decimals : 0;
  std::size_t integerStart = first;
  while (integerStart < integerEnd && data[integerStart] == '0')
    ++integerStart;
  char *next = out;
  if (negative && anyNonZero)
    *next++ = '-';
  if (integerStart >= integerEnd)
    *next++ = '0';
  for (std::size_t at = integerStart; at < integerEnd; ++at)
    *next++ = data[at];
  if (decimals > 0) {
    *next++ = '.';
    // Decimals the data do not reach, and blanks among them, are zeros.
    for (std::size_t place = decimals; place > 0; --place) {
      const char digit = place <= data.size() ? data[data.size() - place] : '0';
      *next++ = digit == ' ' ? '0' : digit;
    }
  }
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
