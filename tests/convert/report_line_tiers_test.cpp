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

} // namespace
