// The 17 significant digits of a double, half up: scaled by a power of ten
// in 128 bits where that is exact, otherwise from the decimal expansion of
// the binary value as one big integer.
#include "textio/numeric/significant_digits.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "textio/numeric/big_integer.h"
#include "textio/numeric/ieee_double.h"
#include "textio/numeric/powers_of_ten.h"

namespace textio {
namespace {

constexpr auto DIGIT_COUNT = static_cast<std::size_t>(SIGNIFICANT_DIGITS);
constexpr std::uint64_t SEVENTEEN_DIGIT_LIMIT = POWERS_OF_TEN[DIGIT_COUNT];
constexpr std::uint64_t SMALLEST_SEVENTEEN_DIGITS = POWERS_OF_TEN[DIGIT_COUNT - 1];

// A carry out of the 17th digit leaves the single digit 1 one place higher.
SignificantDigits normalized(std::uint64_t significand, int exponent) {
  if (significand == SEVENTEEN_DIGIT_LIMIT)
    return {SMALLEST_SEVENTEEN_DIGITS, exponent + 1};
  return {significand, exponent};
}

// ---------------------------------------------------------------------------
// Within the wide scale: for a decimal scale of 0..22, significand * 10^scale
// stays below 2^53 * 10^22 < 2^127, so the scaled value and the remainder of
// the binary shift are both exact in 128 bits.

constexpr int WIDE_SCALE_LIMIT = 22;
static_assert(static_cast<std::size_t>(WIDE_SCALE_LIMIT) < WIDE_POWERS_OF_TEN.size());
constexpr int WIDE_EXPONENT_MIN = SIGNIFICANT_DIGITS - WIDE_SCALE_LIMIT;
// The retry one place lower still needs a scale of at least 0.
constexpr int WIDE_EXPONENT_MAX = SIGNIFICANT_DIGITS - 1;

// floor(log10(2^power)); exact for |power| up to well beyond the double range.
int floorLog10OfPowerOfTwo(int power) {
  return (power * 78913) >> 18;
}

// binary * 10^scale rounded half up to an integer, which the caller knows to
// be below 10^18.
std::uint64_t scaleAndRound(BinaryValue binary, int scale) {
  const Wide scaled =
      Wide{binary.significand} * WIDE_POWERS_OF_TEN[static_cast<std::size_t>(scale)];
  if (binary.exponent >= 0)
    return static_cast<std::uint64_t>(scaled << binary.exponent);
  const int shift = -binary.exponent;
  const Wide remainder = scaled & ((Wide{1} << shift) - 1);
  const bool roundUp = remainder >= (Wide{1} << (shift - 1));
  return static_cast<std::uint64_t>(scaled >> shift) + (roundUp ? 1 : 0);
}

// Takes: normal magnitudes whose decimal exponent estimate lies in
// WIDE_EXPONENT_MIN..WIDE_EXPONENT_MAX, about 1e-6 to 1e16.
// Declines: subnormals and every other magnitude, returning false with
// nothing decided.
// Equivalent to significantDigitsExact: the scaled value is exact, and its
// rounding at the binary point is the half-up rounding at the 17th digit.
bool significantDigitsInWideScale(double magnitude, SignificantDigits &digits) {
  const int biased = biasedExponentOf(magnitude);
  if (biased == 0)
    return false;
  // 10^(estimate - 1) <= 2^floorLog2 <= magnitude < 10^(estimate + 1).
  const int estimate = floorLog10OfPowerOfTwo(biased - EXPONENT_BIAS) + 1;
  if (estimate < WIDE_EXPONENT_MIN || estimate > WIDE_EXPONENT_MAX)
    return false;
  const BinaryValue binary = binaryValueOf(magnitude);
  const std::uint64_t first = scaleAndRound(binary, SIGNIFICANT_DIGITS - estimate);
  if (first < SEVENTEEN_DIGIT_LIMIT) {
    digits = {first, estimate};
    return true;
  }
  // One digit too many: the magnitude has estimate + 1 digits before the
  // point, or rounds up to a power of ten; either way round it afresh from the
  // exact value, not from the digits just made.
  digits = normalized(scaleAndRound(binary, SIGNIFICANT_DIGITS - 1 - estimate), estimate + 1);
  return true;
}

// ---------------------------------------------------------------------------
// Exact: x = m * 2^e is the integer m * 2^e, or m * 5^-e divided by 10^-e,
// so its decimal expansion is that of one big integer.

// 2^53 * 5^1074 has 2547 bits (log2(5) < 2.3220); 2^53 * 2^971 has 1024.
constexpr int LARGEST_EXACT_BITS = SIGNIFICAND_BITS + (-SUBNORMAL_EXPONENT) * 23220 / 10000 + 1;
static_assert(LARGEST_EXACT_BITS <= BigInteger::CAPACITY_BITS);
// That integer has at most 767 decimal digits.
constexpr std::size_t CHUNK_CAPACITY = 86;
constexpr std::uint32_t CHUNK_DIVISOR = 1'000'000'000;
constexpr std::size_t CHUNK_DIGITS = 9;

std::size_t decimalLength(std::uint32_t value) {
  std::size_t length = 1;
  for (; value >= 10; value /= 10)
    ++length;
  return length;
}

// The leading digits of a positive big integer, and how many digits it has.
struct LeadingDigits {
  std::array<char, DIGIT_COUNT + 1> digits{}; // one more than kept, for the rounding
  std::size_t totalLength = 0;
};

LeadingDigits leadingDigitsOf(BigInteger number) {
  std::array<std::uint32_t, CHUNK_CAPACITY> chunks{}; // least significant first
  std::size_t chunkCount = 0;
  while (!number.isZero())
    chunks[chunkCount++] = number.divideWithRemainder(CHUNK_DIVISOR);

  LeadingDigits leading;
  leading.digits.fill('0');
  const std::size_t topLength = decimalLength(chunks[chunkCount - 1]);
  leading.totalLength = topLength + CHUNK_DIGITS * (chunkCount - 1);
  std::size_t filled = 0;
  for (std::size_t chunk = chunkCount; chunk-- > 0 && filled < leading.digits.size();) {
    const std::size_t length = chunk == chunkCount - 1 ? topLength : CHUNK_DIGITS;
    std::uint32_t value = chunks[chunk];
    std::array<char, CHUNK_DIGITS> text{};
    for (std::size_t position = length; position-- > 0; value /= 10)
      text[position] = static_cast<char>('0' + value % 10);
    for (std::size_t position = 0; position < length && filled < leading.digits.size(); ++position)
      leading.digits[filled++] = text[position];
  }
  return leading;
}

} // namespace

SignificantDigits significantDigits(double magnitude) {
  SignificantDigits digits;
  if (significantDigitsInWideScale(magnitude, digits))
    return digits;
  return significantDigitsExact(magnitude);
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
  for (std::size_t position = 0; position < DIGIT_COUNT; ++position)
    significand = significand * 10 + static_cast<std::uint64_t>(leading.digits[position] - '0');
  // Half a unit of the 17th digit or more is exactly a next digit of 5 or more.
  if (leading.digits[DIGIT_COUNT] >= '5')
    ++significand;
  return normalized(significand,
                    static_cast<int>(leading.totalLength) + std::min(binary.exponent, 0));
}

} // namespace textio
