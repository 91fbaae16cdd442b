// The number-field rule: which field shapes pass 1 lets through to the read,
// the word test against the byte-by-byte rule, and what a run makes of a
// line whose field breaks it.
#include "convert/number_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/program_run.h"

namespace {

using testing_support::gsiBlock;

struct FieldCase {
  std::string field;
  bool accepted;
};

// Each shape at the first and the last column of a field of eight and of
// four columns.
const FieldCase FIELD_CASES[] = {
    {"12345678", true},
    {"00000000", true},
    {"99999999", true},
    {"  123456", true},
    {"       7", true},
    {"        ", true},
    {"1234", true},
    {" 123", true},
    {"    ", true},
    {"0", true},
    {"", true},
    {"2*123456", false},
    {"1234.567", false},
    {"12345E+2", false},
    {"00001D03", false},
    {"-1234567", false},
    {"+1234567", false},
    {"1234567-", false},
    {"12 45678", false},
    {"1234567 ", false},
    {"1,345678", false},
    {"1/345678", false},
    {"1\t345678", false},
    {"2*  ", false},
    {"/   ", false},
    {"20  ", false},
    {"2   ", false},
    {"200 ", false},
    {"12/4", false},
    {"A234", false},
    {"123A", false},
    {"\xb9"
     "234",
     false},
    {std::string("1234567\0", 8), false},
    {"123456789", true},
    {"1234.5678", false},
};

TEST(NumberField, AcceptsDigitsAfterLeadingBlanksAndBlanksOnly) {
  for (const FieldCase &item : FIELD_CASES) {
    EXPECT_EQ(convert::isNumberFieldGeneral(item.field), item.accepted) << "'" << item.field << "'";
    EXPECT_EQ(convert::areNumberFields(item.field), item.accepted) << "'" << item.field << "'";
  }
}

// Fields together: one that breaks the rule, wherever it stands, is found.
TEST(NumberField, FieldsTogetherAreAcceptedOnlyWhenEachIs) {
  const std::string good = "12345678", blank = "        ", leading = "  345678", bad = "1234.567";
  const std::string height = "1300", shortHeight = "13  ";
  EXPECT_TRUE(convert::areNumberFields(good, good, good, height));
  EXPECT_TRUE(convert::areNumberFields(leading, blank, good, height));
  EXPECT_FALSE(convert::areNumberFields(bad, good, good, height));
  EXPECT_FALSE(convert::areNumberFields(good, good, bad, height));
  EXPECT_FALSE(convert::areNumberFields(good, good, good, shortHeight));
  EXPECT_FALSE(convert::areNumberFields(good, leading, good, shortHeight));
}

// The word test against the rule for every field of eight bytes made of
// two bytes from a set around the digits' edges, at every pair of places,
// the other places digits or blanks.
TEST(NumberField, TheWordTestAgreesWithTheRuleByteForByte) {
  const std::string edges = std::string("/09: \t*+-.,AE\x80\xff") + '\0';
  for (const char filler : {'5', ' '}) {
    for (std::size_t first = 0; first < 8; ++first) {
      for (std::size_t second = first; second < 8; ++second) {
        for (const char a : edges) {
          for (const char b : edges) {
            std::string field(8, filler);
            field[first] = a;
            field[second] = b;
            ASSERT_EQ(convert::areNumberFields(field), convert::isNumberFieldGeneral(field))
                << "'" << field << "'";
          }
        }
      }
    }
  }
}

const std::string GOOD = gsiBlock("00000001", "00100000", "10000000", "00001000", "1000");
const std::string GOOD_LINE = "    00000001,     1.00000,   100.00000,    1.000,    1.000\r\n";

struct RunCase {
  std::string description;
  std::string line; // the third GSI line, after two good ones
  std::string firstReportLine;
  std::string message;
};

// A line whose field is not a number stops the run at its record, after the
// lines before it are in the report, and the message says which line.
TEST(NumberField, ALineWithAFieldThatIsNoNumberStopsTheRunAtItsLine) {
  const RunCase cases[] = {
      {"repeat count", gsiBlock("00000003", "2*123456", "10000000", "00001000", "1000"),
       "run-time error F6103: READ(scratch)",
       "a number field is not a number (GSI line 3) - often a file in another GSI layout"},
      {"slash in the height", gsiBlock("00000003", "00100000", "10000000", "00001000", "/   "),
       "run-time error F6103: READ(scratch)",
       "a number field is not a number (GSI line 3) - often a file in another GSI layout"},
      {"a line cut inside the height", GOOD.substr(0, 93), "run-time error F6103: READ(scratch)",
       "a number field is not a number (GSI line 3) - often a file in another GSI layout"},
      {"GSI-16 layout", "*110001+0000000000000001 21.324+0000000012345678 22.324+00000000",
       "run-time error F6103: READ(scratch)",
       "a number field is not a number (GSI line 3) - often a file in another GSI layout"},
      {"blank field", gsiBlock("00000003", "        ", "10000000", "00001000", "1000"),
       "run-time error F6504: READ(scratch)",
       "a number field of a GSI line was empty (GSI line 3) - a line shorter than 92 columns?"},
  };
  for (const RunCase &item : cases) {
    testing_support::FakePlatform platform;
    // A good line follows, so that a stop that came late would show.
    platform.addFile("in.gsi", GOOD + "\r\n" + GOOD + "\r\n" + item.line + "\r\n" + GOOD + "\r\n");
    platform.setStandardInput({"in.gsi\nout.csv\n"});
    const testing_support::ProgramRun run = testing_support::runProgram(platform);
    EXPECT_EQ(run.exitStatus, 1) << item.description;
    EXPECT_EQ(run.standardError, "\r\n" + item.firstReportLine + "\r\n- " + item.message + "\r\n")
        << item.description;
    EXPECT_EQ(platform.contents("out.csv"), GOOD_LINE + GOOD_LINE) << item.description;
  }
}

TEST(NumberField, LeadingBlanksAreReadAsTheNumberTheyPrecede) {
  testing_support::FakePlatform platform;
  platform.addFile("in.gsi",
                   gsiBlock("00000001", "  123456", "     100", "       1", "  12") + "\r\n");
  platform.setStandardInput({"in.gsi\nout.csv\n"});
  const testing_support::ProgramRun run = testing_support::runProgram(platform);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(platform.contents("out.csv"),
            "    00000001,     1.23456,      .00100,     .001,     .012\r\n");
}

} // namespace
