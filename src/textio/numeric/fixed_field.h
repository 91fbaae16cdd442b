// The fixed-point number field: a double with a given number of decimals,
// right-justified in a field of a given width, or asterisks when it does not
// fit. Its digits come from two roundings, both half up: the exact binary
// value to 17 significant digits, then those digits to the places the field
// shows. The sign is written only when a shown digit is not zero, and a
// value below 1 has no zero before the point. Pure functions: no heap
// allocation on writeFixedField's path.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "textio/numeric/byte_words.h"
#include "textio/numeric/ieee_double.h"
#include "textio/numeric/powers_of_ten.h"

namespace textio {

// value with exactly decimals digits after a period, right-justified in width
// characters, or width asterisks when it does not fit. decimals is at least 1.
std::string formatFixedField(double value, int width, int decimals);
// The same into field, whose size is the width.
void writeFixedField(double value, int decimals, std::span<char> field);

namespace detail {

// A product of a magnitude and 10^decimals, computed in doubles, that is
// below NEAR_WHOLE_LIMIT and lies within NEAR_WHOLE_DISTANCE of a whole
// number is within a quarter of the exact product, and both roundings end
// on that whole number (the reasoning is at roundedNearWholeProduct in
// fixed_field.cpp).
inline constexpr double NEAR_WHOLE_DISTANCE = 0.125;
inline constexpr std::uint64_t NEAR_WHOLE_LIMIT = 100'000'000'000'000;

// The first tier of a field whose width and places are known where it is
// made, for values that round to at most eight digits at their places: all
// eight digits are made at once, and the field is put together in a word.

inline constexpr std::uint32_t EIGHT_DIGIT_LIMIT = 100'000'000;
// The near-whole reasoning of the fixed field holds for products below its
// limit, and so for these.
static_assert(EIGHT_DIGIT_LIMIT <= NEAR_WHOLE_LIMIT);

// value * 10^Decimals rounded to a whole number.
// Takes: values of magnitude up to 99999999 / 10^Decimals whose product in
// doubles lies within NEAR_WHOLE_DISTANCE of a whole number.
// Declines: every other value, NaN and the infinities among them, false
// with nothing decided.
// Equivalent to the field's two roundings, by the fixed field's near-whole
// reasoning: the product in doubles is off by at most 10^8 * 2^-53 <
// 0.000000012, and the first rounding, to 17 significant digits, moves it by
// at most 0.0000000005 there, so both roundings end on that whole number,
// for any magnitude within the limit.
template <int Decimals>
[[gnu::always_inline]] inline bool roundedEightDigitsNearWhole(double value,
                                                               std::int64_t &rounded) {
  constexpr double SCALE = DOUBLE_POWERS_OF_TEN[Decimals];
  // The largest eight digits at the places, 99999999 / 10^Decimals, in the
  // nearest double. A product of a magnitude up to it is at most
  // 99999999 * (1 + 2^-53), which rounds to 99999999 at the most; the limit
  // is compared before the multiplication, so that it cannot overflow, and
  // NaN fails here too.
  constexpr double MAGNITUDE_LIMIT = static_cast<double>(EIGHT_DIGIT_LIMIT - 1) / SCALE;
  if (!(std::fabs(value) <= MAGNITUDE_LIMIT))
    return false;
  const double scaled = value * SCALE;
  const double shifted = scaled + ROUNDING_SHIFT;
  if (!(std::fabs(scaled - (shifted - ROUNDING_SHIFT)) <= NEAR_WHOLE_DISTANCE))
    return false;
  rounded = std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(ROUNDING_SHIFT);
  return true;
}

// The words of a field of Width characters with Decimals places for a
// number of eight digits, first byte lowest: its first eight bytes, which
// hold the point, and the rest. The integer places end at the point, with
// blanks for the leading zeros among them and for the bytes before them,
// and the decimals follow it. Words is one word, or words side by side in
// a vector register, each lane made alone by the same operations.
template <int Decimals, std::size_t Width, typename Words> struct EightDigitFieldWords {
  static constexpr std::size_t INTEGER_PLACES = 8 - Decimals;
  static constexpr std::size_t POINT = Width - 1 - Decimals;
  static constexpr std::size_t INTEGER_START = POINT - INTEGER_PLACES;
  static_assert(Decimals >= 1 && Decimals < 8 && Width >= 9 && POINT < WORD_BYTES);

  Words head;
  // Bit 4 of each byte of head that is a blank.
  Words blankBits;
  Words tail;

  [[gnu::always_inline]] explicit EightDigitFieldWords(Words digits) {
    // The digits at their places in the first word: the integer places
    // before the point, the first decimals after it.
    const Words integerDigits =
        (digits << (8 * INTEGER_START)) & bytesOf(INTEGER_START, INTEGER_PLACES);
    const Words firstDecimals =
        (digits << (8 * (INTEGER_START + 1))) & bytesOf(POINT + 1, WORD_BYTES - 1 - POINT);
    // The bits below the lowest set one: every byte before the first
    // nonzero digit whole, and at most three low bits of that digit's byte,
    // as 1 to 9 have one of their four low bits set. All bytes when no digit
    // is nonzero. So bit 4 is set in just the bytes before the point that
    // become blanks.
    const Words below = (integerDigits & (0 - integerDigits)) - 1;
    static_assert('0' - ' ' == 0x10);
    blankBits = below & (bytesOf(0, POINT) & (EACH_BYTE * ('0' - ' ')));
    // Blanks are zeros made 0x10 smaller, which no byte borrows from.
    constexpr std::uint64_t ZEROS_AND_POINT =
        (EACH_BYTE * '0') ^ (std::uint64_t{'0' ^ '.'} << (8 * POINT));
    head = (integerDigits | firstDecimals | ZEROS_AND_POINT) - blankBits;
    // The other decimals, from the one after those of the first word.
    tail = (digits >> (8 * (INTEGER_PLACES + WORD_BYTES - 1 - POINT))) | (EACH_BYTE * '0');
  }
};

template <std::size_t Width>
void storeFieldWords(std::uint64_t head, std::uint64_t tail, char *field) {
  std::memcpy(field, &head, WORD_BYTES);
  std::memcpy(field + WORD_BYTES, &tail, Width - WORD_BYTES);
}

// The field of Width characters with Decimals places for a value whose
// whole number of units of the last place has the eight digits `digits`
// (offsets 0 to 9, first digit lowest, leading zeros included, as
// eightDigitOffsets gives them), negative or not.
// Takes: such digits, when the field holds them with their sign.
// Declines: a negative value too long for the field, false with nothing
// written, for which writeFixedField writes the asterisks.
// Equivalent to writeFixedField for a value that rounds to that number:
// blanks, the sign of a value that does not round to zero, the integer
// digits without leading zeros (none below 1), the point, the decimals
// (EightDigitFieldWords). The sign goes on the last blank, which must lie in
// the field.
template <int Decimals, std::size_t Width>
[[gnu::always_inline]] inline bool writeFieldOfEightDigits(std::uint64_t digits, bool negative,
                                                           char *field) {
  EightDigitFieldWords<Decimals, Width, std::uint64_t> words(digits);
  if (negative) {
    if (words.blankBits == 0)
      return false;
    // Bit 4 of the last blank alone, which becomes the sign.
    const std::uint64_t lastBlank = words.blankBits ^ (words.blankBits >> 8);
    words.head += (lastBlank >> 4) * ('-' - ' ');
  }
  storeFieldWords<Width>(words.head, words.tail, field);
  return true;
}

// Two words side by side in a vector register.
using TwoWords = std::uint64_t __attribute__((vector_size(16)));

// The field of Width characters with Decimals places.
// Takes: values that roundedEightDigitsNearWhole takes, when the field holds
// them with their sign.
// Declines: every other value, false with nothing written; a negative value
// too long for the field among them, for which writeFixedField writes the
// asterisks.
// Equivalent to writeFixedField: the same whole number of units of the last
// place (roundedEightDigitsNearWhole), and from its digits the same bytes
// (writeFieldOfEightDigits).
template <int Decimals, std::size_t Width>
[[gnu::always_inline]] inline bool writeEightDigitNumberField(double value, char *field) {
  std::int64_t rounded = 0;
  if (!roundedEightDigitsNearWhole<Decimals>(value, rounded))
    return false;
  const bool negative = rounded < 0;
  return writeFieldOfEightDigits<Decimals, Width>(
      eightDigitOffsets(static_cast<std::uint32_t>(negative ? -rounded : rounded)), negative,
      field);
}

// The fields the eight-digit tier declines, out of the way of the code that
// makes the field inline.
[[gnu::cold, gnu::noinline]] void writeDeclinedFixedField(double value, int decimals,
                                                          std::span<char> field);

// writeFixedField by way of the 17 significant digits for every value, with
// no tier before it: the path that defines the bytes, kept apart so that
// tests can compare the two.
void writeFixedFieldGeneral(double value, int decimals, std::span<char> field);

} // namespace detail

// writeFixedField for a field of Width characters with Decimals places,
// known where the field is made: the eight-digit tier first, inline there.
template <int Decimals, std::size_t Width>
[[gnu::always_inline]] inline void writeFixedFieldOfWidth(double value, char *field) {
  if (std::endian::native == std::endian::little &&
      detail::writeEightDigitNumberField<Decimals, Width>(value, field))
    return;
  detail::writeDeclinedFixedField(value, Decimals, {field, Width});
}

// writeFixedFieldOfWidth for the quotient of a whole number n below 10^8
// and 10^Decimals, correctly rounded to a double (n / 10^Decimals in
// doubles), given by the eight digits of n instead of the quotient.
//   Takes: digits as eightDigitOffsets gives them for such an n.
//   Equivalent to: writeFixedFieldOfWidth of that quotient, whose eight-digit
//   tier always takes it: the quotient is off by at most half an ulp, and
//   its product with 10^Decimals in doubles by at most 10^8 * 2^-52 in all,
//   well within NEAR_WHOLE_DISTANCE of n, and its magnitude is at most
//   that of (10^8 - 1) / 10^Decimals computed the same way, the tier's own
//   limit; so the tier rounds it to n, and writes the field from n's
//   digits. A positive value of eight digits and a point fits any width the
//   tier takes.
template <int Decimals, std::size_t Width>
[[gnu::always_inline]] inline void writeFixedFieldOfQuotientDigits(std::uint64_t digits,
                                                                   char *field) {
  detail::writeFieldOfEightDigits<Decimals, Width>(digits, false, field);
}

// writeFixedFieldOfQuotientDigits for two fields of the same width and
// places at once, each in a lane of a vector register.
//   Takes: two such digits.
//   Equivalent to: writeFixedFieldOfQuotientDigits of each, whose words the
//   lanes hold, made by the same operations.
template <int Decimals, std::size_t Width>
[[gnu::always_inline]] inline void
writeTwoFixedFieldsOfQuotientDigits(std::uint64_t firstDigits, std::uint64_t secondDigits,
                                    char *firstField, char *secondField) {
  const detail::EightDigitFieldWords<Decimals, Width, detail::TwoWords> words(
      detail::TwoWords{firstDigits, secondDigits});
  detail::storeFieldWords<Width>(words.head[0], words.tail[0], firstField);
  detail::storeFieldWords<Width>(words.head[1], words.tail[1], secondField);
}

} // namespace textio
