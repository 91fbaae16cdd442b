// writeDecimalField over arbitrary digit strings,
// signs, widths and decimals, against a reference in big whole numbers: the
// digits as a whole number N of their last place, divided by the power of
// ten of the dropped places by cutting them off, one added when twice the
// dropped part is at least that power (half away from zero), then the text
// put together from the quotient's digits; the sign only when the shown
// value is not zero, no zero before the point, asterisks when it does not
// fit. The digits come from the bytes, or are the 17 significant digits of
// a double. One more property ties it to the program: the report line of a
// record of four such values is the reference field of each in its place.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "big_natural.h"
#include "convert/report_line.h"
#include "fuzz_check.h"
#include "textio/numeric/decimal_field.h"

namespace {

using fuzzing::incremented;

using fuzzing::DecimalNatural;
using fuzzing::require;

// The widest field checked: a text of the longest integer digits the field
// takes, its point and its decimals.
constexpr int WIDEST = static_cast<int>(textio::LONGEST_DECIMAL_FIELD) - 2;

DecimalNatural naturalOf(const std::string &digits) {
  DecimalNatural value;
  for (const char digit : digits)
    value.multiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
  return value;
}

DecimalNatural powerOfTen(std::size_t exponent) {
  DecimalNatural power(1);
  power.multiplyByPower(10, static_cast<int>(exponent));
  return power;
}

std::string referenceField(const textio::DecimalDigits &number, int width, int decimals) {
  const std::size_t places = static_cast<std::size_t>(decimals);
  std::string digits = std::string(number.integer) + std::string(number.fraction);
  // Short of the places: zeros make up the rest.
  if (number.fraction.size() < places)
    digits.append(places - number.fraction.size(), '0');
  const std::size_t dropped = number.fraction.size() > places ? number.fraction.size() - places : 0;
  DecimalNatural shown = naturalOf(digits.substr(0, digits.size() - dropped));
  if (dropped > 0) {
    DecimalNatural twiceTheRest = naturalOf(digits.substr(digits.size() - dropped));
    twiceTheRest.multiplyAdd(2);
    if (compare(twiceTheRest, powerOfTen(dropped)) >= 0)
      shown.multiplyAdd(1, 1);
  }
  std::string text = shown.isZero() ? std::string() : shown.decimalDigits();
  if (text.size() < places)
    text.insert(0, places - text.size(), '0');
  text.insert(text.size() - places, ".");
  if (number.negative && !shown.isZero())
    text.insert(0, "-");
  if (text.size() > static_cast<std::size_t>(width))
    return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string describe(const textio::DecimalDigits &number, int width, int decimals) {
  return std::string(number.negative ? "-" : "") + std::string(number.integer) + "." +
         std::string(number.fraction) + " in " + std::to_string(width) + " columns with " +
         std::to_string(decimals) + " decimals";
}

void checkField(const textio::DecimalDigits &number, int width, int decimals) {
  const std::string expected = referenceField(number, width, decimals);
  std::string field(static_cast<std::size_t>(width), '?');
  textio::writeDecimalField(number, decimals, field);
  require(field == expected, "writeDecimalField of " + describe(number, width, decimals) +
                                 " gave '" + field + "', the reference '" + expected + "'");
}

// Digits from bytes: each byte one digit.
std::string digitsFrom(const std::uint8_t *data, std::size_t size) {
  std::string digits;
  for (std::size_t at = 0; at < size; ++at)
    digits += static_cast<char>('0' + data[at] % 10);
  return digits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 4)
    return 0;
  const int width = 1 + data[0] % WIDEST;
  const int decimals = 1 + data[1] % 20;
  const bool negative = (data[2] & 1) != 0;
  const bool fromDouble = (data[2] & 2) != 0;
  std::string integer;
  std::string fraction;
  if (fromDouble) {
    // A double's 17 significant digits, rounded half up as the double's
    // field rounds them, from its exact expansion (every double from
    // 1e-30 has at most 152 decimals).
    if (size < 3 + sizeof(double))
      return 0;
    double value = 0;
    std::memcpy(&value, data + 3, sizeof value);
    value = std::fabs(value);
    if (!(value < 1e30) || (value != 0 && value < 1e-30))
      return 0;
    std::array<char, 256> text{};
    std::snprintf(text.data(), text.size(), "%.200f", value);
    std::string digits(text.data());
    const std::size_t point = digits.find('.');
    std::size_t integerLength = point;
    digits.erase(point, 1);
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos && first + 17 < digits.size()) {
      const bool up = digits[first + 17] >= '5';
      std::string kept = digits.substr(0, first + 17);
      if (up && incremented(kept)) {
        kept.insert(0, "1");
        ++integerLength;
      }
      digits = kept + std::string(digits.size() - first - 17, '0');
    }
    integer = digits.substr(0, integerLength);
    fraction = digits.substr(integerLength);
    while (!fraction.empty() && fraction.back() == '0')
      fraction.pop_back();
  } else {
    const std::size_t integerLength = data[3] % 48;
    const std::string digits = digitsFrom(data + 4, size - 4);
    integer = digits.substr(0, std::min(integerLength, digits.size()));
    fraction = digits.substr(integer.size());
  }
  const textio::DecimalDigits number{negative, integer, fraction};
  // Integer digits too many for the longest field give asterisks before
  // any digit is looked at; the widths checked are narrower than their
  // text, so the reference holds for them too.
  checkField(number, width, decimals);

  // The number as a record of scratch holds it, which needs a decimal: its
  // field from its text, by the tier that shows a text as it stands and by
  // the reading of its digits, and the report line of four of them, one
  // absent when the digits are many.
  if (fraction.empty())
    return 0;
  const std::string text = (negative ? "-" : "") + integer + "." + fraction;
  if (static_cast<std::size_t>(width) <= textio::DECIMAL_FIELD_SLACK) {
    std::string field(static_cast<std::size_t>(width) + textio::DECIMAL_FIELD_SLACK, '?');
    textio::writeDecimalFieldOfText(text, decimals, static_cast<std::size_t>(width), field.data());
    const std::string shown = field.substr(0, static_cast<std::size_t>(width));
    const std::string reference = referenceField(number, width, decimals);
    require(shown == reference,
            "writeDecimalFieldOfText gave '" + shown + "', the reference '" + reference + "'");
  }
  convert::ScratchFields fields;
  fields.pointId = "";
  for (std::string_view &value : fields.values)
    value = text;
  if (integer.size() > 8)
    fields.values[1] = {};
  const convert::ReportLine line = convert::formatReportLine(fields);
  const std::string report(line.data(), line.size());
  std::string expected = std::string(12, ' ');
  for (std::size_t value = 0; value < convert::REPORT_NUMBER_FIELDS.size(); ++value) {
    const convert::ReportField &field = convert::REPORT_NUMBER_FIELDS[value];
    const int fieldWidth = static_cast<int>(field.width);
    expected +=
        "," + (!fields.values[value].empty() ? referenceField(number, fieldWidth, field.decimals)
                                             : std::string(field.width, ' '));
  }
  require(report == expected,
          "formatReportLine gave '" + report + "', the reference '" + expected + "'");
  return 0;
}
