// The fixed-point field: the general path, which makes the 17 significant
// digits and rounds them again to the places shown, and before it the tier
// for values clear of a halfway point, which rounds the exact value once.
#include "textio/numeric/fixed_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "textio/numeric/ieee_double.h"
#include "textio/numeric/powers_of_ten.h"
#include "textio/numeric/significant_digits.h"

namespace textio {
namespace {

using detail::NEAR_WHOLE_DISTANCE;
using detail::NEAR_WHOLE_LIMIT;

void fillAsterisks(std::span<char> field) {
  std::fill(field.begin(), field.end(), '*');
}

// ---------------------------------------------------------------------------
// The general path's second rounding: the 17 digits to the n = E + d digits
// the field shows.

// The field shows 0.digits * 10^exponent, digits having count digits; a count
// of 0 shows zero.
struct FieldDigits {
  std::uint64_t digits = 0;
  int count = 0;
  int exponent = 0;
};

FieldDigits roundToShownDigits(SignificantDigits value, long long shown) {
  if (shown >= SIGNIFICANT_DIGITS)
    return {value.significand, SIGNIFICANT_DIGITS, value.exponent};
  const int count = static_cast<int>(shown);
  const std::uint64_t divisor = POWERS_OF_TEN[static_cast<std::size_t>(SIGNIFICANT_DIGITS - count)];
  const std::uint64_t kept = value.significand / divisor;
  const std::uint64_t firstDropped = value.significand / (divisor / 10) % 10;
  if (firstDropped < 5)
    return {kept, count, value.exponent};
  // All nines, or nothing kept (count 0), carry into a new leading 1.
  if (kept + 1 == POWERS_OF_TEN[static_cast<std::size_t>(count)])
    return {kept + 1, count + 1, value.exponent + 1};
  return {kept + 1, count, value.exponent};
}

FieldDigits fieldDigitsOf(double value, int decimals) {
  if (value == 0)
    return {};
  const SignificantDigits significant = significantDigits(std::fabs(value));
  const long long shown = static_cast<long long>(significant.exponent) + decimals;
  if (shown < 0)
    return {};
  return roundToShownDigits(significant, shown);
}

// ---------------------------------------------------------------------------
// Clear of a halfway point: one rounding of the exact value to the field's
// places gives the same digits as the two roundings, except where the exact
// value lies below a halfway point by less than half a unit of its 17th
// significant digit (the first rounding then lifts it onto that point). The
// tier declines that narrow band, and values it cannot hold in 128 bits.

constexpr int ONE_ROUNDING_DECIMALS_LIMIT = 9;
// At most this many integer digits at the field's places (the rounded
// value's n = E + d): with n <= 16 a halfway point is a whole number of
// units of the 17th digit, which the reasoning above needs; one digit more is
// allowed for a carry of the first rounding.
constexpr std::size_t ONE_ROUNDING_DIGIT_LIMIT = 14;
constexpr std::uint64_t ONE_ROUNDING_SCALED_LIMIT = POWERS_OF_TEN[ONE_ROUNDING_DIGIT_LIMIT];
constexpr int ONE_ROUNDING_SHIFT_LIMIT = 63;
static_assert(NEAR_WHOLE_LIMIT == ONE_ROUNDING_SCALED_LIMIT);
static_assert(ONE_ROUNDING_DECIMALS_LIMIT < static_cast<int>(DOUBLE_POWERS_OF_TEN.size()));

// The number of decimal digits of value, none for 0.
int decimalDigitCount(std::uint64_t value) {
  if (value == 0)
    return 0;
  // floor(log10(2^bits)) is (bits * 1233) >> 12 for the bit widths of 64 bits.
  const int estimate = (static_cast<int>(std::bit_width(value)) * 1233) >> 12;
  return estimate + (value >= POWERS_OF_TEN[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

constexpr std::array<char, 200> DIGIT_PAIRS = [] {
  std::array<char, 200> pairs{};
  for (std::size_t value = 0; value < 100; ++value) {
    pairs[2 * value] = static_cast<char>('0' + value / 10);
    pairs[2 * value + 1] = static_cast<char>('0' + value % 10);
  }
  return pairs;
}();

// Writes the count last decimal digits of value so that they end at end;
// returns where they start.
char *writeDigitsBefore(char *end, std::uint64_t value, int count) {
  for (; count >= 2; count -= 2, value /= 100) {
    end -= 2;
    std::memcpy(end, &DIGIT_PAIRS[2 * (value % 100)], 2);
  }
  if (count == 1)
    *--end = static_cast<char>('0' + value % 10);
  return end;
}

// The magnitude times 10^decimals, rounded half up to a whole number.
// Takes: magnitudes significand * 2^-shift with a shift of 1 to 63 whose
// product is below ONE_ROUNDING_SCALED_LIMIT and does not lie below a
// halfway point by less than 10^(n - 16) units.
// Declines: every other magnitude, false with nothing decided.
// Equivalent to the two roundings: the product is exact in 128 bits, and
// outside that band (at least half a unit of the 17th digit, with a digit to
// spare) the first rounding cannot lift it onto the halfway point.
bool roundedClearOfHalfway(double magnitude, int decimals, std::uint64_t &rounded) {
  const BinaryValue binary = binaryValueOf(magnitude);
  const int shift = -binary.exponent;
  if (shift <= 0 || shift > ONE_ROUNDING_SHIFT_LIMIT)
    return false;
  const Wide scaled =
      Wide{binary.significand} * WIDE_POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
  const Wide integer = scaled >> shift;
  if (integer >= ONE_ROUNDING_SCALED_LIMIT)
    return false;
  // With shift below 64 the fraction and the halfway point fit in 64 bits.
  const std::uint64_t fraction =
      static_cast<std::uint64_t>(scaled) & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  rounded = static_cast<std::uint64_t>(integer);
  if (fraction >= half) {
    ++rounded;
    return true;
  }
  const int shown = decimalDigitCount(rounded);
  const Wide distance =
      Wide{half - fraction} * WIDE_POWERS_OF_TEN[static_cast<std::size_t>(16 - shown)];
  return distance > Wide{std::uint64_t{1} << shift};
}

// Magnitudes from 2^-11 to below 2^44: their binary shift is 9 to 63, a part
// of the range roundedClearOfHalfway takes, and times 10^9 they are far from
// overflow.
constexpr double NEAR_WHOLE_MAGNITUDE_MIN = 0x1p-11;
constexpr double NEAR_WHOLE_MAGNITUDE_LIMIT = 0x1p44;

// The common case of roundedClearOfHalfway, in few steps: a guess from one
// multiplication in doubles, then the check that it lies near a whole number.
// Takes: magnitudes from NEAR_WHOLE_MAGNITUDE_MIN to below
// NEAR_WHOLE_MAGNITUDE_LIMIT whose product in doubles is below
// NEAR_WHOLE_LIMIT - 1 and within NEAR_WHOLE_DISTANCE of a whole number.
// Declines: every other magnitude, false with nothing decided.
// Equivalent to the two roundings, and to roundedClearOfHalfway: the product
// in doubles is the exact one correctly rounded, off by at most 2^-53 of
// itself, below 10^14 * 2^-53 < 0.012, so the exact product is within a
// quarter of the whole number. It has at most 14 digits there, so the first
// rounding moves it by at most half a unit of the 17th digit, 0.0005; both
// roundings then stay on that whole number.
inline bool roundedNearWholeProduct(double magnitude, int decimals, std::uint64_t &rounded) {
  // Compared before the multiplication and the conversion, so that neither
  // can overflow; NaN fails both.
  if (!(magnitude >= NEAR_WHOLE_MAGNITUDE_MIN && magnitude < NEAR_WHOLE_MAGNITUDE_LIMIT))
    return false;
  const double scaled = magnitude * DOUBLE_POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
  if (!(scaled < static_cast<double>(NEAR_WHOLE_LIMIT) - 1))
    return false;
  const auto guess = static_cast<std::uint64_t>(scaled + 0.5);
  // Exact: the guess is a whole number below 2^53 within one of scaled.
  if (std::fabs(scaled - static_cast<double>(guess)) > NEAR_WHOLE_DISTANCE)
    return false;
  rounded = guess;
  return true;
}

// Takes: decimals 1 to ONE_ROUNDING_DECIMALS_LIMIT, fewer than the width,
// and a value that is zero or that one of the two roundings above takes.
// Declines: every other value, false with nothing written.
// Equivalent to writeFixedFieldGeneral: the same whole number of units of
// the last place, and from it the same bytes: blanks, the sign of a value
// that does not round to zero, the integer digits without leading zeros
// (none below 1), the point, the decimals; asterisks when longer than the
// field. Inlined into each case of writeFixedFieldClearOfHalfway with its
// decimals a constant, so that the divisions by powers of ten become
// multiplications.
[[gnu::always_inline]] inline bool writeClearOfHalfwayAtPlaces(double value, int decimals,
                                                               std::span<char> field) {
  if (static_cast<std::size_t>(decimals) >= field.size())
    return false;
  std::uint64_t rounded = 0;
  const double magnitude = std::fabs(value);
  if (value != 0 && !roundedNearWholeProduct(magnitude, decimals, rounded) &&
      !roundedClearOfHalfway(magnitude, decimals, rounded))
    return false;
  const bool negative = std::signbit(value) && rounded != 0;
  const std::uint64_t integerPart = rounded / POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
  const int integerDigits = decimalDigitCount(integerPart);
  const std::size_t length = (negative ? 1u : 0u) + static_cast<std::size_t>(integerDigits) + 1 +
                             static_cast<std::size_t>(decimals);
  if (length > field.size()) {
    fillAsterisks(field);
    return true;
  }
  // From the right: the decimals, the point, the integer digits (none for a
  // value below 1), the sign, then blanks.
  char *out = writeDigitsBefore(field.data() + field.size(), rounded, decimals);
  *--out = '.';
  out = writeDigitsBefore(out, integerPart, integerDigits);
  if (negative)
    *--out = '-';
  std::fill(field.data(), out, ' ');
  return true;
}

// Inlined into writeFixedField: a call here, and the blanks filled by a
// call to memset that the compiler then chooses, cost a tenth of the field.
[[gnu::always_inline]] inline bool writeFixedFieldClearOfHalfway(double value, int decimals,
                                                                 std::span<char> field) {
  static_assert(ONE_ROUNDING_DECIMALS_LIMIT == 9, "one case for each number of decimals");
  switch (decimals) {
  case 1:
    return writeClearOfHalfwayAtPlaces(value, 1, field);
  case 2:
    return writeClearOfHalfwayAtPlaces(value, 2, field);
  case 3:
    return writeClearOfHalfwayAtPlaces(value, 3, field);
  case 4:
    return writeClearOfHalfwayAtPlaces(value, 4, field);
  case 5:
    return writeClearOfHalfwayAtPlaces(value, 5, field);
  case 6:
    return writeClearOfHalfwayAtPlaces(value, 6, field);
  case 7:
    return writeClearOfHalfwayAtPlaces(value, 7, field);
  case 8:
    return writeClearOfHalfwayAtPlaces(value, 8, field);
  case 9:
    return writeClearOfHalfwayAtPlaces(value, 9, field);
  default:
    return false;
  }
}

} // namespace

void writeFixedField(double value, int decimals, std::span<char> field) {
  if (std::isfinite(value) && writeFixedFieldClearOfHalfway(value, decimals, field))
    return;
  detail::writeFixedFieldGeneral(value, decimals, field);
}

void detail::writeFixedFieldGeneral(double value, int decimals, std::span<char> field) {
  // NaN and the infinities have no digits to show: they get the overflow
  // rendering.
  if (!std::isfinite(value)) {
    fillAsterisks(field);
    return;
  }
  // Fewer than no decimals are taken as none, so the field is never overrun.
  decimals = std::max(decimals, 0);
  if (static_cast<std::size_t>(decimals) >= field.size()) {
    fillAsterisks(field);
    return;
  }
  const FieldDigits shown = fieldDigitsOf(value, decimals);
  // -0 and values that round to zero are written without a sign.
  const bool negative = std::signbit(value) && shown.count > 0;
  const std::size_t integerLength = static_cast<std::size_t>(std::max(shown.exponent, 0));
  const std::size_t length =
      (negative ? 1u : 0u) + integerLength + 1 + static_cast<std::size_t>(decimals);
  if (length > field.size()) {
    fillAsterisks(field);
    return;
  }

  std::array<char, SIGNIFICANT_DIGITS> text{};
  std::uint64_t remaining = shown.digits;
  for (auto position = static_cast<std::size_t>(shown.count); position-- > 0; remaining /= 10)
    text[position] = static_cast<char>('0' + remaining % 10);
  // Places beyond the rounded digits, and the zeros between the point and a
  // small value's first digit, are zeros.
  const auto digitAt = [&](long long position) {
    return position >= 0 && position < shown.count ? text[static_cast<std::size_t>(position)] : '0';
  };

  auto out = std::fill_n(field.begin(), field.size() - length, ' ');
  if (negative)
    *out++ = '-';
  for (std::size_t position = 0; position < integerLength; ++position)
    *out++ = digitAt(static_cast<long long>(position));
  *out++ = '.';
  for (int place = 1; place <= decimals; ++place)
    *out++ = digitAt(static_cast<long long>(shown.exponent) - 1 + place);
}

std::string formatFixedField(double value, int width, int decimals) {
  std::string field(static_cast<std::size_t>(std::max(width, 0)), ' ');
  writeFixedField(value, decimals, field);
  return field;
}

} // namespace textio
