// The report line's number fields, written by its tier for values of at
// most eight digits at their places, against the fixed field's general path:
// every line must be its general fields, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "convert/report_line.h"
#include "textio/numeric/byte_words.h"
#include "textio/numeric/fixed_field.h"

namespace {

std::string general(double value, int width, int decimals) {
  std::string field(static_cast<std::size_t>(width), '?');
  textio::detail::writeFixedFieldGeneral(value, decimals, field);
  return field;
}

// The line with the general path's fields.
std::string generalReportLine(const std::string &pointId, const std::array<double, 4> &values) {
  std::string line = convert::formatTextField(pointId, 12);
  const int decimals[] = {5, 5, 3, 3};
  const int widths[] = {12, 12, 9, 9};
  for (std::size_t index = 0; index < values.size(); ++index)
    line += "," + general(values[index], widths[index], decimals[index]);
  return line;
}

void expectSameLine(const std::string &pointId, const std::array<double, 4> &values) {
  const convert::ReportLine line =
      convert::formatReportLine(pointId, values[0], values[1], values[2], values[3]);
  ASSERT_EQ(std::string(line.data(), line.size()), generalReportLine(pointId, values))
      << std::hexfloat << values[0] << " " << values[1] << " " << values[2] << " " << values[3];
}

TEST(ReportLineTiers, ReportLinesAreTheirGeneralFields) {
  std::mt19937_64 random(17);
  for (int count = 0; count < 100000; ++count) {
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
    const double halfway = (static_cast<double>(random() % 100'000'000) + 0.5) / 100000.0;
    const double lengthHalfway = (static_cast<double>(random() % 100'000'000) + 0.5) / 1000.0;
    expectSameLine("H", {halfway, std::nextafter(halfway, 0.0), -lengthHalfway,
                         std::nextafter(lengthHalfway, 1e300)});
  }
  expectSameLine("EDGES", {999.99999, -999.999995, -12345.678, 99999.999});
  expectSameLine("EDGES", {1000.0, -0.000004, -9999.999, 99999.9995});
  expectSameLine("EDGES", {0.000005, -1.0, 100000.0, -0.0005});
  // The largest eight digits at the places and their next doubles up.
  for (const double angle : {999.99999, std::nextafter(999.99999, 1e300)}) {
    for (const double length : {99999.999, std::nextafter(99999.999, 1e300)})
      expectSameLine("LIMITS", {angle, -angle, length, -length});
  }
  const double infinity = std::numeric_limits<double>::infinity();
  expectSameLine("", {0.0, -0.0, infinity, std::nan("")});
  expectSameLine("TOO LONG POINT ID", {99999.999995, -1e12, 1e300, 0.0005});
}

// The line from the digits of whole numbers against the line of their
// quotients, made as the conversion pass makes them.
void expectSameLineOfDigits(const std::string &pointId,
                            const std::array<std::uint32_t, 4> &numbers) {
  const std::array<double, 4> divisors = {100000.0, 100000.0, 1000.0, 1000.0};
  std::array<std::uint64_t, 4> digits;
  std::array<double, 4> quotients;
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    digits[index] = textio::eightDigitOffsets(numbers[index]);
    quotients[index] = static_cast<double>(numbers[index]) / divisors[index];
  }
  const convert::ReportLine ofDigits = convert::formatReportLineOfQuotientDigits(pointId, digits);
  const convert::ReportLine ofQuotients =
      convert::formatReportLine(pointId, quotients[0], quotients[1], quotients[2], quotients[3]);
  ASSERT_EQ(std::string(ofDigits.data(), ofDigits.size()),
            std::string(ofQuotients.data(), ofQuotients.size()))
      << numbers[0] << " " << numbers[1] << " " << numbers[2] << " " << numbers[3];
  ASSERT_EQ(std::string(ofDigits.data(), ofDigits.size()), generalReportLine(pointId, quotients));
}

TEST(ReportLineTiers, ALineOfQuotientDigitsIsTheLineOfTheQuotients) {
  // All zeros, the largest numbers, and each place's first and last digit:
  // the edges of the blanked leading zeros and of the point.
  const std::uint32_t edges[] = {0,        1,        9,       10,       99,       100,
                                 999,      1000,     9999,    10000,    99999,    100000,
                                 999999,   1000000,  9999999, 10000000, 99999999, 12345678,
                                 90000000, 10000001, 500,     50000,    100001,   99999999 / 2};
  for (const std::uint32_t first : edges) {
    for (const std::uint32_t second : edges)
      expectSameLineOfDigits("00001001", {first, second, second, second % 10000});
  }
  // Every target height, a number of at most four digits.
  for (std::uint32_t height = 0; height < 10000; ++height)
    expectSameLineOfDigits("H", {height, height * 10001, height * 9999, height});
  std::mt19937_64 random(23);
  for (int count = 0; count < 200000; ++count) {
    const auto number = [&] { return static_cast<std::uint32_t>(random() % 100'000'000); };
    expectSameLineOfDigits("R", {number(), number(), number(), number()});
  }
}

} // namespace
