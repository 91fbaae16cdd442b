// A line that is not a row of words, judged by its tokens: which are left
// out as station, coordinate or code lines, which stop the run, and the
// tokens a station line of that kind gives.
#include "convert/unusual_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using convert::LineKind;

TEST(UnusualLine, OnlyLinesOfWordTokensWithAStationCoordinateOrCodeWordAreLeftOut) {
  struct Case {
    std::string_view bytes;
    std::optional<LineKind> expected;
  };
  const Case cases[] = {
      // Station lines as instruments write them: two information characters
      // and two blanks after, in GSI-16 and GSI-8.
      {"*110009+00000000000STN04 84..10+0000000000100000 85..10+0000000000200000 "
       "86..+0000000000118004  87..10+0000000000001500 88..10+0000000000001450 ",
       LineKind::Station},
      {"110009+000STN04 84..10+00100000  85..10+00200000 86..+00118004", LineKind::Station},
      {"84+1 85+2 86+3", LineKind::Station},
      // Coordinates and a code block.
      {"110012+00000P12  81..10+00001000 82..10+00002000", LineKind::Coordinate},
      {"*81+5 82.+6", LineKind::Coordinate},
      {"410001+0000BP04  42....+00001538", LineKind::Code},
      {"41+1 71....+x", LineKind::Code},
      // A station word wins over a coordinate word, as for rows of words.
      {"81+1 84+2", LineKind::Station},
      // A measurement, or two points: an observation might be lost.
      {"110001+00000001 21.324+12345678  84..10+00100000", std::nullopt},
      {"84+1 22+2", std::nullopt},
      {"84+1 31+2", std::nullopt},
      {"84+1 32+2", std::nullopt},
      {"84+1 33+2", std::nullopt},
      {"410001+1 33+2", std::nullopt},
      {"110001+A 110002+B 84..10+1", std::nullopt},
      // Neither a station, a coordinate nor a first code word.
      {"110001+A  87..10+1", std::nullopt},
      {"71....+1 41+2", std::nullopt},
      {"40+1 84x", std::nullopt},
      // A token without a word's form: text, five information characters,
      // no sign, no data, one digit of index.
      {"84..10+1 station four", std::nullopt},
      {"84.....+1", std::nullopt},
      {"84..10x1", std::nullopt},
      {"84..10+", std::nullopt},
      {"8+1 84+1", std::nullopt},
      {"x4+1", std::nullopt},
      // Nothing at all.
      {"", std::nullopt},
      {"*", std::nullopt},
      {"*   ", std::nullopt},
  };
  for (const Case &example : cases)
    EXPECT_EQ(convert::kindOfUnusualLine(example.bytes), example.expected) << example.bytes;
}

TEST(UnusualLine, TokensGiveTheirIndexInformationSignAndData) {
  std::vector<convert::WordToken> tokens;
  ASSERT_TRUE(convert::splitWordTokens(
      "*110009+00000000000STN04   86..+0000000000118004 84..10-0000000000100000", tokens));
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].index, 11);
  EXPECT_EQ(tokens[0].information, "0009");
  EXPECT_FALSE(tokens[0].negative);
  EXPECT_EQ(tokens[0].data, "00000000000STN04");
  EXPECT_TRUE(tokens[0].hasFullForm());
  EXPECT_EQ(tokens[1].index, 86);
  EXPECT_EQ(tokens[1].information, "..");
  EXPECT_EQ(tokens[1].data, "0000000000118004");
  EXPECT_FALSE(tokens[1].hasFullForm());
  EXPECT_EQ(tokens[2].index, 84);
  EXPECT_EQ(tokens[2].unit(), '0');
  EXPECT_TRUE(tokens[2].negative);
  EXPECT_TRUE(tokens[2].hasFullForm());

  // The first token without a word's form ends the split.
  EXPECT_FALSE(convert::splitWordTokens("84+1 text 85+2", tokens));
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].data, "1");
}

} // namespace
