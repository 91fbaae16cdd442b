// The report line of a record of "scratch": literal lines, one per case,
// each field right-justified at its width with the commas in their places,
// blank fields for empty ones, ids of every length and apostrophes; and a
// table of the records that are not records of the layout, each refused.
#include "convert/report_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::size_t LINE_LENGTH = convert::OBSERVATION_REPORT.lineLength();

bool lineOfRecord(const std::string &record, std::string &line) {
  line.assign(LINE_LENGTH, '?');
  return convert::writeReportLineOfRecord(convert::OBSERVATION_REPORT, record, line.data());
}

TEST(ReportLine, RightJustifiesEachFieldOfTheRecord) {
  struct Case {
    std::string record;
    std::string line;
  };
  const Case cases[] = {
      {"'00001001',123.45678,90.12345,12.345,1.500",
       "    00001001,   123.45678,    90.12345,   12.345,    1.500"},
      {"'00001002',360.00000,100.00000,99999.999,.001",
       "    00001002,   360.00000,   100.00000,99999.999,     .001"},
      {"'HCCULUS01',-.00001,.00000,-1.235,-12.500",
       "   HCCULUS01,     -.00001,      .00000,   -1.235,  -12.500"},
      {"'ABCDEFGHIJKL',,,,", "ABCDEFGHIJKL,            ,            ,         ,         "},
      {"'',1.00000,,*********,", "            ,     1.00000,            ,*********,         "},
      {"'P''1',************,,,", "         P'1,************,            ,         ,         "},
      {"'''''''''''''''''''''''''',,,,",
       "'''''''''''',            ,            ,         ,         "},
      {"'a,b',,,-9999.999,", "         a,b,            ,            ,-9999.999,         "},
  };
  for (const Case &c : cases) {
    std::string line;
    ASSERT_TRUE(lineOfRecord(c.record, line)) << c.record;
    EXPECT_EQ(line, c.line) << c.record;
  }
}

TEST(ReportLine, RefusesWhatIsNotARecordOfTheLayout) {
  const std::string refused[] = {
      "",
      "'P1'",
      "'P1',1.0,2.0,3.0",
      "'P1',1.0,2.0,3.0,4.0,5.0",
      "'P1',1.0,2.0,3.0,4.0,",
      "'P1',1.0,2.0,3.0,4.0 ",
      "P1,1.0,2.0,3.0,4.0",
      "'P1,1.0,2.0,3.0,4.0",
      "'P1' ,1.0,2.0,3.0,4.0",
      "'P1'',1.0,2.0,3.0,4.0",
      "'P1',+1.0,2.0,3.0,4.0",
      "'P1',1.0e3,2.0,3.0,4.0",
      "'P1', 1.0,2.0,3.0,4.0",
      "'P1',1.0,2.0,3.0,4.0\r",
      "'P1',1234567890123,,,",
      "'P1',,,1234567890,",
      "'P1',,,,1234567890",
      "'ABCDEFGHIJKLM',,,,",
      "''''''''''''''''''''''''''',,,,",
      "110001+00000001 21.322+12345678 ",
  };
  for (const std::string &record : refused) {
    std::string line;
    EXPECT_FALSE(lineOfRecord(record, line)) << record;
  }
}

} // namespace
