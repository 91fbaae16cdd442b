// Lines of the layout the program has always read, GSI-8 with the point,
// both angles and the slope distance as words 1 to 4 and the target height
// as word 6, in millimetres and an angle unit of 5 places, signs '+', the
// height under 10 m, give the very report lines that the conversion
// through doubles gave: four blanks and the id, then each number divided by
// 10^5 or 10^3 in doubles and shown by the double's fixed field, the
// height from its last four digits. The edges of every field and random
// lines, through the whole program.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/fixed_field_reference.h"
#include "support/program_run.h"

namespace {

struct FirstLayoutLine {
  std::string id;
  std::string hz, v, distance, height; // eight digits each
  char angleUnit;
  char lengthUnit;
};

std::string gsiLineOf(const FirstLayoutLine &line) {
  return "110001+" + line.id + " 21.32" + line.angleUnit + "+" + line.hz + " 22.32" +
         line.angleUnit + "+" + line.v + " 31..0" + line.lengthUnit + "+" + line.distance +
         " 51..1.+0000+000 87..1" + line.lengthUnit + "+" + line.height + " 88..10+00001450 ";
}

// The report line as the conversion through doubles made it.
std::string lineThroughDoubles(const FirstLayoutLine &line) {
  const auto field = [](const std::string &digits, double divisor, int width, int decimals) {
    return testing_support::fixedFieldOfDouble(std::stod(digits) / divisor, width, decimals);
  };
  return "    " + line.id + "," + field(line.hz, 100000.0, 12, 5) + "," +
         field(line.v, 100000.0, 12, 5) + "," + field(line.distance, 1000.0, 9, 3) + "," +
         field(line.height.substr(4), 1000.0, 9, 3);
}

std::string eightDigits(std::uint32_t number) {
  std::string digits = std::to_string(number);
  return std::string(8 - digits.size(), '0') + digits;
}

TEST(FirstLayout, GivesTheLinesOfTheConversionThroughDoubles) {
  std::vector<FirstLayoutLine> lines;
  const std::uint32_t edges[] = {0,       1,        9,        10,       99,      999,
                                 1000,    9999,     10000,    99999,    100000,  999999,
                                 9999999, 10000000, 36000000, 99999998, 99999999};
  for (const std::uint32_t edge : edges) {
    const std::string digits = eightDigits(edge);
    lines.push_back({"00001001", digits, digits, digits, eightDigits(edge % 10000), '2', '0'});
  }
  std::mt19937 random(1101);
  std::uniform_int_distribution<std::uint32_t> number(0, 99999999);
  std::uniform_int_distribution<std::uint32_t> height(0, 9999);
  const std::string idBytes = "0123456789ABCXYZ -'.#";
  std::uniform_int_distribution<std::size_t> idByte(0, idBytes.size() - 1);
  const std::string angleUnits = "2346.";
  const std::string lengthUnits = "0.";
  for (int count = 0; count < 3000; ++count) {
    FirstLayoutLine line;
    for (int at = 0; at < 8; ++at)
      line.id += idBytes[idByte(random)];
    line.hz = eightDigits(number(random));
    line.v = eightDigits(number(random));
    line.distance = eightDigits(number(random));
    line.height = eightDigits(height(random));
    line.angleUnit = angleUnits[static_cast<std::size_t>(count) % angleUnits.size()];
    line.lengthUnit = lengthUnits[static_cast<std::size_t>(count) % lengthUnits.size()];
    lines.push_back(line);
  }

  std::string gsi;
  std::string expected;
  for (const FirstLayoutLine &line : lines) {
    gsi += gsiLineOf(line) + "\r\n";
    expected += lineThroughDoubles(line) + "\r\n";
  }
  testing_support::FakePlatform platform;
  platform.setArguments({"in.gsi", "out.csv"});
  platform.addFile("in.gsi", gsi);
  const testing_support::ProgramRun run = testing_support::runProgram(platform);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  const std::string report = platform.contents("out.csv");
  ASSERT_EQ(report.size(), expected.size());
  for (std::size_t at = 0; at < report.size(); at += 60)
    ASSERT_EQ(report.substr(at, 60), expected.substr(at, 60)) << "line " << at / 60 + 1;
}

} // namespace
