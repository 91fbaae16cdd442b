// The 17-digit step: exact ties and carries, the extremes of the double
// range, agreement with an independent decimal expansion, and its 128-bit
// tier against its exact path.
#include "textio/numeric/significant_digits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace textio {

// Checks the 17-digit conversion in three ways: against known digits, against a slow decimal
// expansion held as a digit string, and by comparing the normal entry point with the exact path.
// The expansion starts from the integer significand, scales it by powers of two and rounds once at
// the end. Generators with fixed seeds supply the values, so a failure can be repeated. The stream
// operator sits in the type's own namespace so that argument-dependent lookup finds it when a
// failure is printed.
std::ostream &operator<<(std::ostream &stream, SignificantDigits digits) {
  return stream << "0." << digits.significand << "e" << digits.exponent;
}

} // namespace textio

namespace {

using textio::SignificantDigits;

// ---------------------------------------------------------------------------
// The 17-digit step.

TEST(SignificantDigits, RoundsTheExactBinaryValueHalfUp) {
  struct Case {
    const char *label;
    double value;
    SignificantDigits expected;
  };
  // The expected pairs read as 0.significand times 10^exponent, so 1e17 has exponent 18 and 0.5
  // has exponent 0. Both paths are held to the same pair.
  const Case cases[] = {
      {"2^-25", std::ldexp(1.0, -25), {29802322387695313, -7}},
      {"3 * 2^-25", 3 * std::ldexp(1.0, -25), {89406967163085938, -7}},
      {"1+2^-17", 1 + std::ldexp(1.0, -17), {10000076293945313, 1}},
      {"1.000065", 1.000065, {10000650000000000, 1}},
      {"0.999995", 0.999995, {99999499999999997, 0}},
      {"0.5", 0.5, {50000000000000000, 0}},
      {"0.00123", 0.00123, {12300000000000000, -2}},
      {"1e17", 1e17, {10000000000000000, 18}},
      {"DBL_MAX", DBL_MAX, {17976931348623157, 309}},
      {"DBL_MIN", DBL_MIN, {22250738585072014, -307}},
      {"largest subnormal", std::nextafter(DBL_MIN, 0.0), {22250738585072009, -307}},
      {"DBL_TRUE_MIN", DBL_TRUE_MIN, {49406564584124654, -323}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(textio::significantDigits(c.value), c.expected) << c.label;
    EXPECT_EQ(textio::significantDigitsExact(c.value), c.expected) << c.label;
  }
}

// An independent reference: the exact decimal expansion of m * 2^e, made by
// writing m in decimal and then multiplying or long-dividing that decimal
// digit string by powers of two. Value = 0.digits * 10^exponent.
struct DecimalExpansion {
  std::vector<int> digits; // most significant first, no leading zero
  // Places the decimal point: digits 1, 2, 5 with exponent 0 mean 0.125, and with exponent 3 they
  // mean 125.
  int exponent = 0;
};

// Schoolbook multiplication from the last digit. 75 times 8: 5 * 8 = 40 writes 0 and carries 4,
// then 7 * 8 + 4 = 60 writes 0 and carries 6, which goes in front to give 600.
void multiplyDecimal(DecimalExpansion &number, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (auto digit = number.digits.rbegin(); digit != number.digits.rend(); ++digit) {
    const std::uint64_t product = static_cast<std::uint64_t>(*digit) * factor + carry;
    *digit = static_cast<int>(product % 10);
    carry = product / 10;
  }
  for (; carry != 0; carry /= 10) {
    number.digits.insert(number.digits.begin(), static_cast<int>(carry % 10));
    // A digit added in front moves the point one place, so the exponent grows with it.
    ++number.exponent;
  }
}

// Long division from the first digit. 1 divided by 8 yields the quotient digits 0, 1, 2, 5;
// dropping the leading zero lowers the exponent from 1 to 0, which reads 0.125. The number must
// not be zero, because the search for the first non-zero digit relies on finding one.
void divideDecimal(DecimalExpansion &number, std::uint64_t divisor) {
  std::vector<int> quotient;
  std::uint64_t remainder = 0;
  // Goes on past the last digit with zeros until nothing remains. This ends because the divisors
  // are powers of two, whose quotients have finite decimal expansions; a divisor of 3 could run
  // forever.
  for (std::size_t position = 0; position < number.digits.size() || remainder != 0; ++position) {
    const int digit = position < number.digits.size() ? number.digits[position] : 0;
    const std::uint64_t dividend = remainder * 10 + static_cast<std::uint64_t>(digit);
    quotient.push_back(static_cast<int>(dividend / divisor));
    remainder = dividend % divisor;
  }
  std::size_t leadingZeros = 0;
  while (quotient[leadingZeros] == 0)
    ++leadingZeros;
  quotient.erase(quotient.begin(), quotient.begin() + static_cast<std::ptrdiff_t>(leadingZeros));
  number.digits = std::move(quotient);
  number.exponent -= static_cast<int>(leadingZeros);
}

SignificantDigits referenceDigits(double magnitude) {
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent); // magnitude = fraction * 2^exp
  // frexp returns a fraction in [0.5, 1) for subnormals too, so scaling by 2^53 gives a whole
  // number with no loss.
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  binaryExponent -= 53;
  DecimalExpansion number;
  for (const char digit : std::to_string(significand))
    number.digits.push_back(digit - '0');
  number.exponent = static_cast<int>(number.digits.size());
  // Steps of at most 30 bits keep a digit times the factor plus the carry, or ten times a
  // remainder, well inside 64 bits.
  for (; binaryExponent > 0; binaryExponent -= std::min(binaryExponent, 30))
    multiplyDecimal(number, std::uint64_t{1} << std::min(binaryExponent, 30));
  for (; binaryExponent < 0; binaryExponent += std::min(-binaryExponent, 30))
    divideDecimal(number, std::uint64_t{1} << std::min(-binaryExponent, 30));

  std::uint64_t rounded = 0;
  for (std::size_t position = 0; position < 17; ++position)
    rounded = rounded * 10 + static_cast<std::uint64_t>(
                                 position < number.digits.size() ? number.digits[position] : 0);
  // Looking at the 18th digit alone is enough for half up, because the expansion is exact and has
  // not been rounded before.
  if (number.digits.size() > 17 && number.digits[17] >= 5)
    ++rounded;
  // Rounding up seventeen nines gives 10^17, which has 18 digits, so it is rewritten as 10^16 with
  // the exponent one higher.
  if (rounded == 100000000000000000)
    return {10000000000000000, number.exponent + 1};
  return {rounded, number.exponent};
}

// Positive finite doubles whose exponent field is uniform over its range
// (subnormals included), so every magnitude is reached.
std::vector<double> randomDoublesOfAllMagnitudes(int count) {
  std::mt19937_64 random(31415926);
  // Stopping at 2046 leaves out 2047, the field of infinities and NaNs.
  std::uniform_int_distribution<std::uint64_t> biasedExponent(0, 2046);
  std::vector<double> values;
  for (int index = 0; index < count; ++index) {
    const std::uint64_t bits = (biasedExponent(random) << 52) | (random() >> 12);
    const double value = std::bit_cast<double>(bits);
    // Zero has no first significant digit, so it is skipped and the list may be shorter than the
    // count asked for.
    if (value != 0)
      values.push_back(value);
  }
  return values;
}

TEST(SignificantDigits, AgreesWithAnIndependentDecimalExpansion) {
  int mismatches = 0;
  for (const double value : randomDoublesOfAllMagnitudes(3000)) {
    const SignificantDigits expected = referenceDigits(value);
    const bool agree = textio::significantDigits(value) == expected &&
                       textio::significantDigitsExact(value) == expected;
    if (!agree && ++mismatches <= 5)
      ADD_FAILURE() << std::hexfloat << value << " should give " << expected;
  }
  EXPECT_EQ(mismatches, 0);
}

// Values that the 128-bit tier takes: scaled field values and their neighbours,
// exact ties, powers of ten and their neighbours, and random doubles of the
// magnitudes it covers.
std::vector<double> valuesOfTheWideScale() {
  std::vector<double> values;
  const auto addWithNeighbours = [&values](double value) {
    values.push_back(value);
    values.push_back(std::nextafter(value, 0.0));
    values.push_back(std::nextafter(value, 1e300));
  };
  std::mt19937_64 random(27182818);
  std::uniform_int_distribution<std::int64_t> eightDigits(1, 99999999);
  for (int sample = 0; sample < 50000; ++sample) {
    const auto units = static_cast<double>(eightDigits(random));
    addWithNeighbours(units / 100000);
    addWithNeighbours(units / 1000);
  }
  // a / 2^s with a * 5^s of exactly 18 digits: its last digit is a 5.
  std::int64_t fivePower = 5;
  // With a odd, a * 5^s is odd and ends in 5, so a / 2^s is an exact tie at the 17th digit. Shift
  // 1 would need a of at least 2 * 10^16, beyond 2^53, and shift 26 fails because 5^26 already has
  // 19 digits.
  for (int shift = 2; shift <= 25; ++shift) {
    fivePower *= 5;
    // The smallest a whose product reaches 18 digits, rounded up and made odd. For shift 2 that is
    // 10^17 / 25 = 4 * 10^15, then 4000000000000001.
    const std::int64_t lowest = ((100000000000000000 + fivePower - 1) / fivePower) | 1;
    // Odd and exact in a double.
    const std::int64_t highest =
        std::min((1000000000000000000 - 1) / fivePower, (std::int64_t{1} << 53) - 1);
    // Draws k for a = 2k + 1, which keeps a odd and within both bounds; at shift 25 k is 0 or 1,
    // so a is 1 or 3.
    std::uniform_int_distribution<std::int64_t> odd(lowest / 2, (highest - 1) / 2);
    for (int sample = 0; sample < 200; ++sample)
      values.push_back(std::ldexp(static_cast<double>(2 * odd(random) + 1), -shift));
  }
  for (int power = -6; power <= 17; ++power)
    addWithNeighbours(std::pow(10.0, power));
  // With the bias of 1023 these fields cover magnitudes from 2^-20 up to just below 2^58.
  std::uniform_int_distribution<std::uint64_t> biasedExponent(1003, 1080);
  for (int sample = 0; sample < 100000; ++sample)
    values.push_back(std::bit_cast<double>((biasedExponent(random) << 52) | (random() >> 12)));
  return values;
}

TEST(SignificantDigits, WideScaleTierAndExactPathGiveTheSameDigits) {
  int mismatches = 0;
  for (const double value : valuesOfTheWideScale()) {
    const SignificantDigits tier = textio::significantDigits(value);
    const SignificantDigits exact = textio::significantDigitsExact(value);
    if (!(tier == exact) && ++mismatches <= 5)
      ADD_FAILURE() << std::hexfloat << value << ": " << tier << " against " << exact;
  }
  EXPECT_EQ(mismatches, 0);
}

} // namespace
