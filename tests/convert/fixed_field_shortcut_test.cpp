// The number field's shortcut (one rounding of the exact value, declining the
// narrow band where two roundings could differ) against the general path by
// way of the 17 significant digits: the same bytes for every value tried.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "convert/report_line.h"

namespace {

// The width counts the whole field, with sign and decimal point, as the general and shortcut
// helpers make a buffer of exactly that size.
struct FieldShape {
  int width;
  int decimals;
};

// {12, 5} and {9, 3} are the shapes of the report line. The narrow ones also try values that do
// not fit: 1.00 takes four characters, one more than {3, 2} has.
constexpr FieldShape SHAPES[] = {{12, 5}, {9, 3}, {12, 1}, {20, 9}, {6, 4}, {3, 2}, {12, 10}};

std::string general(double value, const FieldShape &shape) {
  // The field starts as question marks, so a character that only one of the two paths leaves
  // unwritten shows up as a difference.
  std::string field(static_cast<std::size_t>(shape.width), '?');
  convert::detail::writeFixedFieldGeneral(value, shape.decimals, field);
  return field;
}

std::string viaShortcut(double value, const FieldShape &shape) {
  std::string field(static_cast<std::size_t>(shape.width), '?');
  convert::writeFixedField(value, shape.decimals, field);
  return field;
}

// Both signs are tried in every shape, so 0.0 also tests -0.0. A failed ASSERT leaves only this
// function; the caller's loop goes on to its next value.
void expectSameFields(double value) {
  for (const FieldShape &shape : SHAPES) {
    for (const double signedValue : {value, -value})
      ASSERT_EQ(viaShortcut(signedValue, shape), general(signedValue, shape))
          << "value " << std::hexfloat << signedValue << " width " << shape.width << " decimals "
          << shape.decimals;
  }
}

TEST(FixedFieldShortcut, ScaledDataFieldsOfEveryMagnitude) {
  // A fixed seed gives the same values in every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int count = 0; count < 200000; ++count) {
    // Up to eight digits, scaled in three ways: 12345678 gives 123.45678, then 5.678 from its last
    // four digits, then 12345.678.
    const std::uint64_t digits = random() % 100'000'000;
    expectSameFields(static_cast<double>(digits) / 100000.0);
    expectSameFields(static_cast<double>(digits % 10000) / 1000.0);
    expectSameFields(static_cast<double>(digits) / 1000.0);
  }
}

TEST(FixedFieldShortcut, EveryFourDigitHeightAndSmallAngle) {
  for (int digits = 0; digits <= 99999; ++digits) {
    expectSameFields(static_cast<double>(digits) / 1000.0);
    expectSameFields(static_cast<double>(digits) / 100000.0);
  }
}

// Values just around halfway points of the shown places, where the 17-digit
// rounding can lift a value onto the point: the band the shortcut declines.
TEST(FixedFieldShortcut, NeighboursOfHalfwayPoints) {
  std::mt19937_64 random(11);
  for (int count = 0; count < 50000; ++count) {
    const int decimals = 1 + static_cast<int>(random() % 9);
    const double unit = std::pow(10.0, -decimals);
    // Half a unit beyond a multiple of the last place: with 3 decimals and a draw of 1234 this is
    // about 1.2345, midway between 1.234 and 1.235.
    const double halfway = (static_cast<double>(random() % 10'000'000) + 0.5) * unit;
    double below = halfway;
    double above = halfway;
    // The first turn tries the halfway value itself, the other seven its nearest doubles on each
    // side, one step further each time.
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

TEST(FixedFieldShortcut, ArbitraryDoublesAndLimits) {
  std::mt19937_64 random(13);
  for (int count = 0; count < 200000; ++count) {
    // The shift leaves 53 random bits, as many as a double holds, so the conversion is exact and
    // the mantissa lies in [0, 1). The exponent then runs from -60 to 59.
    const double mantissa = std::ldexp(static_cast<double>(random() >> 11), -53);
    const int exponent = static_cast<int>(random() % 120) - 60;
    expectSameFields(std::ldexp(mantissa, exponent));
  }
  // From 2^52 upwards a double has no fraction bits left; the smallest and largest doubles mark
  // the ends of the range.
  for (const double value :
       {0.0, 1.0, 0.1, 1e14, 1e15, 99999.9995, 999999.9999, 1e-7, 1e-300,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::ldexp(1.0, 52), std::ldexp(1.0, 53)})
    expectSameFields(value);
}

// The report line writes its number fields into a line of blanks, with the
// same shortcut: every line must be the fields of the general path.
std::string generalReportLine(const std::string &pointId, const std::array<double, 4> &values) {
  // The reference line is built from separate fields: the id in 12 characters, then a comma before
  // each number, two of width 12 with 5 decimals and two of width 9 with 3.
  std::string line = convert::formatTextField(pointId, 12);
  const int decimals[] = {5, 5, 3, 3};
  const int widths[] = {12, 12, 9, 9};
  for (std::size_t index = 0; index < values.size(); ++index)
    line += "," + general(values[index], {widths[index], decimals[index]});
  return line;
}

void expectSameLine(const std::string &pointId, const std::array<double, 4> &values) {
  const convert::ReportLine line =
      convert::formatReportLine(pointId, values[0], values[1], values[2], values[3]);
  ASSERT_EQ(std::string(line.data(), line.size()), generalReportLine(pointId, values))
      << std::hexfloat << values[0] << " " << values[1] << " " << values[2] << " " << values[3];
}

TEST(FixedFieldShortcut, ReportLinesAreTheirGeneralFields) {
  std::mt19937_64 random(17);
  for (int count = 0; count < 100000; ++count) {
    // Each call draws a new number. The braces below evaluate their elements from left to right,
    // so the sequence of draws is fixed.
    const auto scaled = [&](double divisor) {
      return static_cast<double>(random() % 100'000'000) / divisor;
    };
    expectSameLine("00001001", {scaled(100000.0), -scaled(100000.0), scaled(1000.0),
                                static_cast<double>(random() % 10000) / 1000.0});
    const auto arbitrary = [&] {
      const double mantissa = std::ldexp(static_cast<double>(random() >> 11), -53);
      const double value = std::ldexp(mantissa, static_cast<int>(random() % 100) - 50);
      return random() % 2 == 0 ? value : -value;
    };
    expectSameLine("A", {arbitrary(), arbitrary(), arbitrary(), arbitrary()});
  }
  // Around halfway points and the limits of the integer places and widths.
  for (int count = 0; count < 20000; ++count) {
    // Halfway at five places for the first two fields, such as 123.456785; the next line does the
    // same at three places for the last two.
    const double halfway = (static_cast<double>(random() % 100'000'000) + 0.5) / 100000.0;
    const double lengthHalfway = (static_cast<double>(random() % 100'000'000) + 0.5) / 1000.0;
    expectSameLine("H", {halfway, std::nextafter(halfway, 0.0), -lengthHalfway,
                         std::nextafter(lengthHalfway, 1e300)});
  }
  // These rows sit at the edges of the widths: -9999.999 fills its nine characters exactly,
  // -12345.678 needs ten, and 99999.9995 needs ten if it rounds up to 100000.000. -0.000004 rounds
  // to zero at five places but carries a sign.
  expectSameLine("EDGES", {999.99999, -999.999995, -12345.678, 99999.999});
  expectSameLine("EDGES", {1000.0, -0.000004, -9999.999, 99999.9995});
  expectSameLine("EDGES", {0.000005, -1.0, 100000.0, -0.0005});
  // The largest eight digits at the places and their next doubles up.
  for (const double angle : {999.99999, std::nextafter(999.99999, 1e300)}) {
    for (const double length : {99999.999, std::nextafter(99999.999, 1e300)})
      expectSameLine("LIMITS", {angle, -angle, length, -length});
  }
  const double infinity = std::numeric_limits<double>::infinity();
  // Values without digits must also come out as on the general path, here with an empty id; the
  // next line has an id longer than its 12 characters.
  expectSameLine("", {0.0, -0.0, infinity, std::nan("")});
  expectSameLine("TOO LONG POINT ID", {99999.999995, -1e12, 1e300, 0.0005});
}

} // namespace
