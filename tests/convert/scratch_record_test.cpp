// The record of "scratch": an observation written and read back, value by
// value (signs, leading zeros and blanks, places, absent values, doubled
// apostrophes), and every record that is not one refused rather than read.
#include "convert/scratch_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::MeasuredWord;
using convert::Observation;
using convert::ScratchFields;

Observation observation(std::string_view id) {
  Observation made;
  made.kind = convert::LineKind::Observation;
  made.pointId = id;
  return made;
}

std::string recordOf(const Observation &made) {
  convert::ScratchRecordBytes bytes;
  return {bytes.data(), convert::writeScratchRecord(made, bytes.data())};
}

TEST(ScratchRecord, WritesTheExactDecimalOfEachValue) {
  struct Case {
    MeasuredWord word;
    std::string text;
  };
  const Case cases[] = {
      {{false, "12345678", 5}, "123.45678"},
      {{false, "09012345", 5}, "90.12345"},
      {{false, "00001500", 3}, "1.500"},
      {{false, "00000000", 3}, ".000"},
      {{true, "00001500", 3}, "-1.500"},
      {{false, "  123456", 5}, "1.23456"},
      {{false, "       1", 5}, ".00001"},
      {{false, "0000000004212300", 5}, "42.12300"},
      {{false, "0000000000073493", 4}, "7.3493"},
      {{false, "9999999999999999", 3}, "9999999999999.999"},
  };
  for (const Case &c : cases) {
    Observation made = observation("P1");
    made.values[convert::V] = c.word;
    EXPECT_EQ(recordOf(made), "'P1',," + c.text + ",,") << c.word.data;
  }
  // A value whose data are not digits after leading blanks gives no record.
  for (const std::string_view data : {"0012 345", "0000000x", "        ", "0000+001"}) {
    Observation made = observation("P1");
    made.values[convert::HZ] = MeasuredWord{false, data, 5};
    convert::ScratchRecordBytes bytes;
    EXPECT_EQ(convert::writeScratchRecord(made, bytes.data()), 0u) << data;
  }
}

TEST(ScratchRecord, ReadsBackWhatItWrites) {
  Observation made = observation("A'B''");
  made.values[convert::HZ] = MeasuredWord{true, "00012345", 5};
  made.values[convert::TARGET_HEIGHT] = MeasuredWord{false, "00012500", 3};
  const std::string record = recordOf(made);
  EXPECT_EQ(record, "'A''B''''',-.12345,,,12.500");
  ScratchFields fields;
  ASSERT_TRUE(convert::readScratchRecord(record, fields));
  EXPECT_EQ(fields.pointId, "A'B''");
  EXPECT_EQ(fields.values, (std::array<std::string_view, convert::MEASURED_VALUE_COUNT>{
                               "-.12345", "", "", "12.500"}));
  // The longest id, all apostrophes, fits.
  const std::string apostrophes(convert::LONGEST_POINT_ID, '\'');
  ASSERT_TRUE(convert::readScratchRecord(recordOf(observation(apostrophes)), fields));
  EXPECT_EQ(fields.pointId, apostrophes);
}

TEST(ScratchRecord, RefusesWhatIsNotARecordOfAnObservation) {
  const std::string refused[] = {
      "",
      "'P1'",
      "'P1',1.0,2.0,3.0",
      "'P1',1.0,2.0,3.0,4.0,5.0",
      "'P1',1.0,2.0,3.0,4.0 ",
      "P1,1.0,2.0,3.0,4.0",
      "'P1,1.0,2.0,3.0,4.0",
      "'P1' ,1.0,2.0,3.0,4.0",
      "'P1',1,2.0,3.0,4.0",
      "'P1',1.,2.0,3.0,4.0",
      "'P1',1.0.0,2.0,3.0,4.0",
      "'P1',+1.0,2.0,3.0,4.0",
      "'P1',--1.0,2.0,3.0,4.0",
      "'P1',1.0e3,2.0,3.0,4.0",
      "'ABCDEFGHIJKLM',1.0,2.0,3.0,4.0",
  };
  for (const std::string &record : refused) {
    ScratchFields fields;
    EXPECT_FALSE(convert::readScratchRecord(record, fields)) << record;
  }
}

} // namespace
