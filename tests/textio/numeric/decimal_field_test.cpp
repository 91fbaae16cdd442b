// The decimal field: exact digits in, the field's text out. A table of
// renderings at the edges (rounding at the dropped digit, carries into a
// new integer digit, no sign on zero, no zero before the point, asterisks
// at one past the width), and the same text as the double's fixed field
// wherever a double holds the value exactly and the field shows all its
// decimals: the values of every 8-digit GSI word at 5 and 3 places.
#include "textio/numeric/decimal_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "support/fixed_field_reference.h"

namespace {

using textio::DecimalDigits;

// The field of width bytes that writeDecimalField makes of number.
std::string formatDecimalField(const DecimalDigits &number, int width, int decimals) {
  std::string field(static_cast<std::size_t>(width), '?');
  textio::writeDecimalField(number, decimals, field);
  return field;
}

struct Case {
  bool negative;
  std::string integer;
  std::string fraction;
  int width;
  int decimals;
  std::string expected;
};

TEST(DecimalField, RendersTheExactValueRoundedHalfAwayFromZero) {
  const Case cases[] = {
      // All decimals shown, padded, or zeros added.
      {false, "123", "45678", 12, 5, "   123.45678"},
      {false, "090", "12345", 12, 5, "    90.12345"},
      {false, "", "5", 9, 3, "     .500"},
      {false, "00000", "001", 9, 3, "     .001"},
      {false, "4439", "4205", 12, 5, "  4439.42050"},
      {false, "", "", 9, 3, "     .000"},
      // Rounding at the first dropped digit, half away from zero.
      {false, "7", "3493", 9, 3, "    7.349"},
      {false, "7", "3495", 9, 3, "    7.350"},
      {true, "7", "3495", 9, 3, "   -7.350"},
      {true, "7", "3494999", 9, 3, "   -7.349"},
      {false, "", "99949", 9, 3, "     .999"},
      {false, "", "9995", 9, 3, "    1.000"},
      {false, "999", "99950", 9, 3, " 1000.000"},
      {false, "99999", "9995", 9, 3, "*********"},
      // No sign on a value shown as zero, a sign on one that is not.
      {true, "000", "00000", 12, 5, "      .00000"},
      {true, "", "0004", 9, 3, "     .000"},
      {true, "", "0005", 9, 3, "    -.001"},
      {true, "", "00001", 12, 5, "     -.00001"},
      // The width: the longest text that fits, and one more.
      {false, "99999", "999", 9, 3, "99999.999"},
      {false, "100000", "000", 9, 3, "*********"},
      {true, "9999", "999", 9, 3, "-9999.999"},
      {true, "10000", "000", 9, 3, "*********"},
      {false, "00000012345", "67800", 12, 5, " 12345.67800"},
      {false, "12345678901", "23456", 12, 5, "************"},
      {false, std::string(100, '9'), "0", 12, 5, "************"},
  };
  for (const Case &c : cases) {
    const DecimalDigits number{c.negative, c.integer, c.fraction};
    EXPECT_EQ(formatDecimalField(number, c.width, c.decimals), c.expected)
        << (c.negative ? "-" : "") << c.integer << '.' << c.fraction << " in " << c.width << ','
        << c.decimals;
  }
}

// What 1.1.0 wrote for a GSI word of eight digits: the quotient by 10^5 or
// 10^3 in doubles, through the fixed field of doubles.
std::string fixedFieldOfQuotient(std::uint32_t number, bool negative, int width, int decimals) {
  const double divisor = decimals == 5 ? 100000.0 : 1000.0;
  const double value = (negative ? -1.0 : 1.0) * static_cast<double>(number);
  return testing_support::fixedFieldOfDouble(value / divisor, width, decimals);
}

std::string decimalFieldOf(std::uint32_t number, bool negative, int width, int decimals) {
  std::string digits = std::to_string(number);
  digits.insert(0, 8 - digits.size(), '0');
  const std::size_t point = digits.size() - static_cast<std::size_t>(decimals);
  const DecimalDigits value{negative, std::string_view(digits).substr(0, point),
                            std::string_view(digits).substr(point)};
  return formatDecimalField(value, width, decimals);
}

TEST(DecimalField, IsTheDoublesFixedFieldForEveryEightDigitWord) {
  std::vector<std::uint32_t> numbers = {
      0,     1,      9,      10,      99,      100,      999,      1000,     9999,    10000,
      99999, 100000, 999999, 1000000, 9999999, 10000000, 12345678, 36000000, 99999999};
  std::mt19937 random(20270102);
  std::uniform_int_distribution<std::uint32_t> anyNumber(0, 99999999);
  for (int count = 0; count < 20000; ++count)
    numbers.push_back(anyNumber(random));
  for (const std::uint32_t number : numbers) {
    for (const bool negative : {false, true}) {
      for (const auto &[width, decimals] : {std::pair{12, 5}, std::pair{9, 3}}) {
        ASSERT_EQ(decimalFieldOf(number, negative, width, decimals),
                  fixedFieldOfQuotient(number, negative, width, decimals))
            << (negative ? "-" : "") << number << " at " << decimals << " places";
      }
    }
  }
}

// The reading of a value's text: the number at its start, up to the first
// byte that cannot go on, or nothing.
TEST(DecimalText, ReadsTheNumberAtItsStart) {
  struct TextCase {
    std::string text;
    std::size_t taken;
    bool negative;
    std::string integer;
    std::string fraction;
  };
  const TextCase cases[] = {
      {"123.45678", 9, false, "123", "45678"},
      {"-123.45678,90.1", 10, true, "123", "45678"},
      {".500,", 4, false, "", "500"},
      {"0.5", 3, false, "0", "5"},
      {"12345678901234567890.12345678901234567890", 41, false, "12345678901234567890",
       "12345678901234567890"},
      {"1.5e3", 3, false, "1", "5"},
      {"1.2.3", 3, false, "1", "2"},
      {"123,4", 0, false, "", ""},
      {"123.", 0, false, "", ""},
      {"-.", 0, false, "", ""},
      {"--1.0", 0, false, "", ""},
      {"+1.0", 0, false, "", ""},
      {"", 0, false, "", ""},
  };
  for (const TextCase &c : cases) {
    textio::DecimalDigits number;
    ASSERT_EQ(textio::readDecimalText(c.text, number), c.taken) << c.text;
    if (c.taken == 0)
      continue;
    EXPECT_EQ(number.negative, c.negative) << c.text;
    EXPECT_EQ(number.integer, c.integer) << c.text;
    EXPECT_EQ(number.fraction, c.fraction) << c.text;
  }
}

// A field from a value's text: shown as it stands, padded, or rounded.
TEST(DecimalText, AFieldFromItsText) {
  struct FieldCase {
    std::string text;
    int width;
    int decimals;
    std::string field;
  };
  const FieldCase cases[] = {
      {"123.45678", 12, 5, "   123.45678"}, {"-.00001", 12, 5, "     -.00001"},
      {"-.00000", 12, 5, "      .00000"},   {"0.50000", 12, 5, "      .50000"},
      {"00012.345", 9, 3, "   12.345"},     {"12.3456", 9, 3, "   12.346"},
      {"12.3", 12, 5, "    12.30000"},      {"999.9995", 9, 3, " 1000.000"},
      {"99999.999", 9, 3, "99999.999"},     {"100000.000", 9, 3, "*********"},
      {"-9999.999", 9, 3, "-9999.999"},     {"-10000.000", 9, 3, "*********"},
  };
  for (const FieldCase &c : cases) {
    std::string field(static_cast<std::size_t>(c.width), '?');
    textio::writeDecimalFieldOfText(c.text, c.decimals, field.size(), field.data());
    EXPECT_EQ(field, c.field) << c.text << " in " << c.width << ',' << c.decimals;
  }
}

} // namespace
