// The texts of the survey tables' fields that come from one word: a value
// as every digit the instrument wrote, never rounded; the names of the
// units a word's unit digit gives; a code without the zeros and blanks
// that pad it. Pure functions of the word's bytes, so that the tables show
// exactly what the file holds.
#pragma once

#include <cstddef>
#include <string_view>

namespace convert {

// The longest data a value text is made of, and its longest text: a sign,
// a zero before the point, the point and every digit.
inline constexpr std::size_t LONGEST_VALUE_DATA = 16;
inline constexpr std::size_t LONGEST_VALUE_TEXT = LONGEST_VALUE_DATA + 3;
// The bytes past a text's end that its writing may overwrite: its parts
// are moved in this many bytes at once, whatever their length.
inline constexpr std::size_t VALUE_TEXT_SPILL = 16;

enum class ValueTextResult { Written, NoDigits, NotDigits };

// The value of data, digits after leading blanks, with its last decimals
// digits after the point, written at out as a table shows it: no leading
// zeros, a zero before the point when there is no integer digit ("0.500"),
// a '-' only on a negative value that is not zero, every decimal kept
// ("57.8473", "-0.407"). end is set past the text. Data of blanks only
// give NoDigits and nothing written; data of anything else, or longer than
// LONGEST_VALUE_DATA, NotDigits. decimals is 1 to LONGEST_VALUE_DATA - 1.
// out has room for LONGEST_VALUE_TEXT bytes and VALUE_TEXT_SPILL after
// them; the bytes after the text are undefined.
ValueTextResult writeValueText(std::string_view data, bool negative, std::size_t decimals,
                               char *out, char *&end);

// The name of an angle unit digit: gon, deg (decimal degrees), dms
// (degrees, minutes and seconds packed as ddd.mmsss) or mil; the digit
// itself, or the unit column's byte where it is no digit, for one that
// names none of them; nothing for a byte that does not print or that a
// CSV field or the record of "scratch" would have to quote (, " ;).
std::string_view angleUnitName(char unit);
// The name of a length unit digit: ft for 1 (1/1000 ft) and 7
// (1/10 000 ft), m for every other.
inline std::string_view lengthUnitName(char unit) {
  return unit == '1' || unit == '7' ? "ft" : "m";
}

// A code's data without the zeros and blanks that pad it on the left and
// the blanks after it: "00000000000-----" is "-----". A code of padding
// only is empty.
std::string_view trimmedCode(std::string_view data);

} // namespace convert
