// formatFixedField (and writeFixedField) over arbitrary finite doubles,
// widths and decimals, against a reference written here from the rules of
// the field: the exact decimal expansion of the binary value, rounded half up
// to 17 significant digits, trailing zeros dropped, then rounded half up to
// E + d digits judged on those digits alone; the sign only when a non-zero
// digit is left; no zero before the period; asterisks when it does not fit.
// Besides raw bit patterns, the bytes give quotients by 100000 and 1000, the
// values that whole numbers of a last place of 5 or 3 decimals make.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "big_natural.h"
#include "fuzz_check.h"
#include "textio/numeric/fixed_field.h"

namespace {

using fuzzing::incremented;

// Rounds digits (of a number 0.digits * 10^exponent) half up to count digits.
void roundHalfUp(std::string &digits, int &exponent, std::size_t count) {
  if (digits.size() <= count)
    return;
  const bool up = digits[count] >= '5';
  digits.resize(count);
  if (!up)
    return;
  // All nines: 1 followed by as many zeros, one place further left.
  if (incremented(digits)) {
    digits = "1" + digits;
    ++exponent;
  }
}

std::string referenceField(double value, int width, int decimals) {
  std::string text = "." + std::string(static_cast<std::size_t>(decimals), '0');
  if (value != 0.0) {
    const fuzzing::BinaryValue binary = fuzzing::binaryValueOf(std::fabs(value));
    fuzzing::DecimalNatural exact(binary.significand);
    int shift = 0;
    if (binary.exponent >= 0) {
      exact.multiplyByPower(2, binary.exponent);
    } else {
      // 2^-k is 5^k / 10^k.
      exact.multiplyByPower(5, -binary.exponent);
      shift = binary.exponent;
    }
    std::string digits = exact.decimalDigits();
    int exponent = static_cast<int>(digits.size()) + shift;
    roundHalfUp(digits, exponent, 17);
    while (!digits.empty() && digits.back() == '0')
      digits.pop_back();
    const int shown = exponent + decimals;
    if (shown >= 0) {
      roundHalfUp(digits, exponent, static_cast<std::size_t>(shown));
      const bool allZero = digits.find_first_not_of('0') == std::string::npos;
      const auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(digits.size())
                   ? digits[static_cast<std::size_t>(index)]
                   : '0';
      };
      text = value < 0 && !allZero ? "-" : "";
      for (int index = 0; index < exponent; ++index)
        text += digitAt(index);
      text += '.';
      for (int place = 0; place < decimals; ++place)
        text += digitAt(exponent + place);
    }
  }
  if (text.size() > static_cast<std::size_t>(width))
    return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 11)
    return 0;
  const int width = 1 + data[0] % 40;
  const int decimals = 1 + data[1] % 20;
  const int mode = data[2] % 3;
  double value = 0.0;
  if (mode == 0) {
    std::memcpy(&value, data + 3, sizeof value);
  } else {
    std::int32_t scaled = 0;
    std::memcpy(&scaled, data + 3, sizeof scaled);
    value = scaled / (mode == 1 ? 100000.0 : 1000.0);
  }
  if (!std::isfinite(value))
    return 0;
  const std::string expected = referenceField(value, width, decimals);
  const std::string formatted = textio::formatFixedField(value, width, decimals);
  fuzzing::require(formatted == expected, "formatFixedField(" + std::to_string(value) + ", " +
                                              std::to_string(width) + ", " +
                                              std::to_string(decimals) + ") gave '" + formatted +
                                              "', the reference '" + expected + "'");
  std::string field(static_cast<std::size_t>(width), '?');
  textio::writeFixedField(value, decimals, field);
  fuzzing::require(field == expected, "writeFixedField differs from formatFixedField");

  return 0;
}
