// The fixed-point field: the renderings of the field table, exact ties and
// carries of the two roundings, the sign and overflow rules, the extremes of
// the double range, and every scaled field value as its decimal.
#include "textio/numeric/fixed_field.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using textio::formatFixedField;

// Compares whole rendered fields as strings, so padding, sign, rounding and overflow are checked
// together. The expected texts are built from hand-counted runs of blanks or asterisks plus
// literal digits. Most tests pass a table of cases to one shared comparing helper. The last test
// instead computes its expected texts from integers, so no floating-point rounding enters the
// reference. The tests share no state and can run in any order.
std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}
std::string asterisks(std::size_t count) {
  return std::string(count, '*');
}

// ---------------------------------------------------------------------------
// The field table: each value in both fields of the report.

struct TableRow {
  const char *label;
  // The rows mostly write this as a quotient of two exactly held numbers. IEEE division rounds
  // once, so the result is the double nearest to the intended decimal.
  double value;
  std::string angleField;  // width 12, 5 decimals
  std::string lengthField; // width 9, 3 decimals
};

// The two fields round independently. 999.99999 keeps its digits with 5 decimals but carries to
// 1000.000 with 3, where one blank fewer is left. The blank counts are the width less the text
// length, such as 12 - 6 = 6 for ".00000".
TEST(FixedField, RendersEveryRowOfTheFieldTableInBothWidths) {
  // The two overflow rows at the end are too long in both shapes: 1000000.00000 has 13 characters
  // for 12 columns, and 1000000.000 has 11 for 9.
  const TableRow rows[] = {
      {"0", 0.0 / 1000, blanks(6) + ".00000", blanks(5) + ".000"},
      {"-0", -0.0 / 100000, blanks(6) + ".00000", blanks(5) + ".000"},
      {"0.5", 0.5, blanks(6) + ".50000", blanks(5) + ".500"},
      {"0.00001", 1.0 / 100000, blanks(6) + ".00001", blanks(5) + ".000"},
      {"-0.00001", -1.0 / 100000, blanks(5) + "-.00001", blanks(5) + ".000"},
      {"0.001", 1.0 / 1000, blanks(6) + ".00100", blanks(5) + ".001"},
      {"1.5", 1500.0 / 1000, blanks(5) + "1.50000", blanks(4) + "1.500"},
      {"9.999", 9999.0 / 1000, blanks(5) + "9.99900", blanks(4) + "9.999"},
      {"123.45678", 12345678.0 / 100000, blanks(3) + "123.45678", blanks(2) + "123.457"},
      {"360", 36000000.0 / 100000, blanks(3) + "360.00000", blanks(2) + "360.000"},
      {"999.99999", 99999999.0 / 100000, blanks(3) + "999.99999", blanks(1) + "1000.000"},
      {"99999.999", 99999999.0 / 1000, blanks(1) + "99999.99900", "99999.999"},
      {"-12.34567", -1234567.0 / 100000, blanks(3) + "-12.34567", blanks(2) + "-12.346"},
      {"-1234.567", -1234567.0 / 1000, blanks(1) + "-1234.56700", "-1234.567"},
      {"0.999995", 0.999995, blanks(6) + ".99999", blanks(4) + "1.000"},
      {"1.000065", 100006.5 / 100000, blanks(5) + "1.00007", blanks(4) + "1.000"},
      {"1000000", 1e9 / 1000, asterisks(12), asterisks(9)},
      {"10000000", 1.0e12 / 100000, asterisks(12), asterisks(9)},
  };
  for (const TableRow &row : rows) {
    EXPECT_EQ(formatFixedField(row.value, 12, 5), row.angleField) << row.label;
    EXPECT_EQ(formatFixedField(row.value, 9, 3), row.lengthField) << row.label;
  }
}

// ---------------------------------------------------------------------------
// Cases of one field each: value, width, decimals -> exact text.

struct FieldCase {
  // Printed on failure, since a failed comparison reports a line inside the shared helper and not
  // the row it came from.
  const char *label;
  double value;
  int width;
  int decimals;
  // The complete field with its leading blanks, so its length equals the width, down to the empty
  // string for width 0.
  std::string expected;
};

// EXPECT rather than ASSERT lets the remaining cases run after one fails.
void expectFields(const std::vector<FieldCase> &cases) {
  for (const FieldCase &c : cases)
    EXPECT_EQ(formatFixedField(c.value, c.width, c.decimals), c.expected) << c.label;
}

// The value is rounded twice, first to 17 significant digits and then to the shown places.
// 1.000065 lies just under the halfway point in binary, but its 17 digits are 1.0000650000000000,
// so the second step sees a tie and gives 1.00007. 0.999995 stays at 0.99999499999999997 and goes
// down. Half to even would turn 0.125 into .12 instead of .13.
TEST(FixedField, RoundsExactTiesHalfUpWhereLibrariesRoundToEven) {
  expectFields({
      // 2^-25 = 2.98023223876953125e-8: 18 digits ending in 5.
      {"2^-25", std::ldexp(1.0, -25), 30, 24, blanks(5) + ".000000029802322387695313"},
      // 1 + 2^-17 = 1.00000762939453125.
      {"1+2^-17", 1 + std::ldexp(1.0, -17), 12, 5, blanks(5) + "1.00001"},
      {"1+2^-17 wide", 1 + std::ldexp(1.0, -17), 20, 16, blanks(2) + "1.0000076293945313"},
      // Ties of the second rounding, exact in binary.
      {"0.125", 0.125, 8, 2, blanks(5) + ".13"},
      {"1.0625", 1.0625, 8, 3, blanks(3) + "1.063"},
      {"-0.375", -0.375, 8, 2, blanks(4) + "-.38"},
      // Just below a halfway point in binary, at it in 17 digits.
      {"1.000065", 1.000065, 12, 5, blanks(5) + "1.00007"},
      // Just below a halfway point in 17 digits too.
      {"0.999995", 0.999995, 12, 5, blanks(6) + ".99999"},
      {"123.456785", 123.456785, 12, 5, blanks(3) + "123.45679"},
  });
}

// When nines carry over, the text gains a digit and loses a blank: 9.999995 becomes 10.00000 with
// 4 blanks, not 5. The count n of shown digits is the decimal exponent of 0.ddd plus the decimals.
// 0.000005 is 0.5e-5, so n = -5 + 5 = 0 and its 5 rounds up to one unit. 0.00000095 is 0.95e-6, so
// n = -1 and even a leading 9 leaves zeros.
TEST(FixedField, CarriesIntoNewLeadingDigits) {
  expectFields({
      {"9.9999995", 9.9999995, 12, 5, blanks(4) + "10.00000"},
      {"9.999995", 9.999995, 12, 5, blanks(4) + "10.00000"},
      {"999.999995", 999.999995, 12, 5, blanks(2) + "1000.00000"},
      {"999.9999949", 999.9999949, 12, 5, blanks(3) + "999.99999"},
      {"0.99999995", 0.99999995, 12, 5, blanks(5) + "1.00000"},
      {"0.9995 w9", 0.9995, 9, 3, blanks(4) + "1.000"},
      // No digit is shown (n = 0): a first digit of 5 or more gives a single 1.
      {"0.000005", 0.000005, 12, 5, blanks(6) + ".00001"},
      {"0.0000099999995", 0.0000099999995, 12, 5, blanks(6) + ".00001"},
      {"0.0000049999", 0.0000049999, 12, 5, blanks(6) + ".00000"},
      {"0.0005 w9", 0.0005, 9, 3, blanks(5) + ".001"},
      {"0.0004999 w9", 0.0004999, 9, 3, blanks(5) + ".000"},
      // n negative: zeros whatever the digits.
      {"0.00000095", 0.00000095, 12, 5, blanks(6) + ".00000"},
  });
}

TEST(FixedField, WritesTheSignOnlyForNonZeroShownDigits) {
  expectFields({
      {"-0", -0.0, 12, 5, blanks(6) + ".00000"},
      {"-0.000001", -0.000001, 12, 5, blanks(6) + ".00000"},
      {"-0.0000001", -0.0000001, 12, 5, blanks(6) + ".00000"},
      {"-0.000005", -0.000005, 12, 5, blanks(5) + "-.00001"},
      {"-0.0004 w9", -0.0004, 9, 3, blanks(5) + ".000"},
      {"-0.0005 w9", -0.0005, 9, 3, blanks(4) + "-.001"},
      {"-0.5", -0.5, 12, 5, blanks(5) + "-.50000"},
      {"-DBL_TRUE_MIN", -DBL_TRUE_MIN, 12, 5, blanks(6) + ".00000"},
  });
}

// The length that counts is that of the rounded text, sign included. 99999.9994 gives 9 characters
// and just fits, but 99999.9995 carries to 100000.000, which is 10. As no zero is written before
// the point, 0.5 fits in two columns, while zero itself needs two for ".0" and overflows one.
TEST(FixedField, FillsWithAsterisksExactlyWhenTheTextIsLongerThanTheWidth) {
  expectFields({
      {"99999.999 w9", 99999.999, 9, 3, "99999.999"},
      {"99999.9994 w9", 99999.9994, 9, 3, "99999.999"},
      {"99999.9995 w9", 99999.9995, 9, 3, asterisks(9)},
      {"-9999.999 w9", -9999.999, 9, 3, "-9999.999"},
      {"-9999.99951 w9", -9999.99951, 9, 3, asterisks(9)},
      {"-99999.999 w9", -99999.999, 9, 3, asterisks(9)},
      {"999999.99999", 999999.99999, 12, 5, "999999.99999"},
      {"9999999.99999", 9999999.99999, 12, 5, asterisks(12)},
      {"-99999.99999", -99999.99999, 12, 5, "-99999.99999"},
      {"-99999.999995", -99999.999995, 12, 5, asterisks(12)},
      {"0.5 in 2", 0.5, 2, 1, ".5"},
      {"-0.5 in 2", -0.5, 2, 1, "**"},
      {"0 in 1", 0.0, 1, 1, "*"},
      {"width 0", 1.5, 0, 1, ""},
  });
}

// Large values show their 17 significant digits followed by zeros, not the exact binary expansion.
// DBL_MAX has 17 + 292 = 309 digits before the point; with ".0" that makes 311 characters and
// leaves 89 blanks of 400.
TEST(FixedField, HandlesTheExtremesOfTheDoubleRange) {
  expectFields({
      {"DBL_MAX", DBL_MAX, 12, 5, asterisks(12)},
      {"-DBL_MAX", -DBL_MAX, 9, 3, asterisks(9)},
      {"DBL_MAX wide", DBL_MAX, 400, 1,
       blanks(89) + "17976931348623157" + std::string(292, '0') + ".0"},
      {"1e16 wide", 1e16, 30, 5, blanks(7) + "10000000000000000.00000"},
      {"2^53+2 wide", 9007199254740994.0, 30, 1, blanks(12) + "9007199254740994.0"},
      {"DBL_MIN", DBL_MIN, 12, 5, blanks(6) + ".00000"},
      {"largest subnormal", std::nextafter(DBL_MIN, 0.0), 12, 5, blanks(6) + ".00000"},
      {"DBL_TRUE_MIN", DBL_TRUE_MIN, 9, 3, blanks(5) + ".000"},
  });
}

TEST(FixedField, ShowsNonFiniteValuesAsAsterisks) {
  expectFields({
      {"NaN", std::numeric_limits<double>::quiet_NaN(), 12, 5, asterisks(12)},
      {"+inf", std::numeric_limits<double>::infinity(), 9, 3, asterisks(9)},
      {"-inf", -std::numeric_limits<double>::infinity(), 12, 5, asterisks(12)},
  });
}

// Every scaled GSI value is the double nearest to a decimal with 5 (angles) or
// 3 (lengths) places, and the field shows exactly that decimal.
std::string decimalText(std::int64_t units, int decimals) {
  // Built by integer multiplication, so the scale is exact and the split below involves no
  // floating point.
  std::int64_t scale = 1;
  for (int place = 0; place < decimals; ++place)
    scale *= 10;
  // Taken before the split because % keeps the sign of its left operand, which would put a minus
  // into the fraction.
  const std::int64_t magnitude = units < 0 ? -units : units;
  std::string fraction = std::to_string(magnitude % scale);
  // Restores the zeros lost by to_string: 7 units with 5 decimals give "7", then "00007". The
  // remainder is below the scale, so it has at most that many digits and the subtraction cannot
  // wrap.
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  // A zero whole part is left empty to match the field, which starts with the point: 50000 units
  // with 5 decimals give ".50000".
  const std::string whole = magnitude / scale == 0 ? "" : std::to_string(magnitude / scale);
  return (units < 0 ? "-" : "") + whole + "." + fraction;
}

// Each integer is tested twice, as hundred-thousandths in the angle field and as thousandths in
// the length field.
TEST(FixedField, ShowsEveryScaledFieldValueAsItsDecimal) {
  std::mt19937_64 random(20240611);
  // The limits keep both texts within their widths: -9999999 gives "-9999.999" and 99999999 gives
  // "99999.999", 9 characters each.
  std::uniform_int_distribution<std::int64_t> eightDigits(-9999999, 99999999);
  std::vector<std::int64_t> units;
  // The unbroken run crosses zero and the points where a whole part first appears, 1000 units for
  // lengths and 100000 for angles.
  for (std::int64_t value = -20000; value <= 200000; ++value)
    units.push_back(value);
  for (int sample = 0; sample < 200000; ++sample)
    units.push_back(eightDigits(random));

  int mismatches = 0;
  for (const std::int64_t value : units) {
    const std::string angle = decimalText(value, 5);
    const std::string length = decimalText(value, 3);
    const std::string angleField = formatFixedField(static_cast<double>(value) / 100000, 12, 5);
    const std::string lengthField = formatFixedField(static_cast<double>(value) / 1000, 9, 3);
    // An angle text has at most 9 characters here, as in "999.99999", so this unsigned subtraction
    // stays positive.
    const std::string expectedAngle = blanks(12 - angle.size()) + angle;
    const std::string expectedLength =
        length.size() > 9 ? asterisks(9) : blanks(9 - length.size()) + length;
    if (angleField != expectedAngle || lengthField != expectedLength) {
      // Reports just the first five failures but goes on counting, so a broad error does not flood
      // the log with hundreds of thousands of lines.
      if (++mismatches <= 5)
        ADD_FAILURE() << value << " -> [" << angleField << "] [" << lengthField << "]";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

} // namespace
