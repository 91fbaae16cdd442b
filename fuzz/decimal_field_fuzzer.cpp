// writeFixedTextOfDigitField over arbitrary digit fields, places, signs,
// widths and decimals, against a reference in big whole numbers: the digits
// as a whole number N of their last place, divided by the power of ten of
// the dropped places by cutting them off, one added when twice the dropped
// part is at least that power (half away from zero), then the text put
// together from the quotient's digits; the sign only when the shown value
// is not zero, no zero before the point, asterisks when it does not fit.
// The report line of a record of four such texts is then each text in its
// place, right-justified.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "big_natural.h"
#include "convert/report_line.h"
#include "fuzz_check.h"
#include "textio/numeric/digit_field.h"

namespace {

using fuzzing::DecimalNatural;
using fuzzing::require;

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

// The reference text of digits (blanks as zeros) of which the last fraction
// are decimals, shown with places decimals in width columns, unpadded.
std::string referenceText(std::string digits, std::size_t fractionLength, bool negative,
                          std::size_t width, std::size_t places) {
  std::replace(digits.begin(), digits.end(), ' ', '0');
  // Short of the places: zeros make up the rest.
  if (fractionLength < places)
    digits.append(places - fractionLength, '0');
  const std::size_t dropped = fractionLength > places ? fractionLength - places : 0;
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
  if (negative && !shown.isZero())
    text.insert(0, "-");
  if (text.size() > width)
    return std::string(width, '*');
  return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 5)
    return 0;
  const std::size_t length = (data[0] & 1) != 0 ? 16 : 8;
  const std::size_t places = 1 + data[1] % (length - 1);
  const std::size_t decimals = 1 + data[2] % 8;
  const std::size_t width = 1 + data[3] % textio::WIDEST_FIXED_TEXT;
  const bool negative = (data[0] & 2) != 0;
  // The field: leading blanks, then digits, or now and then any byte.
  const std::size_t blanks = data[4] % (length + 1);
  std::string field(blanks, ' ');
  for (std::size_t at = 5; field.size() < length; ++at) {
    const std::uint8_t byte = at < size ? data[at] : 0;
    field += (data[0] & 4) != 0 && byte >= 250 ? static_cast<char>(byte - 250 + '+')
                                               : static_cast<char>('0' + byte % 10);
  }
  std::string text(width + textio::FIXED_TEXT_SPILL, '?');
  const char *const end =
      textio::writeFixedTextOfDigitField(field, places, negative, {width, decimals}, text.data());
  const bool isNumber = textio::kindOfDigitField(field) == textio::DigitFieldKind::Digits;
  require((end != nullptr) == isNumber, "a field [" + field + "] judged wrongly");
  if (end == nullptr)
    return 0;
  text.resize(static_cast<std::size_t>(end - text.data()));
  const std::string expected = referenceText(field, places, negative, width, decimals);
  require(text == expected, "the text of [" + field + "] at " + std::to_string(places) +
                                " places in " + std::to_string(width) + "," +
                                std::to_string(decimals) + " is '" + text + "', the reference '" +
                                expected + "'");
  require(textio::isFixedTextOfWidth(text, {width, decimals}), "a text its check refuses");

  // The report line of a record of such texts, each in the report's format.
  std::string record = "'P'";
  std::string expectedLine = std::string(11, ' ') + "P";
  for (const convert::LayoutField &layoutField : convert::OBSERVATION_REPORT.fields.subspan(1)) {
    const std::string shown =
        referenceText(field, places, negative, layoutField.width, layoutField.decimals);
    record += "," + shown;
    expectedLine += "," + std::string(layoutField.width - shown.size(), ' ') + shown;
  }
  std::string line(convert::OBSERVATION_REPORT.lineLength(), '?');
  require(convert::writeReportLineOfRecord(convert::OBSERVATION_REPORT, record, line.data()),
          "the record '" + record + "' refused");
  require(line == expectedLine, "the line of '" + record + "' is '" + line + "'");
  return 0;
}
