// Decimal text to double. The grammar is checked in one pass that also
// gathers what the conversion needs: the sign, the significant digits and the
// decimal exponent. A text of digits only is a whole number that is its own
// double; most other values take a tier of at most one exact
// integer-to-double conversion and one correctly rounded multiplication or
// division; everything else goes through exact big-integer arithmetic. The result is assembled from
// its bits, so no step can overflow, divide by zero or produce an invalid operation.
#include "textio/numeric/decimal_number.h"

#include <array>
#include <bit>
#include <cstdint>

#include "textio/numeric/big_integer.h"
#include "textio/numeric/byte_words.h"
#include "textio/numeric/ieee_double.h"
#include "textio/numeric/powers_of_ten.h"

namespace textio {
namespace {

// A nonzero value is 0.d1d2...dn times 10^pointExponent with d1 != 0. Values
// at or above 10^(MAX_POINT_EXPONENT) exceed the largest double (1.8e308);
// values below 10^(MIN_POINT_EXPONENT) are far below half the smallest
// subnormal (2.5e-324) and round to zero.
constexpr std::int64_t MAX_POINT_EXPONENT = 310;
constexpr std::int64_t MIN_POINT_EXPONENT = -330;

// Further exponent digits no longer change the outcome once the exponent is
// this large, so accumulation stops there instead of overflowing.
constexpr std::int64_t EXPONENT_SATURATION = 100'000'000;

// The exact decimal expansion of a point halfway between two doubles has at
// most 767 significant digits. Keeping more digits than that and standing in
// for every dropped nonzero digit with one extra digit 1 leaves each
// comparison with such a point unchanged, so the rounding stays exact for a
// text of any length.
constexpr std::int64_t MAX_SIGNIFICANT_DIGITS = 800;

// The most leading digits kept as an integer: 10^19 - 1 < 2^64.
constexpr int MAX_ACCUMULATED_DIGITS = 19;
static_assert(MAX_ACCUMULATED_DIGITS < POWERS_OF_TEN.size());

struct ScannedNumber {
  bool valid = false;
  bool negative = false;
  bool zero = true;
  // The mantissa's characters, point included, for a second pass over them.
  std::string_view mantissa;
  std::int64_t pointExponent = 0;
  // Digits from the first nonzero one to the last one, and to the last
  // nonzero one (trailing zeros do not change the value).
  std::int64_t significantDigits = 0;
  std::int64_t digitsToLastNonzero = 0;
  // The first MAX_ACCUMULATED_DIGITS significant digits as an integer.
  std::uint64_t leadingDigits = 0;
};

bool isDigit(char character) {
  return character >= '0' && character <= '9';
}
bool isSign(char character) {
  return character == '+' || character == '-';
}
bool isExponentLetter(char character) {
  return character == 'E' || character == 'e' || character == 'D' || character == 'd';
}

// Reads the mantissa from position; returns the position after it, or
// text.size() + 1 when it is not a mantissa.
std::size_t scanMantissa(std::string_view text, std::size_t position, ScannedNumber &number) {
  const std::size_t start = position;
  bool seenPoint = false;
  bool seenDigit = false;
  for (; position < text.size(); ++position) {
    const char character = text[position];
    if (character == '.') {
      if (seenPoint) {
        return text.size() + 1;
      }
      seenPoint = true;
      continue;
    }
    if (!isDigit(character)) {
      break;
    }
    seenDigit = true;
    const bool significant = !number.zero || character != '0';
    if (!significant) {
      // A leading zero after the point moves the first significant digit down.
      number.pointExponent -= seenPoint ? 1 : 0;
      continue;
    }
    number.zero = false;
    number.pointExponent += seenPoint ? 0 : 1;
    ++number.significantDigits;
    if (number.significantDigits <= MAX_ACCUMULATED_DIGITS) {
      number.leadingDigits = number.leadingDigits * 10 + static_cast<unsigned>(character - '0');
    }
    if (character != '0') {
      number.digitsToLastNonzero = number.significantDigits;
    }
  }
  if (!seenDigit) {
    return text.size() + 1;
  }
  number.mantissa = text.substr(start, position - start);
  return position;
}

// Reads an optional sign and at least one digit up to the end of the text.
bool scanExponent(std::string_view text, std::size_t position, std::int64_t &exponent) {
  bool negative = false;
  if (position < text.size() && isSign(text[position])) {
    negative = text[position] == '-';
    ++position;
  }
  if (position == text.size()) {
    return false;
  }
  std::int64_t magnitude = 0;
  for (; position < text.size(); ++position) {
    const char character = text[position];
    if (!isDigit(character)) {
      return false;
    }
    if (magnitude < EXPONENT_SATURATION) {
      magnitude = magnitude * 10 + (character - '0');
    }
  }
  exponent = negative ? -magnitude : magnitude;
  return true;
}

ScannedNumber scanNumber(std::string_view text) {
  ScannedNumber number;
  std::size_t position = 0;
  if (position < text.size() && isSign(text[position])) {
    number.negative = text[position] == '-';
    ++position;
  }
  position = scanMantissa(text, position, number);
  if (position > text.size()) {
    return number;
  }
  if (position == text.size()) {
    number.valid = true;
    return number;
  }
  if (isExponentLetter(text[position])) {
    ++position;
  } else if (!isSign(text[position])) {
    return number;
  }
  std::int64_t exponent = 0;
  if (!scanExponent(text, position, exponent)) {
    return number;
  }
  number.pointExponent += exponent;
  number.valid = true;
  return number;
}

double withSign(double magnitude, bool negative) {
  return negative ? -magnitude : magnitude;
}

NumberConversion converted(double magnitude, bool negative) {
  return {NumberStatus::Converted, withSign(magnitude, negative)};
}

// Clinger's tier, for numbers whose two operands are exact doubles.
// Takes: at most MAX_ACCUMULATED_DIGITS digits to the last nonzero one, an
// integer of them below 2^53 and a power of ten of them up to 10^22, once
// as much of a larger power as fits has gone into the integer.
// Declines: every other number, false with nothing decided.
// Equivalent to convertExact: both operands are exact, so the one IEEE
// multiplication or division is the correctly rounded value, and it is far
// from overflow.
bool convertWithExactOperands(const ScannedNumber &number, double &magnitude) {
  if (number.digitsToLastNonzero > MAX_ACCUMULATED_DIGITS) {
    return false;
  }
  const std::int64_t counted = number.significantDigits < MAX_ACCUMULATED_DIGITS
                                   ? number.significantDigits
                                   : MAX_ACCUMULATED_DIGITS;
  const std::int64_t trailingZeros = counted - number.digitsToLastNonzero;
  std::uint64_t integer = number.leadingDigits;
  if (trailingZeros > 0) {
    integer /= POWERS_OF_TEN[static_cast<std::size_t>(trailingZeros)];
  }
  std::int64_t exponent = number.pointExponent - number.digitsToLastNonzero;
  if (integer >= EXACT_INTEGER_LIMIT) {
    return false;
  }
  // A larger exponent may still work when part of it fits into the integer.
  while (exponent > MAX_EXACT_POWER_OF_TEN && integer * 10 < EXACT_INTEGER_LIMIT) {
    integer *= 10;
    --exponent;
  }
  if (exponent > MAX_EXACT_POWER_OF_TEN || exponent < -MAX_EXACT_POWER_OF_TEN) {
    return false;
  }
  const double exact = static_cast<double>(integer);
  magnitude = exponent >= 0 ? exact * DOUBLE_POWERS_OF_TEN[static_cast<std::size_t>(exponent)]
                            : exact / DOUBLE_POWERS_OF_TEN[static_cast<std::size_t>(-exponent)];
  return true;
}

// The largest operand of the exact conversion, in bits:
// 10^(MAX_SIGNIFICANT_DIGITS + 1 - MIN_POINT_EXPONENT) shifted left by 63
// bits for the quotient (log2(10) < 3.3220), with a limb to spare.
constexpr std::int64_t LARGEST_OPERAND_BITS =
    (MAX_SIGNIFICANT_DIGITS + 1 - MIN_POINT_EXPONENT) * 33220 / 10000 + 64;
static_assert(LARGEST_OPERAND_BITS + BigInteger::LIMB_BITS <= BigInteger::CAPACITY_BITS);

// The significant digits as an integer, and how many digits it has.
BigInteger significantInteger(const ScannedNumber &number, std::int64_t &digitCount) {
  BigInteger integer;
  digitCount = 0;
  bool droppedNonzero = false;
  bool started = false;
  for (const char character : number.mantissa) {
    if (character == '.' || (!started && character == '0')) {
      continue;
    }
    started = true;
    if (digitCount == number.digitsToLastNonzero) {
      break;
    }
    if (digitCount == MAX_SIGNIFICANT_DIGITS) {
      droppedNonzero = droppedNonzero || character != '0';
      continue;
    }
    integer.multiplyAdd(10, static_cast<std::uint32_t>(character - '0'));
    ++digitCount;
  }
  if (droppedNonzero) {
    integer.multiplyAdd(10, 1);
    ++digitCount;
  }
  return integer;
}

struct ScaledQuotient {
  std::uint64_t quotient = 0;
  bool inexact = false;
  // The value is (quotient + fraction) * 2^-scale, 2^62 < quotient < 2^64.
  int scale = 0;
};

ScaledQuotient divideScaled(BigInteger numerator, BigInteger denominator) {
  constexpr int QUOTIENT_BITS = 63;
  ScaledQuotient result;
  result.scale = QUOTIENT_BITS - (numerator.bitLength() - denominator.bitLength());
  if (result.scale > 0) {
    numerator.shiftLeft(result.scale);
  } else {
    denominator.shiftLeft(-result.scale);
  }
  denominator.shiftLeft(QUOTIENT_BITS);
  for (int bit = QUOTIENT_BITS; bit >= 0; --bit) {
    if (numerator >= denominator) {
      numerator.subtract(denominator);
      result.quotient |= std::uint64_t{1} << bit;
    }
    denominator.shiftRightOne();
  }
  result.inexact = !numerator.isZero();
  return result;
}

// Rounds value >> dropped to nearest, ties to even; inexact says whether
// nonzero bits lie below value's own.
std::uint64_t roundShifted(std::uint64_t value, int dropped, bool inexact) {
  constexpr int WORD_BITS = 64;
  if (dropped > WORD_BITS) {
    return 0;
  }
  if (dropped == WORD_BITS) {
    const std::uint64_t half = std::uint64_t{1} << (WORD_BITS - 1);
    return value > half || (value == half && inexact) ? 1 : 0;
  }
  const std::uint64_t kept = value >> dropped;
  const std::uint64_t rest = value & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  const bool up = rest > half || (rest == half && (inexact || (kept & 1) != 0));
  return kept + (up ? 1 : 0);
}

NumberConversion convertExact(const ScannedNumber &number) {
  std::int64_t digitCount = 0;
  BigInteger numerator = significantInteger(number, digitCount);
  BigInteger denominator(1);
  // Within the clamped range: MIN_POINT_EXPONENT - MAX_SIGNIFICANT_DIGITS - 1
  // to MAX_POINT_EXPONENT.
  const auto exponent = static_cast<int>(number.pointExponent - digitCount);
  if (exponent >= 0) {
    numerator.multiplyByPower(10, exponent);
  } else {
    denominator.multiplyByPower(10, -exponent);
  }
  const ScaledQuotient scaled = divideScaled(numerator, denominator);
  const auto quotientBits = static_cast<int>(std::bit_width(scaled.quotient));
  const int binaryExponent = quotientBits - 1 - scaled.scale;
  if (binaryExponent < MIN_NORMAL_EXPONENT) {
    // A subnormal's bits are its multiple of 2^-1074; a carry into bit 52
    // correctly yields the smallest normal.
    const std::uint64_t bits =
        roundShifted(scaled.quotient, scaled.scale + SUBNORMAL_EXPONENT, scaled.inexact);
    return converted(std::bit_cast<double>(bits), number.negative);
  }
  std::uint64_t significand =
      roundShifted(scaled.quotient, quotientBits - SIGNIFICAND_BITS, scaled.inexact);
  int biasedExponent = binaryExponent + EXPONENT_BIAS;
  if (significand == EXACT_INTEGER_LIMIT) {
    significand >>= 1;
    ++biasedExponent;
  }
  if (biasedExponent >= MAX_BIASED_EXPONENT) {
    return {NumberStatus::OutOfRange, 0.0};
  }
  return converted(normalDouble(biasedExponent, significand), number.negative);
}

// Texts of at most this many digits are whole numbers below 10^15 < 2^53.
constexpr std::size_t MAX_EXACT_DIGIT_COUNT = 15;

// The value of a text of digits only.
// Takes: 1 to MAX_EXACT_DIGIT_COUNT digits, eight of them at once.
// Declines: every other text, false with nothing decided.
// Equivalent to convertNumberGeneral for the text with an optional sign: a
// whole number below 2^53 is a double, which the conversion gives exactly.
bool valueOfDigitsOnly(std::string_view digits, std::uint64_t &value) {
  if constexpr (std::endian::native == std::endian::little) {
    if (digits.size() == WORD_BYTES) {
      const std::uint64_t offsets = offsetsAt(digits.data());
      if (nonDigitBytes(offsets) != 0)
        return false;
      value = valueOfEightDigits(offsets);
      return true;
    }
  }
  if (digits.empty() || digits.size() > MAX_EXACT_DIGIT_COUNT)
    return false;
  value = 0;
  for (const char character : digits) {
    if (!isDigit(character))
      return false;
    value = value * 10 + static_cast<unsigned>(character - '0');
  }
  return true;
}

} // namespace

NumberConversion convertNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = !text.empty() && isSign(text.front()) ? text.substr(1) : text;
  std::uint64_t value = 0;
  if (valueOfDigitsOnly(digits, value))
    return converted(static_cast<double>(value), negative);
  return detail::convertNumberGeneral(text);
}

NumberConversion detail::convertNumberGeneral(std::string_view text) {
  const ScannedNumber number = scanNumber(text);
  if (!number.valid) {
    return {NumberStatus::NotANumber, 0.0};
  }
  if (number.zero || number.pointExponent < MIN_POINT_EXPONENT) {
    return converted(0.0, number.negative);
  }
  if (number.pointExponent > MAX_POINT_EXPONENT) {
    return {NumberStatus::OutOfRange, 0.0};
  }
  double magnitude = 0.0;
  if (convertWithExactOperands(number, magnitude)) {
    return converted(magnitude, number.negative);
  }
  return convertExact(number);
}

} // namespace textio
