// convertNumber against an exact reference. The fuzz bytes are either taken
// as the text itself (first byte odd), or steer a builder that writes a
// number of the accepted grammar: sign, digits with or without a point, and
// an exponent in one of its forms. Every text the grammar below rejects must
// be NotANumber; for every other one the result is checked exactly: the
// decimal value M * 10^e is compared, in integers, with the midpoints
// between the result and its two neighbouring doubles, so the result must be
// the nearest double (ties to even), zero below half the smallest
// subnormal, and OutOfRange from the midpoint above the largest double on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "big_natural.h"
#include "fuzz_check.h"
#include "textio/numeric/decimal_number.h"

namespace {

using fuzzing::BinaryNatural;
using fuzzing::require;

bool isDigit(char character) {
  return character >= '0' && character <= '9';
}
bool isSign(char character) {
  return character == '+' || character == '-';
}

// A number as the grammar reads it.
struct Parsed {
  bool negative = false;
  std::string digits;     // mantissa digits, point removed, leading zeros dropped
  long long exponent = 0; // of the last digit: value = digits * 10^exponent
};

constexpr long long EXPONENT_CAP = 1000000;

std::optional<Parsed> parse(const std::string &text) {
  Parsed parsed;
  std::size_t at = 0;
  if (at < text.size() && isSign(text[at]))
    parsed.negative = text[at++] == '-';
  int points = 0;
  long long fractionDigits = 0;
  std::size_t digitCount = 0;
  for (; at < text.size() && (isDigit(text[at]) || text[at] == '.'); ++at) {
    if (text[at] == '.') {
      ++points;
      continue;
    }
    ++digitCount;
    fractionDigits += points;
    if (!parsed.digits.empty() || text[at] != '0')
      parsed.digits += text[at];
  }
  if (points > 1 || digitCount == 0)
    return std::nullopt;
  long long exponent = 0;
  if (at < text.size()) {
    const char letter = text[at];
    if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
      ++at;
      if (at < text.size() && isSign(text[at]))
        ++at;
    } else if (isSign(letter)) {
      ++at;
    } else {
      return std::nullopt;
    }
    const bool negativeExponent = text[at - 1] == '-';
    if (at == text.size())
      return std::nullopt;
    for (; at < text.size(); ++at) {
      if (!isDigit(text[at]))
        return std::nullopt;
      exponent = std::min(EXPONENT_CAP, exponent * 10 + (text[at] - '0'));
    }
    if (negativeExponent)
      exponent = -exponent;
  }
  parsed.exponent = exponent - fractionDigits;
  return parsed;
}

// Sign of (digits * 10^decimalExponent) - (significand * 2^binaryExponent).
int compareExactly(const std::string &digits, long long decimalExponent, std::uint64_t significand,
                   int binaryExponent) {
  BinaryNatural left;
  for (const char digit : digits)
    left.multiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
  BinaryNatural right(significand);
  if (decimalExponent > 0)
    left.multiplyByPower(10, static_cast<int>(decimalExponent));
  else
    right.multiplyByPower(10, static_cast<int>(-decimalExponent));
  if (binaryExponent > 0)
    right.multiplyByPower(2, binaryExponent);
  else
    left.multiplyByPower(2, -binaryExponent);
  return compare(left, right);
}

void checkNonZero(const Parsed &parsed, const textio::NumberConversion &result,
                  const std::string &text) {
  const long long magnitudeOrder = parsed.exponent + static_cast<long long>(parsed.digits.size());
  // The midpoint between the largest double and 2^1024.
  const bool overflows =
      magnitudeOrder > 310 ||
      (magnitudeOrder > 300 &&
       compareExactly(parsed.digits, parsed.exponent, (std::uint64_t{1} << 54) - 1, 970) >= 0);
  if (overflows) {
    require(result.status == textio::NumberStatus::OutOfRange, text + ": must be out of range");
    return;
  }
  require(result.status == textio::NumberStatus::Converted, text + ": must convert");
  require(std::signbit(result.value) == parsed.negative, text + ": wrong sign");
  const double magnitude = std::fabs(result.value);
  require(std::isfinite(magnitude), text + ": not finite");
  if (magnitudeOrder < -330) {
    require(magnitude == 0.0, text + ": far below the subnormals, must be zero");
    return;
  }
  if (magnitude == 0.0) {
    require(compareExactly(parsed.digits, parsed.exponent, 1, -1075) <= 0,
            text + ": rounded to zero from above half the smallest subnormal");
    return;
  }
  const fuzzing::BinaryValue value = fuzzing::binaryValueOf(magnitude);
  const bool even = value.significand % 2 == 0;
  const bool binadeStart = value.significand == (std::uint64_t{1} << 52) && value.exponent > -1074;
  const int above =
      compareExactly(parsed.digits, parsed.exponent, 2 * value.significand + 1, value.exponent - 1);
  const int below = binadeStart ? compareExactly(parsed.digits, parsed.exponent,
                                                 4 * value.significand - 1, value.exponent - 2)
                                : compareExactly(parsed.digits, parsed.exponent,
                                                 2 * value.significand - 1, value.exponent - 1);
  require(above < 0 || (above == 0 && even), text + ": a nearer double lies above");
  require(below > 0 || (below == 0 && even), text + ": a nearer double lies below");
}

// A text of the accepted grammar, steered by the bytes.
class Builder {
public:
  Builder(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

  std::string build() {
    std::string text;
    const int sign = take() % 3;
    if (sign > 0)
      text += sign == 1 ? '+' : '-';
    const int integerDigits = take() % 45;
    const int fractionDigits = take() % 45;
    const bool point = fractionDigits > 0 || take() % 2 == 0;
    appendDigits(text, integerDigits);
    if (point)
      text += '.';
    appendDigits(text, integerDigits == 0 && fractionDigits == 0 ? 1 : fractionDigits);
    const int form = take() % 7;
    if (form == 0)
      return text;
    static const char LETTERS[] = "EeDd";
    if (form <= 4)
      text += LETTERS[form - 1];
    const int exponentSign = form <= 4 ? take() % 3 : 1 + take() % 2;
    if (exponentSign > 0)
      text += exponentSign == 1 ? '+' : '-';
    const int exponent = (take() * 256 + take()) % 400;
    return text + std::string(static_cast<std::size_t>(take() % 3), '0') + std::to_string(exponent);
  }

private:
  int take() { return at_ < size_ ? data_[at_++] : 0; }
  // Mostly the bytes' own digits; sometimes long runs of 9 or 0, the
  // neighbourhood of halfway cases.
  void appendDigits(std::string &text, int count) {
    const int run = take() % 4;
    const char repeated = run == 1 ? '9' : run == 2 ? '0' : static_cast<char>('0' + take() % 10);
    for (int digit = 0; digit < count; ++digit)
      text += run == 0 ? static_cast<char>('0' + take() % 10) : repeated;
  }

  const std::uint8_t *data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0 || size > 400)
    return 0;
  const std::string text = data[0] % 2 == 1
                               ? std::string(reinterpret_cast<const char *>(data) + 1, size - 1)
                               : Builder(data + 1, size - 1).build();
  const textio::NumberConversion result = textio::convertNumber(text);
  const std::optional<Parsed> parsed = parse(text);
  if (!parsed) {
    require(result.status == textio::NumberStatus::NotANumber, "'" + text + "' must be refused");
    return 0;
  }
  if (parsed->digits.empty()) {
    require(result.status == textio::NumberStatus::Converted && result.value == 0.0 &&
                std::signbit(result.value) == parsed->negative,
            "'" + text + "' must be a zero with its sign");
    return 0;
  }
  checkNonZero(*parsed, result, "'" + text + "'");
  return 0;
}
