// The IEEE double helper: the binary value of doubles at the edges of each
// range is exactly the double, the normal ones are rebuilt from their fields,
// and the rounding shift rounds to the nearest whole number, ties to even.
#include "textio/numeric/ieee_double.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// Splits doubles into significand and exponent, joins them again and rounds with an added
// constant, checking each result against known fields, the original bits or the standard library.
// The tests are independent of each other.
TEST(IeeeDouble, BinaryValueIsTheDoubleExactly) {
  struct Case {
    double value;
    std::uint64_t significand;
    int exponent;
  };
  const Case cases[] = {
      {DBL_TRUE_MIN, 1, -1074},
      {std::nextafter(DBL_MIN, 0.0), textio::FRACTION_MASK, -1074},
      {DBL_MIN, textio::HIDDEN_BIT, -1074},
      {0.5, textio::HIDDEN_BIT, -53},
      {1.0, textio::HIDDEN_BIT, -52},
      {std::nextafter(1.0, 2.0), textio::HIDDEN_BIT + 1, -52},
      {0x1p53, textio::HIDDEN_BIT, 1},
      {DBL_MAX, textio::EXACT_INTEGER_LIMIT - 1, 971},
  };
  for (const Case &c : cases) {
    const textio::BinaryValue binary = textio::binaryValueOf(c.value);
    EXPECT_EQ(binary.significand, c.significand) << std::hexfloat << c.value;
    EXPECT_EQ(binary.exponent, c.exponent) << std::hexfloat << c.value;
    // Both steps are exact: the significand is below 2^53, so the cast loses nothing, and ldexp
    // just scales by a power of two.
    EXPECT_EQ(std::ldexp(static_cast<double>(binary.significand), binary.exponent), c.value);
  }
  // The exponent is left unchecked, since zero times any power of two is zero.
  EXPECT_EQ(textio::binaryValueOf(0.0).significand, 0u);
}

TEST(IeeeDouble, NormalDoublesAreRebuiltFromTheirFields) {
  for (const double value : {DBL_MIN, 0.1, 1.0, 1.5, 1e22, 0x1.fffffffffffffp1000, DBL_MAX}) {
    const int biased = textio::biasedExponentOf(value);
    // ASSERT stops before the rebuild, which is meant for normal doubles.
    ASSERT_GT(biased, 0);
    ASSERT_LT(biased, textio::MAX_BIASED_EXPONENT);
    // The significand goes in with its hidden bit still set, as binaryValueOf returned it.
    const double rebuilt = textio::normalDouble(biased, textio::binaryValueOf(value).significand);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(rebuilt), std::bit_cast<std::uint64_t>(value));
  }
  EXPECT_EQ(textio::biasedExponentOf(1.0), textio::EXPONENT_BIAS);
  EXPECT_EQ(textio::biasedExponentOf(DBL_TRUE_MIN), 0);
  EXPECT_EQ(textio::biasedExponentOf(HUGE_VAL), textio::MAX_BIASED_EXPONENT);
}

TEST(IeeeDouble, RoundingShiftRoundsToTheNearestWholeNumber) {
  // 0.49999999999999994 must give 0; adding 0.5 and truncating would give 1.
  for (const double value : {0.0, 0.25, 0.5, 1.5, 2.5, -2.5, 0.49999999999999994, 99999999.5,
                             -12345678.4, 0x1p51 - 0.5, -0x1p51 + 0.5}) {
    const double shifted = value + textio::ROUNDING_SHIFT;
    // Near the shift, neighbouring doubles are one apart, so the difference of the bit patterns is
    // the rounded integer, negative ones included: 2.5 gives 2 and -2.5 gives -2.
    const std::int64_t rounded =
        std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(textio::ROUNDING_SHIFT);
    EXPECT_EQ(static_cast<double>(rounded), std::nearbyint(value)) << value;
    EXPECT_EQ(shifted - textio::ROUNDING_SHIFT, std::nearbyint(value)) << value;
  }
}

} // namespace
