// The digit field: its kind, and its fixed-point text made in one pass over
// its bytes, the rounding done on the kept digits themselves, the text's
// parts moved in fixed sizes.
#include "textio/numeric/digit_field.h"

#include "textio/numeric/byte_words.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace textio {
namespace {

bool isDigit(char byte) {
  return static_cast<unsigned char>(byte - '0') <= 9;
}

// Whether the Size bytes from field on, a whole number of words, are
// blanks to blanks and digits after them; copies them to digits, the
// blanks as zeros. The copy is judged a word at a time, without a branch
// per byte: a word's bytes are all digits when none is marked as not one.
template <std::size_t Size>
bool copyDigitsOfSize(const char *field, std::size_t blanks, char *digits) {
  static_assert(Size % WORD_BYTES == 0);
  std::memcpy(digits, field, Size);
  // Mostly none: a fill of no bytes would still be a call.
  for (std::size_t at = 0; at < blanks; ++at)
    digits[at] = '0';
  std::uint64_t notDigits = 0;
  for (std::size_t at = 0; at < Size; at += WORD_BYTES)
    notDigits |= nonDigitBytes(offsetsAt(digits + at));
  return notDigits == 0;
}

// The same for a field of any size, the two of the GSI layouts by their
// own passes.
bool copyDigits(std::string_view field, std::size_t blanks, char *digits) {
  if (field.size() == 16)
    return copyDigitsOfSize<16>(field.data(), blanks, digits);
  if (field.size() == 8)
    return copyDigitsOfSize<8>(field.data(), blanks, digits);
  unsigned notDigits = 0;
  for (std::size_t at = blanks; at < field.size(); ++at) {
    notDigits |= !isDigit(field[at]);
    digits[at] = field[at];
  }
  return notDigits == 0;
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

  // The digits with one '0' before them, which a carry out of the first
  // digit may make a '1', its leading blanks zeros, and zeros after it for
  // the decimals the text shows beyond the field's: every move out of it
  // below is of FIXED_TEXT_SPILL bytes, whatever the digits' number.
  std::array<char, 1 + LONGEST_DIGIT_FIELD + 2 * FIXED_TEXT_SPILL> digits;
  digits.fill('0');
  char *const first = digits.data() + 1;
  if (!copyDigits(field, blanks, first))
    return nullptr;

  // The kept digits end at the text's last decimal, or at the field's end
  // when the text shows more decimals than the field holds.
  char *const point = first + (size - places);
  const bool roundsUp = format.decimals < places && point[format.decimals] >= '5';
  // The first kept digit that is not zero; none is before keptEnd when
  // the value is shown as zero (blanks may reach beyond keptEnd).
  const char *const keptEnd = point + std::min(places, format.decimals);
  // Eight zeros at a step while eight are left, as a GSI-16 value's
  // leading ones mostly are; then one at a time.
  char *significant = first + blanks;
  while (keptEnd - significant >= static_cast<std::ptrdiff_t>(WORD_BYTES) &&
         loadWord(significant) == EACH_BYTE * '0')
    significant += WORD_BYTES;
  while (significant < keptEnd && *significant == '0')
    ++significant;
  const bool nonZero = roundsUp || significant < keptEnd;
  significant = std::min(significant, point);
  if (roundsUp) {
    char *digit = point + format.decimals;
    while (*--digit == '9')
      *digit = '0';
    ++*digit;
    significant = std::min(significant, digit);
  }
  const bool sign = negative && nonZero;
  const auto integerLength = static_cast<std::size_t>(point - significant);
  if ((sign ? 1 : 0) + integerLength + 1 + format.decimals > format.width)
    return std::fill_n(out, format.width, '*');

  *out = '-';
  out += sign ? 1 : 0;
  std::memcpy(out, significant, FIXED_TEXT_SPILL);
  out += integerLength;
  *out++ = '.';
  // The decimals after the point, and zeros beyond the field's.
  std::memcpy(out, point, FIXED_TEXT_SPILL);
  for (std::size_t decimal = FIXED_TEXT_SPILL; decimal < format.decimals; ++decimal)
    out[decimal] = '0';
  return out + format.decimals;
}

bool isFixedTextOfWidth(std::string_view text, FixedFormat format) {
  return text.size() <= format.width && std::all_of(text.begin(), text.end(), isFixedTextByte);
}

} // namespace textio
