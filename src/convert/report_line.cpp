// The report line's fields. The number field's digits never come from a
// library conversion: those round exact ties to even, while the field rounds
// the exact binary value half up at the 17th significant digit, and then
// rounds that 17-digit string half up again to the places it shows.
#include "convert/report_line.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "textio/numeric/big_integer.h"
#include "textio/numeric/byte_words.h"
#include "textio/numeric/ieee_double.h"
#include "textio/numeric/powers_of_ten.h"

namespace convert {
namespace {

using namespace textio;

constexpr std::size_t POINT_ID_WIDTH = 12;
constexpr std::size_t ANGLE_WIDTH = 12;
constexpr int ANGLE_DECIMALS = 5;
constexpr std::size_t LENGTH_WIDTH = 9;
constexpr int LENGTH_DECIMALS = 3;
static_assert(POINT_ID_WIDTH + 2 * ANGLE_WIDTH + 2 * LENGTH_WIDTH + 4 == REPORT_LINE_LENGTH);

constexpr int SIGNIFICANT_DIGITS = 17;

constexpr std::uint64_t SEVENTEEN_DIGIT_LIMIT = POWERS_OF_TEN[SIGNIFICANT_DIGITS];
constexpr std::uint64_t SMALLEST_SEVENTEEN_DIGITS = POWERS_OF_TEN[SIGNIFICANT_DIGITS - 1];

// A carry out of the 17th digit leaves the single digit 1 one place higher.
detail::SignificantDigits normalized(std::uint64_t significand, int exponent) {
  if (significand == SEVENTEEN_DIGIT_LIMIT)
    return {SMALLEST_SEVENTEEN_DIGITS, exponent + 1};
  return {significand, exponent};
}

// ---------------------------------------------------------------------------
// Fast path: for a decimal scale of 0..22, significand * 10^scale stays below
// 2^53 * 10^22 < 2^127, so the scaled value and the remainder of the binary
// shift are both exact in 128 bits.

constexpr int FAST_SCALE_LIMIT = 22;
constexpr int FAST_EXPONENT_MIN = SIGNIFICANT_DIGITS - FAST_SCALE_LIMIT;
// The retry one place lower still needs a scale of at least 0.
constexpr int FAST_EXPONENT_MAX = SIGNIFICANT_DIGITS - 1;

static_assert(FAST_SCALE_LIMIT < WIDE_POWERS_OF_TEN.size());

// floor(log10(2^power)); exact for |power| up to well beyond the double range.
int floorLog10OfPowerOfTwo(int power) {
  return (power * 78913) >> 18;
}

// binary * 10^scale rounded half up to an integer, which the caller knows to
// be below 10^18.
std::uint64_t scaleAndRound(BinaryValue binary, int scale) {
  const Wide scaled = Wide{binary.significand} * WIDE_POWERS_OF_TEN[scale];
  if (binary.exponent >= 0)
    return static_cast<std::uint64_t>(scaled << binary.exponent);
  const int shift = -binary.exponent;
  const Wide remainder = scaled & ((Wide{1} << shift) - 1);
  const bool roundUp = remainder >= (Wide{1} << (shift - 1));
  return static_cast<std::uint64_t>(scaled >> shift) + (roundUp ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Exact path: x = m * 2^e is the integer m * 2^e, or m * 5^-e divided by
// 10^-e, so its decimal expansion is that of one big integer.

// 2^53 * 5^1074 has 2547 bits (log2(5) < 2.3220); 2^53 * 2^971 has 1024.
constexpr int LARGEST_EXACT_BITS = SIGNIFICAND_BITS - SUBNORMAL_EXPONENT * 23220 / 10000 + 1;
static_assert(LARGEST_EXACT_BITS <= BigInteger::CAPACITY_BITS);
// That integer has at most 767 decimal digits.
constexpr std::size_t CHUNK_CAPACITY = 86;
constexpr std::uint32_t CHUNK_DIVISOR = 1'000'000'000;
constexpr int CHUNK_DIGITS = 9;

int decimalLength(std::uint32_t value) {
  int length = 1;
  for (; value >= 10; value /= 10)
    ++length;
  return length;
}

// The leading digits of a positive big integer, and how many digits it has.
struct LeadingDigits {
  std::array<char, SIGNIFICANT_DIGITS + 1> digits{}; // one more than kept, for the rounding
  int totalLength = 0;
};

LeadingDigits leadingDigitsOf(BigInteger number) {
  std::array<std::uint32_t, CHUNK_CAPACITY> chunks{}; // least significant first
  std::size_t chunkCount = 0;
  while (!number.isZero())
    chunks[chunkCount++] = number.divideWithRemainder(CHUNK_DIVISOR);

  LeadingDigits leading;
  leading.digits.fill('0');
  const int topLength = decimalLength(chunks[chunkCount - 1]);
  leading.totalLength = topLength + CHUNK_DIGITS * static_cast<int>(chunkCount - 1);
  std::size_t filled = 0;
  for (std::size_t chunk = chunkCount; chunk-- > 0 && filled < leading.digits.size();) {
    const int length = chunk == chunkCount - 1 ? topLength : CHUNK_DIGITS;
    std::uint32_t value = chunks[chunk];
    std::array<char, CHUNK_DIGITS> text{};
    for (int position = length; position-- > 0; value /= 10)
      text[position] = static_cast<char>('0' + value % 10);
    for (int position = 0; position < length && filled < leading.digits.size(); ++position)
      leading.digits[filled++] = text[position];
  }
  return leading;
}

// ---------------------------------------------------------------------------
// The second rounding: the 17 digits to the n = E + d digits the field shows.

// The field shows 0.digits * 10^exponent, digits having count digits; a count
// of 0 shows zero.
struct FieldDigits {
  std::uint64_t digits = 0;
  int count = 0;
  int exponent = 0;
};

FieldDigits roundToShownDigits(detail::SignificantDigits value, long long shown) {
  if (shown >= SIGNIFICANT_DIGITS)
    return {value.significand, SIGNIFICANT_DIGITS, value.exponent};
  const int count = static_cast<int>(shown);
  const std::uint64_t divisor = POWERS_OF_TEN[SIGNIFICANT_DIGITS - count];
  const std::uint64_t kept = value.significand / divisor;
  const std::uint64_t firstDropped = value.significand / (divisor / 10) % 10;
  if (firstDropped < 5)
    return {kept, count, value.exponent};
  // All nines, or nothing kept (count 0), carry into a new leading 1.
  if (kept + 1 == POWERS_OF_TEN[count])
    return {kept + 1, count + 1, value.exponent + 1};
  return {kept + 1, count, value.exponent};
}

FieldDigits fieldDigitsOf(double value, int decimals) {
  if (value == 0)
    return {};
  const detail::SignificantDigits significant = detail::significantDigits(std::fabs(value));
  const long long shown = static_cast<long long>(significant.exponent) + decimals;
  if (shown < 0)
    return {};
  return roundToShownDigits(significant, shown);
}

void fillAsterisks(std::span<char> field) {
  std::fill(field.begin(), field.end(), '*');
}

} // namespace

namespace detail {

SignificantDigits significantDigits(double magnitude) {
  const int biased = biasedExponentOf(magnitude);
  if (biased == 0)
    return significantDigitsExact(magnitude);
  // 10^(estimate - 1) <= 2^floorLog2 <= magnitude < 10^(estimate + 1).
  const int estimate = floorLog10OfPowerOfTwo(biased - EXPONENT_BIAS) + 1;
  if (estimate < FAST_EXPONENT_MIN || estimate > FAST_EXPONENT_MAX)
    return significantDigitsExact(magnitude);
  const BinaryValue binary = binaryValueOf(magnitude);
  const std::uint64_t first = scaleAndRound(binary, SIGNIFICANT_DIGITS - estimate);
  if (first < SEVENTEEN_DIGIT_LIMIT)
    return {first, estimate};
  // One digit too many: the magnitude has estimate + 1 digits before the
  // point, or rounds up to a power of ten; either way round it afresh from the
  // exact value, not from the digits just made.
  return normalized(scaleAndRound(binary, SIGNIFICANT_DIGITS - 1 - estimate), estimate + 1);
}

SignificantDigits significantDigitsExact(double magnitude) {
  const BinaryValue binary = binaryValueOf(magnitude);
  BigInteger number(binary.significand);
  if (binary.exponent >= 0)
    number.shiftLeft(binary.exponent);
  else
    number.multiplyByPower(5, -binary.exponent);
  const LeadingDigits leading = leadingDigitsOf(number);

  std::uint64_t significand = 0;
  for (int position = 0; position < SIGNIFICANT_DIGITS; ++position)
    significand = significand * 10 + static_cast<std::uint64_t>(leading.digits[position] - '0');
  // Half a unit of the 17th digit or more is exactly a next digit of 5 or more.
  if (leading.digits[SIGNIFICANT_DIGITS] >= '5')
    ++significand;
  return normalized(significand, leading.totalLength + std::min(binary.exponent, 0));
}

} // namespace detail

void writeTextField(std::string_view value, std::span<char> field) {
  if (value.size() >= field.size()) {
    std::copy_n(value.begin(), field.size(), field.begin());
    return;
  }
  const auto start = std::fill_n(field.begin(), field.size() - value.size(), ' ');
  std::copy(value.begin(), value.end(), start);
}

std::string formatTextField(std::string_view value, std::size_t width) {
  std::string field(width, ' ');
  writeTextField(value, field);
  return field;
}

namespace {

// ---------------------------------------------------------------------------
// Shortcut for the values of a report: one rounding of the exact value to the
// field's places gives the same digits as the two roundings, except where the
// exact value lies below a halfway point by less than half a unit of its 17th
// significant digit (the first rounding then lifts it onto that point). The
// shortcut declines that narrow band, and values it cannot hold in 128 bits.

constexpr int FAST_DECIMALS_LIMIT = 9;
// At most this many integer digits at the field's places (the rounded
// value's n = E + d): with n <= 16 a halfway point is a whole number of
// units of the 17th digit, which the reasoning above needs; one digit more is
// allowed for a carry of the first rounding.
constexpr int FAST_SHOWN_DIGITS_LIMIT = 14;
constexpr int FAST_SHIFT_LIMIT = 63;
constexpr std::uint64_t FAST_SCALED_LIMIT = POWERS_OF_TEN[FAST_SHOWN_DIGITS_LIMIT];

// The number of decimal digits of value, none for 0.
int decimalDigitCount(std::uint64_t value) {
  if (value == 0)
    return 0;
  // floor(log10(2^bits)) is (bits * 1233) >> 12 for the bit widths of 64 bits.
  const int estimate = (std::bit_width(value) * 1233) >> 12;
  return estimate + (value >= POWERS_OF_TEN[estimate] ? 1 : 0);
}

constexpr std::array<char, 200> DIGIT_PAIRS = [] {
  std::array<char, 200> pairs{};
  for (int value = 0; value < 100; ++value) {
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

// The magnitude times 10^decimals, rounded half up to a whole number, or false.
bool roundedAtPlaces(double magnitude, int decimals, std::uint64_t &rounded) {
  const BinaryValue binary = binaryValueOf(magnitude);
  const int shift = -binary.exponent;
  if (shift <= 0 || shift > FAST_SHIFT_LIMIT)
    return false;
  const Wide scaled = Wide{binary.significand} * WIDE_POWERS_OF_TEN[decimals];
  const Wide integer = scaled >> shift;
  if (integer >= FAST_SCALED_LIMIT)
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
  // Below the halfway point by less than 10^(n - 16) units (at least half a
  // unit of the 17th digit, with a digit to spare): the two roundings might
  // differ, so leave it to them.
  const int shown = decimalDigitCount(rounded);
  const Wide distance = Wide{half - fraction} * WIDE_POWERS_OF_TEN[16 - shown];
  return distance > Wide{std::uint64_t{1} << shift};
}

static_assert(FAST_DECIMALS_LIMIT < DOUBLE_POWERS_OF_TEN.size());

// Magnitudes from 2^-11 to below 2^44: their binary shift is 9 to 63, a part
// of the range roundedAtPlaces takes, and times 10^9 they are far from
// overflow.
constexpr double QUICK_MAGNITUDE_MIN = 0x1p-11;
constexpr double QUICK_MAGNITUDE_LIMIT = 0x1p44;
// A guess this close to the product in doubles is within a quarter of the
// exact product: the product in doubles is the exact one correctly rounded,
// off by at most 2^-53 of itself, below 10^14 * 2^-53 < 0.012.
constexpr double QUICK_GUESS_DISTANCE = 0.125;

// The common case of roundedAtPlaces, in few steps: a guess from one
// multiplication in doubles, then the check that the exact magnitude times
// 10^decimals lies within a quarter of the guess. Its value has at most 14
// digits there, so the first rounding moves it by at most half a unit of the
// 17th digit, 0.0005; both roundings then stay on the guess, and
// roundedAtPlaces gives the same. False, with nothing decided, otherwise.
inline bool quickRoundedAtPlaces(double magnitude, int decimals, std::uint64_t &rounded) {
  // Compared before the multiplication and the conversion, so that neither
  // can overflow; NaN fails both.
  if (!(magnitude >= QUICK_MAGNITUDE_MIN && magnitude < QUICK_MAGNITUDE_LIMIT))
    return false;
  const double scaled = magnitude * DOUBLE_POWERS_OF_TEN[decimals];
  if (!(scaled < static_cast<double>(FAST_SCALED_LIMIT) - 1))
    return false;
  const auto guess = static_cast<std::uint64_t>(scaled + 0.5);
  // Exact: the guess is a whole number below 2^53 within one of scaled.
  if (std::fabs(scaled - static_cast<double>(guess)) > QUICK_GUESS_DISTANCE)
    return false;
  rounded = guess;
  return true;
}

// Inlined into each caller with its decimals known, so that the divisions by
// powers of ten become multiplications.
inline bool writeFixedFieldFast(double value, int decimals, std::span<char> field) {
  if (decimals < 1 || decimals > FAST_DECIMALS_LIMIT ||
      static_cast<std::size_t>(decimals) >= field.size())
    return false;
  std::uint64_t rounded = 0;
  const double magnitude = std::fabs(value);
  if (value != 0 && !quickRoundedAtPlaces(magnitude, decimals, rounded) &&
      !roundedAtPlaces(magnitude, decimals, rounded))
    return false;
  const bool negative = std::signbit(value) && rounded != 0;
  const std::uint64_t integerPart = rounded / POWERS_OF_TEN[decimals];
  const int integerDigits = decimalDigitCount(integerPart);
  const std::size_t length = (negative ? 1 : 0) + static_cast<std::size_t>(integerDigits) + 1 +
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

// ---------------------------------------------------------------------------
// The report's number fields for values that round to fewer than nine digits
// at their places, as the data of a GSI-8 file always do: all eight digits
// are made at once, and the field is put together in a word.

constexpr std::uint32_t SHORT_FIELD_LIMIT = 100'000'000;

// value * 10^Decimals rounded to a whole number, when value is finite, that
// number has at most eight digits, and the exact product lies within
// QUICK_GUESS_DISTANCE of it: the product in doubles is off by at most
// 10^8 * 2^-53 < 0.000000012, and the first rounding, to 17 significant
// digits, moves it by at most 0.0000000005 there, so both roundings
// end on that whole number (quickRoundedAtPlaces' reasoning, for any
// magnitude within the limit). False, with nothing decided, otherwise.
template <int Decimals>
[[gnu::always_inline]] inline bool shortRounded(double value, std::int64_t &rounded) {
  // The largest eight digits at the places, 99999999 / 10^Decimals, in the
  // nearest double. A product of a magnitude up to it is at most
  // 99999999 * (1 + 2^-53), which rounds to 99999999 at the most; the limit
  // is compared before the multiplication, so that it cannot overflow, and
  // NaN fails here too.
  constexpr double MAGNITUDE_LIMIT =
      static_cast<double>(SHORT_FIELD_LIMIT - 1) / DOUBLE_POWERS_OF_TEN[Decimals];
  if (!(std::fabs(value) <= MAGNITUDE_LIMIT))
    return false;
  const double scaled = value * DOUBLE_POWERS_OF_TEN[Decimals];
  const double shifted = scaled + ROUNDING_SHIFT;
  if (!(std::fabs(scaled - (shifted - ROUNDING_SHIFT)) <= QUICK_GUESS_DISTANCE))
    return false;
  rounded = std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(ROUNDING_SHIFT);
  return true;
}

// The field of Width characters with Decimals places for value, when
// shortRounded takes it and it fits; false, with nothing written, otherwise.
// The bytes are writeFixedFieldFast's: blanks, the sign of a value that does
// not round to zero, the integer digits without leading zeros (none below
// 1), the point, the decimals.
//
// They are made in two words, first byte lowest: the integer places end the
// first word, with blanks for the leading zeros among them and for the bytes
// before them; the second starts with the point and the decimals. The sign
// goes on the last blank, which must lie in the field: writeFixedFieldFast's
// length test.
template <int Decimals, std::size_t Width>
[[gnu::always_inline]] inline bool writeShortNumberField(double value, char *field) {
  constexpr int INTEGER_PLACES = 8 - Decimals;
  constexpr std::size_t FIELD_START = 9 + Decimals - Width;
  static_assert(Decimals >= 1 && Decimals < 8 && Width >= 9 && Width <= 9 + Decimals);
  std::int64_t rounded = 0;
  if (!shortRounded<Decimals>(value, rounded))
    return false;
  const bool negative = rounded < 0;
  const std::uint64_t digits =
      eightDigitOffsets(static_cast<std::uint32_t>(negative ? -rounded : rounded));

  // The integer places at the top of the first word; below them zeros.
  const std::uint64_t integerDigits = digits << (8 * Decimals);
  // The bits below the lowest set one: every byte before the first nonzero
  // digit whole, and at most three low bits of that digit's byte, which
  // taking only the high bits drops. All bytes when no digit is nonzero.
  const std::uint64_t below = (integerDigits & (0 - integerDigits)) - 1;
  const std::uint64_t blanks = ((below & (EACH_BYTE * 0x80)) >> 7) * 0xff;
  // Blanks are zeros made 0x10 smaller, which no byte borrows from.
  std::uint64_t first = (integerDigits | (EACH_BYTE * '0')) - (blanks & (EACH_BYTE * ('0' - ' ')));
  if (negative) {
    if ((blanks >> (8 * FIELD_START)) == 0)
      return false;
    const std::uint64_t lastBlank = blanks ^ (blanks >> 8);
    first ^= lastBlank & (EACH_BYTE * (' ' ^ '-'));
  }
  const std::uint64_t second = '.' | ((digits >> (8 * INTEGER_PLACES)) | (EACH_BYTE * '0')) << 8;

  // The field is the two words from byte FIELD_START on.
  const std::uint64_t head = (first >> (8 * FIELD_START)) | (second << (8 * (8 - FIELD_START)));
  const std::uint64_t tail = second >> (8 * FIELD_START);
  std::memcpy(field, &head, 8);
  std::memcpy(field + 8, &tail, Width - 8);
  return true;
}

template <int Decimals, std::size_t Width>
[[gnu::always_inline]] inline void writeReportNumberField(double value, char *field) {
  if (std::endian::native == std::endian::little &&
      writeShortNumberField<Decimals, Width>(value, field))
    return;
  writeFixedField(value, Decimals, {field, Width});
}

// writeTextField for the point id. One of scratch's eight characters is
// right-aligned behind four blanks, which copies of lengths known here make
// in a few moves; any other length goes through writeTextField.
constexpr std::size_t SCRATCH_POINT_ID_LENGTH = 8;
static_assert(SCRATCH_POINT_ID_LENGTH < POINT_ID_WIDTH);

void writeReportPointId(std::string_view pointId, char *field) {
  if (pointId.size() != SCRATCH_POINT_ID_LENGTH) {
    writeTextField(pointId, {field, POINT_ID_WIDTH});
    return;
  }
  std::memset(field, ' ', POINT_ID_WIDTH - SCRATCH_POINT_ID_LENGTH);
  std::memcpy(field + POINT_ID_WIDTH - SCRATCH_POINT_ID_LENGTH, pointId.data(),
              SCRATCH_POINT_ID_LENGTH);
}

bool writeFixedFieldShortcut(double value, int decimals, std::span<char> field) {
  if (!std::isfinite(value))
    return false;
  // The report's two kinds of field.
  if (decimals == ANGLE_DECIMALS)
    return writeFixedFieldFast(value, ANGLE_DECIMALS, field);
  if (decimals == LENGTH_DECIMALS)
    return writeFixedFieldFast(value, LENGTH_DECIMALS, field);
  return writeFixedFieldFast(value, decimals, field);
}

} // namespace

void writeFixedField(double value, int decimals, std::span<char> field) {
  if (writeFixedFieldShortcut(value, decimals, field))
    return;
  detail::writeFixedFieldGeneral(value, decimals, field);
}

void detail::writeFixedFieldGeneral(double value, int decimals, std::span<char> field) {
  // The reader delivers finite values only, so NaN and the infinities never
  // reach a report; should one be passed, it gets the overflow rendering
  // rather than digits.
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
      (negative ? 1 : 0) + integerLength + 1 + static_cast<std::size_t>(decimals);
  if (length > field.size()) {
    fillAsterisks(field);
    return;
  }

  std::array<char, SIGNIFICANT_DIGITS> text{};
  std::uint64_t remaining = shown.digits;
  for (int position = shown.count; position-- > 0; remaining /= 10)
    text[position] = static_cast<char>('0' + remaining % 10);
  // Places beyond the rounded digits, and the zeros between the point and a
  // small value's first digit, are zeros.
  const auto digitAt = [&](long long position) {
    return position >= 0 && position < shown.count ? text[position] : '0';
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

ReportLine formatReportLine(std::string_view pointId, double hz, double v, double slopeDistance,
                            double targetHeight) {
  ReportLine line;
  char *field = line.data();
  writeReportPointId(pointId, field);
  field += POINT_ID_WIDTH;
  *field++ = ',';
  writeReportNumberField<ANGLE_DECIMALS, ANGLE_WIDTH>(hz, field);
  field += ANGLE_WIDTH;
  *field++ = ',';
  writeReportNumberField<ANGLE_DECIMALS, ANGLE_WIDTH>(v, field);
  field += ANGLE_WIDTH;
  *field++ = ',';
  writeReportNumberField<LENGTH_DECIMALS, LENGTH_WIDTH>(slopeDistance, field);
  field += LENGTH_WIDTH;
  *field++ = ',';
  writeReportNumberField<LENGTH_DECIMALS, LENGTH_WIDTH>(targetHeight, field);
  return line;
}

} // namespace convert
