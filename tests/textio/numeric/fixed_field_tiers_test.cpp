// The fixed field's tier for values clear of a halfway point (one rounding
// of the exact value, declining the narrow band where two roundings could
// differ) against the general path by way of the 17 significant digits: the
// same bytes for every value tried.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "textio/numeric/fixed_field.h"

namespace {

struct FieldShape {
  int width;
  int decimals;
};

constexpr FieldShape SHAPES[] = {{12, 5}, {9, 3}, {12, 1}, {20, 9}, {6, 4}, {3, 2}, {12, 10}};

std::string general(double value, const FieldShape &shape) {
  std::string field(static_cast<std::size_t>(shape.width), '?');
  textio::detail::writeFixedFieldGeneral(value, shape.decimals, field);
  return field;
}

std::string viaTiers(double value, const FieldShape &shape) {
  std::string field(static_cast<std::size_t>(shape.width), '?');
  textio::writeFixedField(value, shape.decimals, field);
  return field;
}

void expectSameFields(double value) {
  for (const FieldShape &shape : SHAPES) {
    for (const double signedValue : {value, -value})
      ASSERT_EQ(viaTiers(signedValue, shape), general(signedValue, shape))
          << "value " << std::hexfloat << signedValue << " width " << shape.width << " decimals "
          << shape.decimals;
  }
}

TEST(FixedFieldTiers, ScaledDataFieldsOfEveryMagnitude) {
  std::mt19937_64 random(7);
  for (int count = 0; count < 200000; ++count) {
    const std::uint64_t digits = random() % 100'000'000;
    expectSameFields(static_cast<double>(digits) / 100000.0);
    expectSameFields(static_cast<double>(digits % 10000) / 1000.0);
    expectSameFields(static_cast<double>(digits) / 1000.0);
  }
}

TEST(FixedFieldTiers, EveryFourDigitHeightAndSmallAngle) {
  for (int digits = 0; digits <= 99999; ++digits) {
    expectSameFields(static_cast<double>(digits) / 1000.0);
    expectSameFields(static_cast<double>(digits) / 100000.0);
  }
}

// Values just around halfway points of the shown places, where the 17-digit
// rounding can lift a value onto the point: the band the tier declines.
TEST(FixedFieldTiers, NeighboursOfHalfwayPoints) {
  std::mt19937_64 random(11);
  for (int count = 0; count < 50000; ++count) {
    const int decimals = 1 + static_cast<int>(random() % 9);
    const double unit = std::pow(10.0, -decimals);
    const double halfway = (static_cast<double>(random() % 10'000'000) + 0.5) * unit;
    double below = halfway;
    double above = halfway;
    for (int step = 0; step < 8; ++step) {
      expectSameFields(below);
      expectSameFields(above);
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
    }
  }
  for (const double value : {1.000065, 0.999995, 0.0000050, 0.0005, 999.999995, 9.9995, 0.5})
    expectSameFields(value);
}

TEST(FixedFieldTiers, ArbitraryDoublesAndLimits) {
  std::mt19937_64 random(13);
  for (int count = 0; count < 200000; ++count) {
    const double mantissa = std::ldexp(static_cast<double>(random() >> 11), -53);
    const int exponent = static_cast<int>(random() % 120) - 60;
    expectSameFields(std::ldexp(mantissa, exponent));
  }
  for (const double value :
       {0.0, 1.0, 0.1, 1e14, 1e15, 99999.9995, 999999.9999, 1e-7, 1e-300,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::ldexp(1.0, 52), std::ldexp(1.0, 53)})
    expectSameFields(value);
}

} // namespace
