// The report line from its fields: literal lines, one per case, for the
// usual observation, each field at its width and places, blank fields for
// absent values with the commas in their places, and ids of every length.
#include "convert/report_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::ScratchFields;

// The fields of a record of "scratch", read as pass 2 reads them.
std::string lineOfRecord(const std::string &record) {
  ScratchFields fields;
  EXPECT_TRUE(convert::readScratchRecord(record, fields)) << record;
  const convert::ReportLine line = convert::formatReportLine(fields);
  return {line.begin(), line.end()};
}

TEST(ReportLine, WritesEachFieldAtItsPlaceFromTheRecord) {
  struct Case {
    std::string record;
    std::string line;
  };
  const Case cases[] = {
      {"'00001001',123.45678,90.12345,12.345,1.500",
       "    00001001,   123.45678,    90.12345,   12.345,    1.500"},
      {"'00001002',360.00000,100.00000,99999.999,.001",
       "    00001002,   360.00000,   100.00000,99999.999,     .001"},
      {"'RIDGE042',42.12300,89.35240,15.732,1.300",
       "    RIDGE042,    42.12300,    89.35240,   15.732,    1.300"},
      {"'000P0003',4439.4205,1486.3404,7.3493,.0000",
       "    000P0003,  4439.42050,  1486.34040,    7.349,     .000"},
      {"'HCCULUS01',-.00001,-.00000,-1.2345,-12.5",
       "   HCCULUS01,     -.00001,      .00000,   -1.235,  -12.500"},
      {"'ABCDEFGHIJKL',,,,", "ABCDEFGHIJKL,            ,            ,         ,         "},
      {"'',1.0,,100000.000,", "            ,     1.00000,            ,*********,         "},
      {"'P''1',99999999999.99999,,,", "         P'1,************,            ,         ,         "},
  };
  for (const Case &c : cases) {
    const std::string line = lineOfRecord(c.record);
    EXPECT_EQ(line, c.line) << c.record;
    for (const std::size_t column : {13u, 26u, 39u, 49u})
      EXPECT_EQ(line[column - 1], ',') << "column " << column << " of " << c.record;
  }
}

TEST(TextField, RightJustifiesOrCutsAndCopiesBytesUnchanged) {
  using namespace std::string_literals;
  struct Case {
    std::string value;
    std::size_t width;
    std::string expected;
  };
  const Case cases[] = {
      {"00001001", 12, "    00001001"},
      {"AB-+ \t\x01\x7f", 12, "    AB-+ \t\x01\x7f"},
      {"\0\r\n\x1a"s, 6, "  \0\r\n\x1a"s},
      {"ABCDEFGH", 8, "ABCDEFGH"},
      {"ABCDEFGH", 5, "ABCDE"},
      {"", 3, "   "},
  };
  for (const Case &c : cases)
    EXPECT_EQ(convert::formatTextField(c.value, c.width), c.expected) << '[' << c.value << ']';
}

} // namespace
