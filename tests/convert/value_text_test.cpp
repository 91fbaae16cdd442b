// A word's value as the survey tables show it, every digit and never
// rounded; the names of the unit digits; a code without its padding.
#include "convert/value_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::ValueTextResult;

struct Written {
  ValueTextResult result;
  std::string text;
};

Written valueText(std::string_view data, bool negative, std::size_t decimals) {
  char text[convert::LONGEST_VALUE_TEXT + convert::VALUE_TEXT_SPILL];
  char *end = nullptr;
  const ValueTextResult result = convert::writeValueText(data, negative, decimals, text, end);
  return {result, std::string(text, static_cast<std::size_t>(end - text))};
}

TEST(ValueText, EveryDigitWithItsUnitsDecimalsNoLeadingZerosAndZeroBeforeThePoint) {
  struct Case {
    std::string_view data;
    bool negative;
    std::size_t decimals;
    std::string_view expected;
  };
  const Case cases[] = {
      // Lengths in mm, 1/10 mm and 1/100 mm; a target height below a metre.
      {"00012345", false, 3, "12.345"},
      {"00000500", false, 3, "0.500"},
      {"00578473", false, 4, "57.8473"},
      {"00578473", false, 5, "5.78473"},
      {"00000407", true, 3, "-0.407"},
      // Angles: gon and degrees with 5 decimals, mil with 4, dms as written.
      {"12345678", false, 5, "123.45678"},
      {"03600000", false, 5, "36.00000"},
      {"32000000", false, 4, "3200.0000"},
      {"09035240", false, 5, "90.35240"},
      // Zero has no sign, however it is written.
      {"00000000", true, 3, "0.000"},
      {"00000000", false, 5, "0.00000"},
      // Leading blanks are zeros; every digit of sixteen counts.
      {"     500", false, 3, "0.500"},
      {"    1234", true, 3, "-1.234"},
      {"0000000001527549", false, 3, "1527.549"},
      {"1234567890123456", true, 5, "-12345678901.23456"},
      {"0000000000000001", false, 5, "0.00001"},
      // Data shorter than the decimals: zeros before the digits.
      {"5", false, 3, "0.005"},
      {"12", true, 4, "-0.0012"},
  };
  for (const Case &example : cases) {
    const Written written = valueText(example.data, example.negative, example.decimals);
    EXPECT_EQ(written.result, ValueTextResult::Written) << example.data;
    EXPECT_EQ(written.text, example.expected) << example.data << " " << example.decimals;
  }
}

TEST(ValueText, BlanksGiveNoDigitsAndOtherBytesAreNotDigitsWithNothingWritten) {
  struct Case {
    std::string_view data;
    ValueTextResult expected;
  };
  const Case cases[] = {
      {"", ValueTextResult::NoDigits},
      {"        ", ValueTextResult::NoDigits},
      {"0000 123", ValueTextResult::NotDigits},
      {"00001.23", ValueTextResult::NotDigits},
      {"-0000123", ValueTextResult::NotDigits},
      {"0000123 ", ValueTextResult::NotDigits},
      {"STN04", ValueTextResult::NotDigits},
      // Seventeen digits are more than any word holds.
      {"12345678901234567", ValueTextResult::NotDigits},
  };
  for (const Case &example : cases) {
    const Written written = valueText(example.data, false, 3);
    EXPECT_EQ(written.result, example.expected) << example.data;
    EXPECT_EQ(written.text, "") << example.data;
  }
}

TEST(ValueText, AngleUnitsAreNamedOrShownByTheirDigit) {
  struct Case {
    char unit;
    std::string_view expected;
  };
  const Case cases[] = {{'2', "gon"}, {'3', "deg"}, {'4', "dms"}, {'5', "mil"},
                        {'0', "0"},   {'1', "1"},   {'6', "6"},   {'9', "9"},
                        {'.', "."},   {',', ""},    {'"', ""},    {';', ""},
                        {' ', ""},    {'\t', ""},   {'\x7f', ""}, {'~', "~"}};
  for (const Case &example : cases)
    EXPECT_EQ(convert::angleUnitName(example.unit), example.expected) << example.unit;
}

TEST(ValueText, LengthUnitsAreFeetFor1And7AndMetresOtherwise) {
  struct Case {
    char unit;
    std::string_view expected;
  };
  const Case cases[] = {{'0', "m"}, {'1', "ft"}, {'6', "m"}, {'7', "ft"},
                        {'8', "m"}, {'2', "m"},  {'.', "m"}};
  for (const Case &example : cases)
    EXPECT_EQ(convert::lengthUnitName(example.unit), example.expected) << example.unit;
}

TEST(ValueText, ACodeLosesTheZerosAndBlanksThatPadIt) {
  struct Case {
    std::string_view data;
    std::string_view expected;
  };
  const Case cases[] = {
      {"00000000000-----", "-----"},
      {"0000BP04", "BP04"},
      {"00001538", "1538"},
      {"    TREE", "TREE"},
      {"00 0 A 1", "A 1"},
      {"TREE    ", "TREE"},
      {"100", "100"},
      // Nothing but padding is no code.
      {"00000000", ""},
      {"0000    ", ""},
      {"        ", ""},
      {"", ""},
  };
  for (const Case &example : cases)
    EXPECT_EQ(convert::trimmedCode(example.data), example.expected) << example.data;
}

} // namespace
