// The record of "scratch" written from GSI lines: each field of the report
// as the report shows it, without its padding (every unit digit of an
// angle and a length, signs, leading blanks, sixteen digits, rounding and
// asterisks), an absent value an empty field, an id's apostrophes doubled;
// and no record for a value that is not a number.
#include "convert/scratch_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The record of one GSI line, or "<none>" when it has none.
std::string recordOf(const std::string &line) {
  convert::GsiLine gsiLine;
  const convert::LineMeaning observation = convert::readLineMeaning(line, gsiLine);
  EXPECT_EQ(observation.kind, convert::LineKind::Observation) << line;
  EXPECT_EQ(observation.flaw, convert::ObservationFlaw::None) << line;
  convert::ScratchRecordBytes bytes;
  const std::size_t length =
      convert::writeScratchRecord(convert::OBSERVATION_REPORT, observation, gsiLine, bytes.data());
  return length == 0 ? "<none>" : std::string(bytes.data(), length);
}

std::string word8(const std::string &index, char unit, char sign, const std::string &data) {
  return index + "..." + unit + sign + data + " ";
}

TEST(ScratchRecord, HoldsEachFieldAsTheReportShowsItForEveryUnit) {
  struct Case {
    char unit;
    std::string angle;
    std::string length;
  };
  // 12345675 in each unit: the angle with 5 decimals, the length with 3.
  const Case cases[] = {
      {'0', "123.45675", "12345.675"}, {'1', "123.45675", "12345.675"},
      {'2', "123.45675", "12345.675"}, {'3', "123.45675", "12345.675"},
      {'4', "123.45675", "12345.675"}, {'5', "1234.56750", "12345.675"},
      {'6', "123.45675", "1234.568"},  {'7', "123.45675", "1234.568"},
      {'8', "123.45675", "123.457"},   {'9', "123.45675", "12345.675"},
      {'.', "123.45675", "12345.675"},
  };
  for (const Case &c : cases) {
    const std::string line = word8("11", '.', '+', "00001001") +
                             word8("21", c.unit, '+', "12345675") +
                             word8("31", c.unit, '+', "12345675");
    EXPECT_EQ(recordOf(line), "'00001001'," + c.angle + ",," + c.length + ",") << c.unit;
  }
}

TEST(ScratchRecord, HoldsRoundedTextsAbsentValuesAndDoubledApostrophes) {
  struct Case {
    std::string line;
    std::string record;
  };
  const Case cases[] = {
      {word8("11", '.', '+', "    A'B'") + word8("22", '2', '-', "00000000") +
           word8("87", '8', '-', "00000049"),
       "'    A''B''',,.00000,,.000"},
      {word8("11", '.', '+', "P1      ") + word8("31", '6', '-', "00000005") +
           word8("87", '8', '+', "99999995"),
       "'P1      ',,,-.001,1000.000"},
      {word8("11", '.', '+', "00000002") + word8("21", '2', '+', "  123456") +
           word8("31", '0', '+', "       1") + word8("87", '0', '+', "99999999"),
       "'00000002',1.23456,,.001,99999.999"},
      {"*110001+000000000RIDGE42 21.324+0000000004212300 22.324+9999999999999999 "
       "31..06-0000099999999995 87..18+0000000000000150 ",
       "'0RIDGE42',42.12300,************,*********,.002"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(recordOf(c.line), c.record) << c.line;
}

TEST(ScratchRecord, GivesNoRecordForAValueThatIsNotANumber) {
  for (const std::string data : {"0012 345", "0000000x", "        ", "0000+001"}) {
    const std::string line = word8("11", '.', '+', "00000001") + word8("21", '2', '+', "12345678") +
                             word8("31", '0', '+', data);
    EXPECT_EQ(recordOf(line), "<none>") << data;
  }
}

} // namespace
