// What a line of words means: its kind by the word indices it holds, and
// for an observation its id and where its words stand, each judged, the
// first of a repeated word counting, and the places after the point by the
// unit.
#include "convert/line_meaning.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::LineKind;
using convert::LineMeaning;
using convert::ObservationFlaw;

// A word of index, unit, sign and data, and its blank: eight data
// characters for GSI-8, sixteen for GSI-16.
std::string wordOf(const std::string &index, char unit, char sign, const std::string &data,
                   std::size_t width) {
  EXPECT_EQ(data.size(), width) << data;
  return index + "..." + unit + sign + data + " ";
}
std::string word8(const std::string &index, char unit, char sign, const std::string &data) {
  return wordOf(index, unit, sign, data, 8);
}
std::string word16(const std::string &index, char unit, char sign, const std::string &data) {
  return wordOf(index, unit, sign, data, 16);
}

// An observation's views point into its line, which the test keeps; its
// values are judged, as the record's writing judges them.
LineMeaning observationOf(const std::string &line) {
  static std::string kept;
  kept = line;
  convert::GsiLine gsiLine;
  LineMeaning observation = convert::readLineMeaning(kept, gsiLine);
  EXPECT_EQ(gsiLine.form(), convert::GsiLineForm::Words) << line;
  if (observation.kind == LineKind::Observation && observation.flaw == ObservationFlaw::None)
    convert::judgeValues(convert::OBSERVATION_REPORT, observation, gsiLine);
  return observation;
}

const std::string POINT = word8("11", '.', '+', "00001001");
const std::string HZ = word8("21", '2', '+', "21732048");
const std::string V = word8("22", '2', '+', "09132707");
const std::string DISTANCE = word8("31", '0', '+', "00106000");
const std::string HEIGHT = word8("87", '0', '+', "00001300");

TEST(LineMeaning, TellsTheKindOfALineByItsWords) {
  struct Case {
    std::string description;
    std::string line;
    LineKind kind;
  };
  const Case cases[] = {
      {"the usual block", POINT + HZ + V + DISTANCE + HEIGHT, LineKind::Observation},
      {"angles only", POINT + HZ + V, LineKind::Observation},
      {"a distance only", POINT + DISTANCE, LineKind::Observation},
      {"an observation that also holds coordinates", POINT + HZ + word8("81", '0', '+', "00515836"),
       LineKind::Observation},
      {"a point and a target height only", POINT + HEIGHT, LineKind::Other},
      {"a station line",
       POINT + word8("25", '2', '+', "00000000") + word8("84", '0', '+', "00001000") +
           word8("88", '0', '+', "00001450"),
       LineKind::Station},
      {"a station line without a point word", word8("84", '0', '+', "00001000"), LineKind::Station},
      {"a coordinate line", POINT + word8("81", '0', '-', "00068507"), LineKind::Coordinate},
      {"a levelling line of a point and its height", POINT + word8("83", '8', '+', "00000000"),
       LineKind::Coordinate},
      {"station before coordinate",
       POINT + word8("81", '0', '+', "00000001") + word8("85", '0', '+', "00000001"),
       LineKind::Station},
      {"a code block", word8("41", '.', '+', "?......2"), LineKind::Code},
      {"a code block with a distance word", word8("49", '.', '+', "00000001") + DISTANCE,
       LineKind::Code},
      {"a remark", word8("71", '.', '+', "REMARK 1"), LineKind::Other},
      {"a levelling reading",
       POINT + word8("32", '8', '+', "02275233") + word8("33", '8', '+', "00126139"),
       LineKind::Other},
      {"angles without a point word first", HZ + POINT + V, LineKind::Other},
  };
  for (const Case &c : cases)
    EXPECT_EQ(observationOf(c.line).kind, c.kind) << c.description;
}

TEST(LineMeaning, TakesEachValueWhereItStandsAndTheFirstOfARepeatedWord) {
  const LineMeaning observation =
      observationOf(POINT + HEIGHT + DISTANCE + word8("21", '2', '-', "    1234") +
                    word8("31", '0', '+', "00000001"));
  ASSERT_EQ(observation.flaw, ObservationFlaw::None);
  EXPECT_EQ(observation.pointId, "00001001");
  EXPECT_EQ(observation.places[11], 1u);
  EXPECT_EQ(observation.places[87], 2u);
  EXPECT_EQ(observation.places[31], 3u);
  EXPECT_EQ(observation.places[21], 4u);
  EXPECT_EQ(observation.places[22], 0u);
}

TEST(LineMeaning, GivesEachUnitItsPlaces) {
  const std::pair<char, int> angles[] = {{'2', 5}, {'3', 5}, {'4', 5}, {'5', 4},
                                         {'1', 5}, {'.', 5}, {'x', 5}};
  for (const auto &[unit, decimals] : angles)
    EXPECT_EQ(convert::angleDecimals(unit), decimals) << unit;
  const std::pair<char, int> lengths[] = {{'0', 3}, {'1', 3}, {'.', 3}, {'6', 4},
                                          {'7', 4}, {'8', 5}, {'9', 3}, {'x', 3}};
  for (const auto &[unit, decimals] : lengths)
    EXPECT_EQ(convert::lengthDecimals(unit), decimals) << unit;
  EXPECT_EQ(convert::unitDecimals(convert::FieldRole::Angle, '5'), 4u);
  EXPECT_EQ(convert::unitDecimals(convert::FieldRole::Angle, '8'), 5u);
  EXPECT_EQ(convert::unitDecimals(convert::FieldRole::Length, '8'), 5u);
  EXPECT_EQ(convert::unitDecimals(convert::FieldRole::Length, '5'), 3u);
}

TEST(LineMeaning, ShowsAGsi16IdWithoutThePaddingBeyondEight) {
  struct Case {
    std::string data;
    std::string id;
    ObservationFlaw flaw;
  };
  const Case cases[] = {
      {"00000000RIDGE042", "RIDGE042", ObservationFlaw::None},
      {"0000000000001001", "00001001", ObservationFlaw::None},
      {"        00001001", "00001001", ObservationFlaw::None},
      {"0 0 0 0 000P0001", "000P0001", ObservationFlaw::None},
      {"0000000HCCULUS01", "HCCULUS01", ObservationFlaw::None},
      {"0000ABCDEFGHIJKL", "ABCDEFGHIJKL", ObservationFlaw::None},
      {"000ABCDEFGHIJKLM", "ABCDEFGHIJKLM", ObservationFlaw::PointIdTooLong},
      {"A000000000000001", "A000000000000001", ObservationFlaw::PointIdTooLong},
  };
  for (const Case &c : cases) {
    const LineMeaning observation = observationOf("*" + word16("11", '.', '+', c.data) +
                                                  word16("21", '2', '+', "0000000012345678"));
    EXPECT_EQ(observation.pointId, c.id) << c.data;
    EXPECT_EQ(observation.flaw, c.flaw) << c.data;
  }
}

TEST(LineMeaning, JudgesTheIdFirstThenTheNumberWordsInTheirOrder) {
  struct Case {
    std::string description;
    std::string line;
    ObservationFlaw flaw;
    std::size_t word;
    int index;
  };
  const Case cases[] = {
      {"a letter in the data", POINT + HZ + word8("22", '2', '+', "0913270X"),
       ObservationFlaw::NotANumber, 3, 22},
      {"a blank among the digits", POINT + word8("31", '0', '+', "001 6000"),
       ObservationFlaw::NotANumber, 2, 31},
      {"data of blanks only", POINT + HZ + word8("87", '0', '+', "        "),
       ObservationFlaw::NoDigits, 3, 87},
      {"a flawed word before a good one, whose flawed repeat is not read",
       POINT + word8("31", '0', '+', "0000000x") + HZ + word8("21", '2', '+', "0000000y"),
       ObservationFlaw::NotANumber, 2, 31},
      // Of two flawed words, the first in the line, whatever the order of
      // the report's fields.
      {"two flawed words, the later field first",
       POINT + word8("22", '2', '+', "0000000x") + word8("21", '2', '+', "0000000y"),
       ObservationFlaw::NotANumber, 2, 22},
      {"two flawed words, the earlier field first",
       POINT + word8("21", '2', '+', "0000000y") + word8("87", '0', '+', "        "),
       ObservationFlaw::NotANumber, 2, 21},
      {"two flawed words, blanks first",
       POINT + HZ + word8("87", '0', '+', "        ") + word8("31", '0', '+', "0000000x"),
       ObservationFlaw::NoDigits, 3, 87},
      {"a repeated word is not read", POINT + HZ + word8("21", '2', '+', "not read"),
       ObservationFlaw::None, 0, 0},
      {"words of other indices are not judged", POINT + HZ + word8("51", '.', '+', "0017+000"),
       ObservationFlaw::None, 0, 0},
  };
  for (const Case &c : cases) {
    const LineMeaning observation = observationOf(c.line);
    EXPECT_EQ(observation.flaw, c.flaw) << c.description;
    EXPECT_EQ(observation.flawedWord, c.word) << c.description;
    EXPECT_EQ(observation.flawedWordIndex, c.index) << c.description;
  }
  // An id too long is found before a number that is not one.
  const LineMeaning both = observationOf("*" + word16("11", '.', '+', "ABCDEFGHIJKLMNOP") +
                                         word16("21", '2', '+', "not a number, 16"));
  EXPECT_EQ(both.flaw, ObservationFlaw::PointIdTooLong);
  // A line of another kind is judged by its shape only.
  EXPECT_EQ(observationOf(word8("84", '0', '+', "no digit")).flaw, ObservationFlaw::None);
}

} // namespace
