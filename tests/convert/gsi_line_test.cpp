// Reading a GSI line into its words: each kind of line, each width, the
// parts of a word (index, unit, sign, data), and each flaw that makes a
// line malformed, with the word it is found in.
#include "convert/gsi_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using convert::GsiLine;
using convert::GsiLineFlaw;
using convert::GsiLineForm;
using convert::readGsiLine;

// A word as "index unit sign data", for comparing.
std::string wordText(const convert::GsiWord &word) {
  return std::to_string(word.index) + " " + word.unit + " " + (word.negative ? '-' : '+') + " " +
         std::string(word.data);
}

std::vector<std::string> wordsOf(const GsiLine &line) {
  std::vector<std::string> words;
  for (std::size_t number = 1; number <= line.wordCount(); ++number)
    words.push_back(wordText(line.word(number)));
  return words;
}

const std::string GSI8_POINT = "110001+00001001";
const std::string GSI8_HZ = "21.324+21732048";
const std::string GSI16_POINT = "*110002+00000000RIDGE042";
const std::string GSI16_HZ = "21.024-0000000004212300";

TEST(GsiLine, ReadsTheWordsOfEachWidth) {
  struct Case {
    std::string description;
    std::string line;
    bool gsi16;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"GSI-8, a blank after each word",
       GSI8_POINT + " " + GSI8_HZ + " ",
       false,
       {"11 1 + 00001001", "21 4 + 21732048"}},
      {"GSI-8 without the last blank",
       GSI8_POINT + " " + GSI8_HZ,
       false,
       {"11 1 + 00001001", "21 4 + 21732048"}},
      {"GSI-8 with blanks after the last word", GSI8_POINT + "     ", false, {"11 1 + 00001001"}},
      {"GSI-8 data ending in blanks, the line cut after them",
       "71....+ABC     ",
       false,
       {"71 . + ABC     "}},
      {"GSI-8, one word of a negative value", "87..10-00001500 ", false, {"87 0 - 00001500"}},
      {"GSI-16",
       GSI16_POINT + " " + GSI16_HZ + " ",
       true,
       {"11 2 + 00000000RIDGE042", "21 4 - 0000000004212300"}},
      {"GSI-16 without the last blank",
       GSI16_POINT + " " + GSI16_HZ,
       true,
       {"11 2 + 00000000RIDGE042", "21 4 - 0000000004212300"}},
      {"GSI-16 data of any bytes", "*51....+000000000017+000 ", true, {"51 . + 000000000017+000"}},
      {"word indices 90 to 99, as any other",
       "900000+00000001 950000-00000002 990000+00000003 ",
       false,
       {"90 0 + 00000001", "95 0 - 00000002", "99 0 + 00000003"}},
      {"a repeat of a word other than the point word",
       GSI8_POINT + " " + GSI8_HZ + " " + GSI8_HZ,
       false,
       {"11 1 + 00001001", "21 4 + 21732048", "21 4 + 21732048"}},
  };
  for (const Case &c : cases) {
    const GsiLine line = readGsiLine(c.line);
    ASSERT_EQ(line.form(), GsiLineForm::Words) << c.description;
    EXPECT_EQ(line.isGsi16(), c.gsi16) << c.description;
    EXPECT_EQ(wordsOf(line), c.words) << c.description;
  }
}

TEST(GsiLine, ReadsAnyNumberOfWords) {
  std::string line;
  for (int word = 0; word < 500; ++word)
    line += "88..10+00001450 ";
  const GsiLine read = readGsiLine(line);
  ASSERT_EQ(read.form(), GsiLineForm::Words);
  EXPECT_EQ(read.wordCount(), 500u);
  EXPECT_EQ(wordText(read.word(500)), "88 0 + 00001450");
}

TEST(GsiLine, TellsTheLinesThatCarryNoWord) {
  EXPECT_EQ(readGsiLine("").form(), GsiLineForm::Blank);
  EXPECT_EQ(readGsiLine("      ").form(), GsiLineForm::Blank);
  // The end-of-file mark is the pass's: it gives only the bytes before
  // one, and one that reaches here is a byte like any other.
  EXPECT_EQ(readGsiLine("\x1a").flaw(), GsiLineFlaw::CutShort);
}

TEST(GsiLine, NamesTheFlawAndTheWordOfAMalformedLine) {
  struct Case {
    std::string description;
    std::string line;
    GsiLineFlaw flaw;
    std::size_t word;
  };
  const Case cases[] = {
      {"a word cut short", GSI8_POINT + " " + GSI8_HZ.substr(0, 14), GsiLineFlaw::CutShort, 2},
      {"a first word cut short", "110001+0000", GsiLineFlaw::CutShort, 1},
      {"a GSI-16 word cut to GSI-8 width", GSI16_POINT + " " + GSI8_HZ, GsiLineFlaw::CutShort, 2},
      {"a letter in the word index", GSI8_POINT + " 2X.324+21732048", GsiLineFlaw::NoWordIndex, 2},
      {"a blank in the word index", " 10001+00001001", GsiLineFlaw::NoWordIndex, 1},
      {"two blanks between words", GSI8_POINT + "  " + GSI8_HZ, GsiLineFlaw::NoWordIndex, 2},
      {"no sign", GSI8_POINT + " 21.324 21732048", GsiLineFlaw::NoSign, 2},
      {"a comma in the sign column", GSI8_POINT + " 21.322,21732048", GsiLineFlaw::NoSign, 2},
      {"a point in the sign column", GSI8_POINT + " 21.322.21732048", GsiLineFlaw::NoSign, 2},
      {"of two flawed words, the first", GSI8_POINT + " 21.324 21732048 22.3", GsiLineFlaw::NoSign,
       2},
      {"a digit where the sign stands", "11000100001001", GsiLineFlaw::CutShort, 1},
      {"a digit where the sign stands, whole length", "1100010000010010", GsiLineFlaw::NoSign, 1},
      {"no blank after a word", GSI8_POINT + "x" + GSI8_HZ, GsiLineFlaw::NoBlankAfter, 1},
      {"a line of text", "Station 12, backsight", GsiLineFlaw::NoWordIndex, 1},
      {"text after a digit pair", "12 is the station", GsiLineFlaw::NoSign, 1},
      {"a GSI-16 mark and no word", "*", GsiLineFlaw::NoWord, 0},
      {"a GSI-16 mark and blanks", "*    ", GsiLineFlaw::NoWord, 0},
      {"longer than 65,536 bytes", std::string(65537, ' '), GsiLineFlaw::TooLong, 0},
      {"a second point word: two lines joined",
       GSI8_POINT + " " + GSI8_HZ + " " + GSI8_POINT + " " + GSI8_HZ, GsiLineFlaw::PointWordTwice,
       3},
      {"a point word after other words, then a second",
       GSI8_HZ + " " + GSI8_POINT + " " + GSI8_HZ + " " + GSI8_POINT, GsiLineFlaw::PointWordTwice,
       4},
      {"a second GSI-16 point word", GSI16_POINT + " " + GSI16_HZ + " 110003+0000000000000003",
       GsiLineFlaw::PointWordTwice, 3},
      {"a second point word after a flawed word", GSI8_POINT + " 21.324 21732048 " + GSI8_POINT,
       GsiLineFlaw::NoSign, 2},
  };
  for (const Case &c : cases) {
    const GsiLine line = readGsiLine(c.line);
    EXPECT_EQ(line.form(), GsiLineForm::Malformed) << c.description;
    EXPECT_EQ(line.flaw(), c.flaw) << c.description;
    EXPECT_EQ(line.flawedWord(), c.word) << c.description;
  }
  // The longest line that is held is read: exactly 65,536 bytes.
  EXPECT_EQ(readGsiLine(std::string(65536, ' ')).form(), GsiLineForm::Blank);
  std::string longest;
  for (int word = 0; word < 4096; ++word)
    longest += "88..10+00001450 ";
  ASSERT_EQ(longest.size(), 65536u);
  EXPECT_EQ(readGsiLine(longest).wordCount(), 4096u);
}

} // namespace
