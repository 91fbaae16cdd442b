// Tests of the free-format reader over in-memory input: the answers typed at
// the two prompts, the records of the intermediate file, repeat counts in
// both their forms, null values and separators, the record-end rules that
// leave every statement's unit at a record start, and every failure.
#include "textio/free_format_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/string_record_source.h"
#include "textio/error_stop.h"

namespace {

using namespace std::string_literals;
using testing_support::StringRecordSource;
using textio::ErrorNumber;
using textio::ErrorStop;
using textio::FreeFormatReader;

// What every input below is followed by: the record the next statement must
// start with.
const std::string NEXT_RECORD = "NEXT\r\n";

// Runs the statement and turns a thrown ErrorStop into its number. A statement that returns
// normally gives nullopt, which compares unequal to every ErrorNumber, so a test that expects an
// error also fails when none is raised. Exceptions of another type pass through to the test
// framework.
template <typename Statement> std::optional<ErrorNumber> errorOf(Statement statement) {
  try {
    statement();
  } catch (const ErrorStop &stop) {
    return stop.number();
  }
  return std::nullopt;
}

// Gives the text the form a character target has after a read: blanks up to its full length. The
// resize also cuts, so a text longer than the length loses its tail without notice.
std::string padded(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

// Builds the string from the byte range and not from a C string, so NUL bytes survive. The
// comparisons rely on this to tell a target that was never written (NULs) from one filled with
// blanks.
std::string asText(std::span<const char> bytes) {
  return {bytes.begin(), bytes.end()};
}

// ---------------------------------------------------------------------------
// Answers at a prompt: one character target of 112 characters, all NUL
// before its first read.

constexpr std::size_t NAME_LENGTH = 112;
// What readAnswer returns when the statement stores nothing: its array starts as all NULs, and a
// null value or a slash leaves it so.
const std::string UNCHANGED_NAME(NAME_LENGTH, '\0');

// Runs one whole statement with one target. The reader is new on each call, so two calls on the
// same source share nothing but the position in that source, which is what the dialogue tests
// below depend on.
std::string readAnswer(StringRecordSource &source) {
  FreeFormatReader reader(source);
  std::array<char, NAME_LENGTH> name{};
  reader.beginFreeFormatRead();
  reader.readCharacterValue(name);
  reader.endFreeFormatRead();
  return asText(name);
}

// The comparison covers the padding too, so an expected text is built with padded(), cut to 112
// characters, or is UNCHANGED_NAME.
struct AnswerCase {
  std::string input;
  std::string expected; // all 112 bytes
};

class AnswerTest : public testing::TestWithParam<AnswerCase> {};

// The appended record is the probe for the statement end: if the read stopped short, part of the
// answer's line would still be in front of it, and if it went too far, some of the record itself
// would be gone.
TEST_P(AnswerTest, StoresTheAnswerAndLeavesTheNextLineWhole) {
  StringRecordSource source(GetParam().input + NEXT_RECORD);
  EXPECT_EQ(readAnswer(source), GetParam().expected);
  EXPECT_EQ(source.rest(), NEXT_RECORD);
}

// 150 characters, longer than the target. Cut to 112 it must give 100 times a and 12 times b, so
// the change of letter shows that the front of the value is kept.
const std::string LONG_NAME = std::string(100, 'a') + std::string(50, 'b');

// An unquoted answer ends at a blank, comma or slash, so "levels/day1.gsi" gives "levels", and a
// leading slash stores nothing. Quotes keep those characters, a doubled delimiter stands for one,
// and an apostrophe inside a plain value is ordinary text. When a quoted value runs into another
// record, the first byte of that record is dropped: the X in "Xdata.gsi". Parentheses drop blanks
// and record ends but keep the comma. An empty quoted value is a null, while three quoted blanks
// are a value and fill the target with blanks.
INSTANTIATE_TEST_SUITE_P(
    ConsoleAnswers, AnswerTest,
    testing::Values(
        AnswerCase{"data.gsi\r\n", padded("data.gsi", NAME_LENGTH)},
        AnswerCase{"   data.gsi   \r\n", padded("data.gsi", NAME_LENGTH)},
        AnswerCase{"\t data.gsi\t\r\n", padded("data.gsi", NAME_LENGTH)},
        AnswerCase{"data.gsi\n", padded("data.gsi", NAME_LENGTH)},
        AnswerCase{"\r\n\r\ndata.gsi\r\n", padded("data.gsi", NAME_LENGTH)},
        AnswerCase{"   \r\n \t \r\ndata.gsi\r\n", padded("data.gsi", NAME_LENGTH)},
        AnswerCase{"/\r\n", UNCHANGED_NAME}, AnswerCase{",\r\n", UNCHANGED_NAME},
        AnswerCase{"my data.gsi\r\n", padded("my", NAME_LENGTH)},
        AnswerCase{"C:\\levels\\day1.gsi\r\n", padded("C:\\levels\\day1.gsi", NAME_LENGTH)},
        AnswerCase{"levels/day1.gsi\r\n", padded("levels", NAME_LENGTH)},
        AnswerCase{"/levels/day1.gsi\r\n", UNCHANGED_NAME},
        AnswerCase{"day1,a.gsi\r\n", padded("day1", NAME_LENGTH)},
        AnswerCase{"'my data, day 1/2.gsi'\r\n", padded("my data, day 1/2.gsi", NAME_LENGTH)},
        AnswerCase{"'it''s.gsi'\r\n", padded("it's.gsi", NAME_LENGTH)},
        AnswerCase{"it's.gsi\r\n", padded("it's.gsi", NAME_LENGTH)},
        AnswerCase{"\"my data.gsi\"\r\n", padded("my data.gsi", NAME_LENGTH)},
        AnswerCase{"\"it's \"\"x\"\".gsi\"\r\n", padded("it's \"x\".gsi", NAME_LENGTH)},
        AnswerCase{"''\r\n", UNCHANGED_NAME},
        AnswerCase{"'   '\r\n", std::string(NAME_LENGTH, ' ')},
        AnswerCase{"'my\r\nXdata.gsi'\r\n", padded("mydata.gsi", NAME_LENGTH)},
        AnswerCase{"'my\nXdata.gsi'\n", padded("mydata.gsi", NAME_LENGTH)},
        AnswerCase{"(a b).gsi\r\n", padded("ab", NAME_LENGTH)},
        AnswerCase{"(a\r\n\r\n  b,c\r\n).gsi\r\n", padded("ab,c", NAME_LENGTH)},
        AnswerCase{"2*day1.gsi\r\n", padded("day1.gsi", NAME_LENGTH)},
        AnswerCase{LONG_NAME + "\r\n", LONG_NAME.substr(0, NAME_LENGTH)},
        AnswerCase{"'" + LONG_NAME + "'\r\n", LONG_NAME.substr(0, NAME_LENGTH)},
        AnswerCase{std::string(100000, 'z') + "\r\n", std::string(NAME_LENGTH, 'z')},
        AnswerCase{"'" + std::string(100000, 'z') + "'\r\n", std::string(NAME_LENGTH, 'z')},
        AnswerCase{"\0a\0.gsi\r\n"s, padded("\0a\0.gsi"s, NAME_LENGTH)},
        AnswerCase{"'\0 \0'\r\n"s, padded("\0 \0"s, NAME_LENGTH)}));

struct AnswerErrorCase {
  std::string input;
  ErrorNumber expected;
};

class AnswerErrorTest : public testing::TestWithParam<AnswerErrorCase> {};

// NEXT_RECORD is not appended here. For the cases that expect the end of input, a further record
// would offer the reader more text: with an empty input, NEXT would simply become the answer.
TEST_P(AnswerErrorTest, StopsTheRun) {
  StringRecordSource source(GetParam().input);
  EXPECT_EQ(errorOf([&] { readAnswer(source); }), GetParam().expected);
}

// An asterisk turns the text before it into a repeat count, so "*.gsi" has an empty count, which
// is reported as zero, and "day*.gsi" has one that is no integer. The other inputs run out: blank
// records are passed over in search of a value, and an open parenthesis or quote reads on past
// each record end.
INSTANTIATE_TEST_SUITE_P(ConsoleAnswers, AnswerErrorTest,
                         testing::Values(AnswerErrorCase{"*.gsi\r\n", ErrorNumber::ZeroRepeatCount},
                                         AnswerErrorCase{"day*.gsi\r\n",
                                                         ErrorNumber::RepeatCountNotInteger},
                                         AnswerErrorCase{"", ErrorNumber::EndOfInput},
                                         AnswerErrorCase{"\r\n  \r\n", ErrorNumber::EndOfInput},
                                         AnswerErrorCase{"(a\r\nb\r\n", ErrorNumber::EndOfInput},
                                         AnswerErrorCase{"'a\r\nb\r\n", ErrorNumber::EndOfInput}));

// Each answer is read by a reader of its own on the shared source, so the second name is found
// because the first statement consumed its line up to and including the line end.
TEST(ConsoleDialogue, TwoAnswersOnTwoLinesGiveTheTwoNames) {
  StringRecordSource source("in.gsi\r\nout.csv\r\n");
  EXPECT_EQ(readAnswer(source), padded("in.gsi", NAME_LENGTH));
  EXPECT_EQ(readAnswer(source), padded("out.csv", NAME_LENGTH));
  EXPECT_EQ(source.rest(), "");
}

// The value ends at the blank after "my", and the rest of that line, "data.gsi", must be discarded
// by the statement end. Otherwise it would be taken as the second answer.
TEST(ConsoleDialogue, AnAnswerCutAtABlankLeavesTheNextPromptAFreshLine) {
  StringRecordSource source("my data.gsi\r\nout.csv\r\n");
  EXPECT_EQ(readAnswer(source), padded("my", NAME_LENGTH));
  EXPECT_EQ(readAnswer(source), padded("out.csv", NAME_LENGTH));
}

// "out.csv" is skipped with the rest of the first line when the first statement ends, so the
// second statement finds no record at all.
TEST(ConsoleDialogue, TwoNamesOnOneLineLeaveTheSecondPromptWithoutInput) {
  StringRecordSource source("in.gsi out.csv\r\n");
  EXPECT_EQ(readAnswer(source), padded("in.gsi", NAME_LENGTH));
  EXPECT_EQ(errorOf([&] { readAnswer(source); }), ErrorNumber::EndOfInput);
}

// With no closing parenthesis, neither blanks nor line ends finish the value, and it collects
// 10001 letters over 5000 records. The read must end with an orderly error and not store the text
// gathered so far as the answer.
TEST(ConsoleDialogue, AnUnclosedParenthesisReadsOnOverThousandsOfLines) {
  std::string input = "(a";
  for (int line = 0; line < 5000; ++line)
    input += " b c\r\n";
  StringRecordSource source(input);
  EXPECT_EQ(errorOf([&] { readAnswer(source); }), ErrorNumber::EndOfInput);
}

// ---------------------------------------------------------------------------
// Records of five values, one statement each: an id in apostrophes, then
// four plain values, each target of eight characters.

constexpr std::size_t FIELD_LENGTH = 8;
using Field = std::array<char, FIELD_LENGTH>;

struct Point {
  std::array<Field, 5> fields{};

  // Compares all eight identifier bytes and the four doubles exactly. Exact comparison works
  // because the records hold whole numbers that a double represents without rounding.
  bool operator==(const Point &) const = default;
};

std::ostream &operator<<(std::ostream &stream, const Point &point) {
  for (const Field &field : point.fields)
    stream << testing::PrintToString(asText(field)) << ' ';
  return stream;
}

// A field is its text padded with blanks to eight characters; a missing
// one holds what the field held before, NUL for a fresh point.
Point makePoint(std::initializer_list<std::string> texts) {
  Point point;
  std::size_t at = 0;
  for (const std::string &text : texts) {
    const std::string field = padded(text, FIELD_LENGTH);
    std::copy_n(field.begin(), FIELD_LENGTH, point.fields[at++].begin());
  }
  return point;
}

void readPoint(FreeFormatReader &reader, Point &point) {
  reader.beginFreeFormatRead();
  for (Field &field : point.fields)
    reader.readCharacterValue(field);
  reader.endFreeFormatRead();
}

const std::string WELL_FORMED_RECORD = "'00000123' 09012345 10012345 00012345 1500\r\n";
const Point FRESH{};
const Point PREVIOUS = makePoint({"00000122", "11", "22", "33", "44"});
const Point WELL_FORMED = makePoint({"00000123", "09012345", "10012345", "00012345", "1500"});

struct RecordCase {
  std::string input;
  Point before;
  Point expected;
};

class RecordTest : public testing::TestWithParam<RecordCase> {};

// The point starts as a copy of the case's earlier state, so a case can prove that a member was
// left alone as well as that it was set.
TEST_P(RecordTest, ReadsThePointAndStopsAtTheNextRecord) {
  StringRecordSource source(GetParam().input + NEXT_RECORD, "scratch");
  FreeFormatReader reader(source);
  Point point = GetParam().before;
  readPoint(reader, point);
  EXPECT_EQ(point, GetParam().expected);
  EXPECT_EQ(source.rest(), NEXT_RECORD);
}

INSTANTIATE_TEST_SUITE_P(
    IntermediateRecords, RecordTest,
    testing::Values(
        RecordCase{WELL_FORMED_RECORD, FRESH, WELL_FORMED},
        RecordCase{"'00000123' 09012345 10012345 00012345 1500\n", FRESH, WELL_FORMED},
        RecordCase{"'        ' 09012345 10012345 00012345 1500\r\n", FRESH,
                   makePoint({"        ", "09012345", "10012345", "00012345", "1500"})},
        RecordCase{"'A, /\"BC ' 09012345 10012345 00012345 1500\r\n", FRESH,
                   makePoint({"A, /\"BC ", "09012345", "10012345", "00012345", "1500"})},
        RecordCase{"'AB''CDEF' 09012345 10012345 00012345 1500\r\n", FRESH,
                   makePoint({"AB'CDEF", "09012345", "10012345", "00012345", "1500"})},
        // The doubled apostrophe carries the identifier into the next record.
        RecordCase{"'ABCDEFG'' 09012345 10012345 00012345 1500\r\n'00000124' 1 2 3 4\r\n", FRESH,
                   makePoint({"ABCDEFG'", "1", "2", "3", "4"})},
        // A single apostrophe closes the id; the byte after it is its
        // separator, so the next value starts after that.
        RecordCase{"'AB'CDEFG' 09012345 10012345 00012345 1500\r\n", FRESH,
                   makePoint({"AB", "DEFG'", "09012345", "10012345", "00012345"})},
        RecordCase{"'00000123'   12 345 10012345 00012345 1500\r\n", FRESH,
                   makePoint({"00000123", "12", "345", "10012345", "00012345"})},
        RecordCase{"'00000123' 12,45678 10012345 00012345 1500\r\n", FRESH,
                   makePoint({"00000123", "12", "45678", "10012345", "00012345"})},
        RecordCase{"'00000123' 1,,3 4 5\r\n", PREVIOUS,
                   makePoint({"00000123", "1", "22", "3", "4"})},
        RecordCase{"'00000123' 09012345 1234/678 00012345 1500\r\n", FRESH,
                   makePoint({"00000123", "09012345", "1234"})},
        RecordCase{"'00000123' 09012345 1234/678 00012345 1500\r\n", PREVIOUS,
                   makePoint({"00000123", "09012345", "1234", "33", "44"})},
        RecordCase{"'00000123' 09012345 10012345 00012345 15  \r\n", FRESH,
                   makePoint({"00000123", "09012345", "10012345", "00012345", "15"})},
        RecordCase{"'00000123' 12A45678 0012+345 00012345 1500\r\n", FRESH,
                   makePoint({"00000123", "12A45678", "0012+345", "00012345", "1500"})},
        RecordCase{"'00000123' 2*345678 10012345 00012345 1500\r\n", FRESH,
                   makePoint({"00000123", "345678", "345678", "10012345", "00012345"})},
        // A record of too few values goes on in the next one.
        RecordCase{"'00000123' 09012345          00012345 1500\r\n" + WELL_FORMED_RECORD, FRESH,
                   makePoint({"00000123", "09012345", "00012345", "1500", "00000123"})}));

TEST(IntermediateRecords, AnIdCarriedIntoTheEndOfInputStopsTheRun) {
  for (const std::string input : {"'ABCDEFG'' 09012345 10012345 00012345 1500\r\n",
                                  "'00000123' 09012345          00012345 1500\r\n",
                                  "'00000123' 09012345 10012345 00012345     \r\n"}) {
    StringRecordSource source(input, "scratch");
    FreeFormatReader reader(source);
    Point point;
    EXPECT_EQ(errorOf([&] { readPoint(reader, point); }), ErrorNumber::EndOfInput) << input;
  }
}

TEST(IntermediateRecords, ConsecutiveRecordsAreReadOneStatementEach) {
  StringRecordSource source(WELL_FORMED_RECORD +
                                "'00000124' 12345678 09012345 00012345 1500\r\n"
                                "'00000125'   12 345 10012345 00012345 1500\r\n" +
                                WELL_FORMED_RECORD,
                            "scratch");
  FreeFormatReader reader(source);
  Point point;
  const std::vector<Point> expected = {
      WELL_FORMED,
      makePoint({"00000124", "12345678", "09012345", "00012345", "1500"}),
      makePoint({"00000125", "12", "345", "10012345", "00012345"}),
      WELL_FORMED,
  };
  for (const Point &next : expected) {
    readPoint(reader, point);
    EXPECT_EQ(point, next);
  }
  EXPECT_EQ(source.rest(), "");
}

// ---------------------------------------------------------------------------
// Separators, null values, slashes and repeats, seen through four targets
// of four characters that hold "AAAA", "BBBB", "CCCC" and "DDDD" before the
// statement.

struct ValuesCase {
  std::string input;
  std::array<std::string, 4> expected;
};

class ValuesTest : public testing::TestWithParam<ValuesCase> {};

TEST_P(ValuesTest, GivesEachTargetItsValueOrLeavesIt) {
  StringRecordSource source(GetParam().input);
  FreeFormatReader reader(source);
  std::array<std::array<char, 4>, 4> targets = {
      {{'A', 'A', 'A', 'A'}, {'B', 'B', 'B', 'B'}, {'C', 'C', 'C', 'C'}, {'D', 'D', 'D', 'D'}}};
  reader.beginFreeFormatRead();
  for (std::array<char, 4> &target : targets)
    reader.readCharacterValue(target);
  reader.endFreeFormatRead();
  std::array<std::string, 4> values;
  for (std::size_t at = 0; at < targets.size(); ++at)
    values[at] = asText(targets[at]);
  EXPECT_EQ(values, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, ValuesTest,
    testing::Values(ValuesCase{"5 6 7 8\r\n", {"5   ", "6   ", "7   ", "8   "}},
                    ValuesCase{"5,6,7,8\r\n", {"5   ", "6   ", "7   ", "8   "}},
                    ValuesCase{"5 , 6 ,7, 8\r\n", {"5   ", "6   ", "7   ", "8   "}},
                    ValuesCase{"5 ,, 6 7\r\n", {"5   ", "BBBB", "6   ", "7   "}},
                    ValuesCase{"5,,6 7\r\n", {"5   ", "BBBB", "6   ", "7   "}},
                    ValuesCase{", 6 7 8\r\n", {"AAAA", "6   ", "7   ", "8   "}},
                    ValuesCase{",,,,\r\n", {"AAAA", "BBBB", "CCCC", "DDDD"}},
                    ValuesCase{"5\r\n,6 7 8\r\n", {"5   ", "6   ", "7   ", "8   "}},
                    ValuesCase{"5\r\n\r\n  6\n7\t8\r\n", {"5   ", "6   ", "7   ", "8   "}},
                    ValuesCase{"5 6 , / 9\r\n", {"5   ", "6   ", "CCCC", "DDDD"}},
                    ValuesCase{"5 6/ 7 8\r\n", {"5   ", "6   ", "CCCC", "DDDD"}},
                    ValuesCase{"/ 5 6 7 8\r\n", {"AAAA", "BBBB", "CCCC", "DDDD"}},
                    ValuesCase{"5 6 7 8 9 10\r\n", {"5   ", "6   ", "7   ", "8   "}},
                    ValuesCase{"-0.5 +.25 1.5e1 2d-1\r\n", {"-0.5", "+.25", "1.5e", "2d-1"}},
                    ValuesCase{"12345+3 0012-003 () ''\r\n", {"1234", "0012", "CCCC", "DDDD"}}));

INSTANTIATE_TEST_SUITE_P(
    Repeats, ValuesTest,
    testing::Values(ValuesCase{"3* 5\r\n", {"AAAA", "BBBB", "CCCC", "5   "}},
                    ValuesCase{"3*,5\r\n", {"AAAA", "BBBB", "CCCC", "5   "}},
                    ValuesCase{"3*/ 5\r\n", {"AAAA", "BBBB", "CCCC", "DDDD"}},
                    ValuesCase{"2*\r\n5 6\r\n", {"AAAA", "BBBB", "5   ", "6   "}},
                    ValuesCase{"2*7/ 9\r\n", {"7   ", "7   ", "CCCC", "DDDD"}},
                    ValuesCase{"3*7/\r\n", {"7   ", "7   ", "7   ", "DDDD"}},
                    ValuesCase{"5*7\r\n", {"7   ", "7   ", "7   ", "7   "}},
                    ValuesCase{"5*7 8\r\n", {"7   ", "7   ", "7   ", "7   "}},
                    ValuesCase{"2147483647*7\r\n", {"7   ", "7   ", "7   ", "7   "}},
                    ValuesCase{"1*5 6 7 8\r\n", {"5   ", "6   ", "7   ", "8   "}},
                    ValuesCase{"1* 5 6 7 8\r\n", {"5   ", "6   ", "7   ", "8   "}},
                    ValuesCase{"2*5 2*6\r\n", {"5   ", "5   ", "6   ", "6   "}},
                    ValuesCase{"2*'' 7 8\r\n", {"AAAA", "BBBB", "7   ", "8   "}}));

// ---------------------------------------------------------------------------
// Repeat counts, seen as how many one-character targets receive "x" before
// the next value "y".

int repeatsOf(const std::string &input) {
  StringRecordSource source(input + "\r\n");
  FreeFormatReader reader(source);
  std::array<char, 1> target{};
  int count = 0;
  reader.beginFreeFormatRead();
  // Reads until a target receives something other than x. The input must therefore hold another
  // value after the repeats: a null would leave the previous x in place and be counted as one
  // more.
  for (;;) {
    reader.readCharacterValue(target);
    if (target[0] != 'x')
      break;
    ++count;
  }
  reader.endFreeFormatRead();
  // Makes sure the loop was ended by the y and not by some stray character, in which case the
  // count would say nothing about the repeats.
  EXPECT_EQ(target[0], 'y') << input;
  return count;
}

struct CountCase {
  std::string input;
  int expected;
};

class RepeatCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(RepeatCountTest, RepeatsTheValue) {
  EXPECT_EQ(repeatsOf(GetParam().input), GetParam().expected);
}

// A count of 1 may be followed by another count, so "1*3*x" repeats three times; any larger first
// count makes the second one an error, as the failure cases show. Signs and leading zeros are
// accepted, and the repeated value may be quoted or parenthesised. The count itself may also stand
// inside the parentheses, as in "(3*x)".
INSTANTIATE_TEST_SUITE_P(Counts, RepeatCountTest,
                         testing::Values(CountCase{"3*x y", 3}, CountCase{"+3*x y", 3},
                                         CountCase{"10*x y", 10}, CountCase{"007*x y", 7},
                                         CountCase{"1*x y", 1}, CountCase{"1*1*x y", 1},
                                         CountCase{"1*3*x y", 3}, CountCase{"3*'x' y", 3},
                                         CountCase{"3*\"x\" y", 3}, CountCase{"(3*x) y", 3},
                                         CountCase{"3*(x) y", 3}));

// The digits before the hash are the radix in decimal, and those after it the count in that radix:
// "2#101" is 4 + 1 = 5 and "8#17" is 8 + 7 = 15. A missing or zero radix means 16, so "#A" and
// "0#A" are both 10. Letters serve as digits in either case, up to Z for 35.
INSTANTIATE_TEST_SUITE_P(RadixCounts, RepeatCountTest,
                         testing::Values(CountCase{"2#101*x y", 5}, CountCase{"16#A*x y", 10},
                                         CountCase{"16#a*x y", 10}, CountCase{"#A*x y", 10},
                                         CountCase{"0#A*x y", 10}, CountCase{"+#b*x y", 11},
                                         CountCase{"36#Z*x y", 35}, CountCase{"002#11*x y", 3},
                                         CountCase{"8#17*x y", 15}, CountCase{"10#12*x y", 12}));

// The signed 32-bit edges of a count, in both forms: 2^31 - 1 repeats and
// 2^31 is too large; -2^31 is a negative count, which repeats nothing, and
// -2^31 - 1 is too large. A count that repeats gives its value to the two
// targets; the rest of the record stays for the statement end.
struct CountEdgeCase {
  // Holds the count without its asterisk, which the test adds. An empty expected value means that
  // the count is accepted.
  std::string count;
  std::optional<ErrorNumber> expected;
};

// The size check comes before the sign matters: -2147483648 still fits and is reported as a count
// that repeats nothing, while one less is reported as too large. The radix cases reach the same
// edge by other digits: 31 binary ones are 2147483647, and a one with 31 zeros is 2147483648. In
// base 36 the edge lies between "zik0zj" and "zik0zk".
TEST(RepeatCounts, TheSigned32BitEdges) {
  const CountEdgeCase CASES[] = {
      {"2147483647", std::nullopt},
      {"+2147483647", std::nullopt},
      {"002147483647", std::nullopt},
      {"2147483648", ErrorNumber::RepeatCountTooLarge},
      {"+2147483648", ErrorNumber::RepeatCountTooLarge},
      {"-2147483647", ErrorNumber::ZeroRepeatCount},
      {"-2147483648", ErrorNumber::ZeroRepeatCount},
      {"-2147483649", ErrorNumber::RepeatCountTooLarge},
      {"16#7fffffff", std::nullopt},
      {"16#80000000", ErrorNumber::RepeatCountTooLarge},
      {"-16#80000000", ErrorNumber::ZeroRepeatCount},
      {"-16#80000001", ErrorNumber::RepeatCountTooLarge},
      {"2#" + std::string(31, '1'), std::nullopt},
      {"2#1" + std::string(31, '0'), ErrorNumber::RepeatCountTooLarge},
      {"36#zik0zj", std::nullopt},
      {"36#zik0zk", ErrorNumber::RepeatCountTooLarge},
  };
  for (const CountEdgeCase &edge : CASES) {
    StringRecordSource source(edge.count + "*x y\r\n" + NEXT_RECORD);
    FreeFormatReader reader(source);
    // The dash appears in neither x nor y, so a target that was not written cannot pass for one
    // that was.
    std::array<char, 1> first{'-'};
    std::array<char, 1> second{'-'};
    const std::optional<ErrorNumber> error = errorOf([&] {
      reader.beginFreeFormatRead();
      reader.readCharacterValue(first);
      reader.readCharacterValue(second);
      reader.endFreeFormatRead();
    });
    EXPECT_EQ(error, edge.expected) << edge.count;
    // The targets and the position in the source are checked for accepted counts alone. After an
    // error the test makes no statement about where the source stands.
    if (!edge.expected) {
      EXPECT_EQ(asText(first) + asText(second), "xx") << edge.count;
      EXPECT_EQ(source.rest(), NEXT_RECORD) << edge.count;
    }
  }
}

// Text with "#" that never meets an asterisk is an ordinary value.
TEST(RepeatCounts, AHashWithoutAnAsteriskIsPartOfTheValue) {
  // The second hash in "2#1#1" would be an error in a repeat count. It is accepted here because
  // text is judged as a count only once an asterisk follows it. The five characters go into a
  // target of six, hence the blank at the end.
  StringRecordSource source("16#A 2#1#1\r\n");
  FreeFormatReader reader(source);
  std::array<char, 4> first{};
  std::array<char, 6> second{};
  reader.beginFreeFormatRead();
  reader.readCharacterValue(first);
  reader.readCharacterValue(second);
  reader.endFreeFormatRead();
  EXPECT_EQ(asText(first), "16#A");
  EXPECT_EQ(asText(second), "2#1#1 ");
}

// ---------------------------------------------------------------------------
// Every failure of the reader, from a minimal input.

struct ErrorCase {
  std::string input;
  ErrorNumber expected;
};

class ReaderErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ReaderErrorTest, StopsTheReadNamingTheUnit) {
  StringRecordSource source(GetParam().input, "scratch");
  FreeFormatReader reader(source);
  std::array<char, 8> text{};
  try {
    reader.beginFreeFormatRead();
    reader.readCharacterValue(text);
    reader.endFreeFormatRead();
    ADD_FAILURE() << "no error for " << testing::PrintToString(GetParam().input);
  } catch (const ErrorStop &stop) {
    EXPECT_EQ(stop.number(), GetParam().expected);
    EXPECT_EQ(stop.statement(), textio::Statement::Read);
    EXPECT_EQ(stop.unitName(), "scratch");
  }
}

// Built by a lambda that is called on the spot, so the text can be assembled in a loop and still
// be constant. It is read into a double: the complaint about a delimited value needs the closing
// parenthesis, as in "(1)", so here the end of input is reported first.
const std::string UNCLOSED_PARENTHESIS = [] {
  std::string input = "(1";
  for (int line = 0; line < 5000; ++line)
    input += "2 3\r\n";
  return input;
}();

INSTANTIATE_TEST_SUITE_P(
    RepeatCountErrors, ReaderErrorTest,
    testing::Values(ErrorCase{"2147483648*x\r\n", ErrorNumber::RepeatCountTooLarge},
                    ErrorCase{"99999999999999999999999*x\r\n", ErrorNumber::RepeatCountTooLarge},
                    ErrorCase{"16#80000000*x\r\n", ErrorNumber::RepeatCountTooLarge},
                    ErrorCase{"36#zzzzzzzzzzzzzzzz*x\r\n", ErrorNumber::RepeatCountTooLarge},
                    ErrorCase{"-2147483649*x\r\n", ErrorNumber::RepeatCountTooLarge},
                    ErrorCase{std::string(300, '0') + "1*x\r\n", ErrorNumber::RepeatCountTooLarge},
                    ErrorCase{"day*x\r\n", ErrorNumber::RepeatCountNotInteger},
                    ErrorCase{"+*x\r\n", ErrorNumber::RepeatCountNotInteger},
                    ErrorCase{"1.5*x\r\n", ErrorNumber::RepeatCountNotInteger},
                    ErrorCase{"2#102*x\r\n", ErrorNumber::RepeatCountNotInteger},
                    ErrorCase{"2#*x\r\n", ErrorNumber::RepeatCountNotInteger},
                    ErrorCase{"a#1*x\r\n", ErrorNumber::RepeatCountNotInteger},
                    ErrorCase{"16#g*x\r\n", ErrorNumber::RepeatCountNotInteger},
                    ErrorCase{"2#1#1*x\r\n", ErrorNumber::SecondRadixMark},
                    ErrorCase{"37#1#1*x\r\n", ErrorNumber::SecondRadixMark},
                    ErrorCase{"37#1*x\r\n", ErrorNumber::RadixOutOfRange},
                    ErrorCase{"1#1*x\r\n", ErrorNumber::RadixOutOfRange},
                    ErrorCase{"99999999999999999999#1*x\r\n", ErrorNumber::RadixOutOfRange},
                    ErrorCase{"*x\r\n", ErrorNumber::ZeroRepeatCount},
                    ErrorCase{"0*x\r\n", ErrorNumber::ZeroRepeatCount},
                    ErrorCase{"-0*x\r\n", ErrorNumber::ZeroRepeatCount},
                    ErrorCase{"16#0*x\r\n", ErrorNumber::ZeroRepeatCount},
                    ErrorCase{"-3*x\r\n", ErrorNumber::ZeroRepeatCount},
                    ErrorCase{"2*3*x\r\n", ErrorNumber::SecondRepeatCount},
                    ErrorCase{"2*x*\r\n", ErrorNumber::SecondRepeatCount},
                    ErrorCase{"1*2*3*x\r\n", ErrorNumber::SecondRepeatCount}));

INSTANTIATE_TEST_SUITE_P(EndOfInput, ReaderErrorTest,
                         testing::Values(ErrorCase{"", ErrorNumber::EndOfInput},
                                         ErrorCase{"\r\n \t\r\n", ErrorNumber::EndOfInput},
                                         ErrorCase{"abc", ErrorNumber::EndOfInput},
                                         ErrorCase{"3*", ErrorNumber::EndOfInput},
                                         ErrorCase{"'abc'", ErrorNumber::EndOfInput},
                                         ErrorCase{"'abc\r\ndef\r\n", ErrorNumber::EndOfInput},
                                         ErrorCase{UNCLOSED_PARENTHESIS, ErrorNumber::EndOfInput}));

// A source whose platform read fails after its first bytes.
class FailingRecordSource : public textio::RecordSource {
public:
  FailingRecordSource() {
    setSourceName("data.gsi");
    setRecordView(BYTES.data(), BYTES.data(), false);
  }
  bool bringMoreOfRecord() override {
    if (delivered_)
      textio::errorStop(ErrorNumber::ReadFailed, textio::Statement::Read, name());
    delivered_ = true;
    setRecordView(BYTES.data(), BYTES.data() + BYTES.size(), false);
    return true;
  }
  void skipRestOfRecord() override {
    consume(recordBytes().size());
    bringMoreOfRecord();
  }

private:
  // Two digits with no separator or record end after them, so a number read from here cannot be
  // finished without another call for more bytes.
  static constexpr std::string_view BYTES = "12";
  bool delivered_ = false;
};

TEST(ReaderErrors, AFailedReadOfTheSourceStopsTheStatement) {
  FailingRecordSource source;
  FreeFormatReader reader(source);
  std::array<char, 4> text{};
  reader.beginFreeFormatRead();
  EXPECT_EQ(errorOf([&] { reader.readCharacterValue(text); }), ErrorNumber::ReadFailed);
  EXPECT_EQ(asText(text), std::string(4, '\0'));
}

// ---------------------------------------------------------------------------
// Record ends: an LF is the last byte of its record, a CR is not; a closing
// delimiter takes the byte after it, and gives an LF back.

struct RecordEndCase {
  // The number of expected strings is also the number of targets the statement reads, so a case
  // with one string leaves the remaining values of its input to the statement end.
  std::string input;
  std::vector<std::string> expected; // one target of four characters each
};

class RecordEndTest : public testing::TestWithParam<RecordEndCase> {};

TEST_P(RecordEndTest, TakesTheValuesAndStopsAtTheNextRecord) {
  StringRecordSource source(GetParam().input + NEXT_RECORD);
  FreeFormatReader reader(source);
  // The arrays are value-initialised to NULs, so a target that meets a null value compares equal
  // to UNCHANGED.
  std::vector<std::array<char, 4>> targets(GetParam().expected.size());
  reader.beginFreeFormatRead();
  for (auto &target : targets)
    reader.readCharacterValue(target);
  reader.endFreeFormatRead();
  std::vector<std::string> values;
  for (const auto &target : targets)
    values.push_back(asText(target));
  EXPECT_EQ(values, GetParam().expected);
  EXPECT_EQ(source.rest(), NEXT_RECORD);
}

const std::string UNCHANGED(4, '\0');

// A CR ends the value but not the record: in "ab\rjunk\ncd\n" the bytes after the CR are skipped
// up to the LF, and the second value is cd, not junk. Empty records between two values are passed
// over and do not count as nulls.
INSTANTIATE_TEST_SUITE_P(PlainValues, RecordEndTest,
                         testing::Values(RecordEndCase{"ab\n", {"ab  "}},
                                         RecordEndCase{"ab\r\n", {"ab  "}},
                                         RecordEndCase{"ab\rjunk\n", {"ab  "}},
                                         RecordEndCase{"ab \n", {"ab  "}},
                                         RecordEndCase{"ab\ncd\n", {"ab  ", "cd  "}},
                                         RecordEndCase{"ab\r\ncd\r\n", {"ab  ", "cd  "}},
                                         RecordEndCase{"ab\rjunk\ncd\n", {"ab  ", "cd  "}},
                                         RecordEndCase{"ab\n\n\ncd\n", {"ab  ", "cd  "}}));

// The byte after a closing delimiter is used up whatever it is, so "'ab'xcd e" loses the x and
// goes on with cd. If that byte is a blank, a comma after it still belongs to the same separator,
// while a second comma makes a null. An LF is not used up, since the record end would be lost with
// it and the statement end would skip one record too many. A doubled apostrophe before the closing
// one, as in "'ab'''", gives ab followed by one apostrophe.
INSTANTIATE_TEST_SUITE_P(
    DelimitedValues, RecordEndTest,
    testing::Values(RecordEndCase{"'ab'\n", {"ab  "}}, RecordEndCase{"'ab'\r\n", {"ab  "}},
                    RecordEndCase{"'ab'\rjunk\n", {"ab  "}},
                    RecordEndCase{"'ab'\ncd\n", {"ab  ", "cd  "}},
                    RecordEndCase{"'ab'\r\ncd\r\n", {"ab  ", "cd  "}},
                    RecordEndCase{"'ab'\rjunk\ncd\n", {"ab  ", "cd  "}},
                    RecordEndCase{"'ab'\n,cd\n", {"ab  ", "cd  "}},
                    RecordEndCase{"'ab'xcd e\n", {"ab  ", "cd  "}},
                    RecordEndCase{"'ab' ,cd\n", {"ab  ", "cd  "}},
                    RecordEndCase{"'ab',,cd\n", {"ab  ", UNCHANGED}},
                    RecordEndCase{"'ab'/cd\n", {"ab  ", UNCHANGED}},
                    RecordEndCase{"'ab'''\n", {"ab' "}}, RecordEndCase{"'ab\nXcd'\n", {"abcd"}},
                    RecordEndCase{"'ab\r\nXcd'\r\n", {"abcd"}},
                    // The empty record's LF is the byte dropped.
                    RecordEndCase{"'ab\n\ncd'\n", {"abcd"}},
                    // The quotation mark is the separator, not an opening delimiter.
                    RecordEndCase{"'ab'\"cd\"\n", {"ab  ", "cd\" "}},
                    RecordEndCase{"'a\"b' \"c'd\"\n", {"a\"b ", "c'd "}}));

// Unlike quotes, parentheses do not protect a slash: "(a/b)" ends the statement after a, and the
// second target stays untouched. A closing parenthesis also does not swallow the byte after it, so
// in "(a)(b)" the next value opens at once.
INSTANTIATE_TEST_SUITE_P(ParenthesisedValues, RecordEndTest,
                         testing::Values(RecordEndCase{"(a b)\n", {"ab  "}},
                                         RecordEndCase{"(a\nb)c\n", {"ab  "}},
                                         RecordEndCase{"(a\r\nb\r\n)\r\n", {"ab  "}},
                                         RecordEndCase{"(a/b)\n", {"a   ", UNCHANGED}},
                                         RecordEndCase{"(a)(b)\n", {"a   ", "b   "}},
                                         RecordEndCase{"() x\n", {UNCHANGED, "x   "}}));

// Repeats that are still open when the targets run out must not hold on to the record: "3*ab" with
// one target still ends at the next record. Nulls from "2*" outlast the record end, so in
// "2*\ncd\n" two targets are passed over before cd is read from the second record.
INSTANTIATE_TEST_SUITE_P(RepeatedValues, RecordEndTest,
                         testing::Values(RecordEndCase{"2*\n", {UNCHANGED}},
                                         RecordEndCase{"2*\r\n", {UNCHANGED}},
                                         RecordEndCase{"2*\ncd\n", {UNCHANGED, UNCHANGED, "cd  "}},
                                         RecordEndCase{"3*ab\n", {"ab  "}},
                                         RecordEndCase{"2*'ab' x\n", {"ab  ", "ab  ", "x   "}},
                                         RecordEndCase{"2*'ab'\n", {"ab  ", "ab  "}},
                                         RecordEndCase{"2*'ab'\nx\n", {"ab  ", "ab  ", "x   "}},
                                         RecordEndCase{"2*''\n", {UNCHANGED, UNCHANGED}},
                                         RecordEndCase{"2*(a b)\n", {"ab  ", "ab  "}}));

// The first target cuts the value to two characters, but the repeat must deliver the whole of it
// again. The second target would hold "ab" or "c" if the reader had kept the cut text or gone on
// from where the first copy stopped.
TEST(RecordEnds, ARepeatedDelimitedValueFillsALongerTargetFromItsStart) {
  StringRecordSource source("2*'abc'\r\n");
  FreeFormatReader reader(source);
  std::array<char, 2> shorter{};
  std::array<char, 5> longer{};
  reader.beginFreeFormatRead();
  reader.readCharacterValue(shorter);
  reader.readCharacterValue(longer);
  reader.endFreeFormatRead();
  EXPECT_EQ(asText(shorter), "ab");
  EXPECT_EQ(asText(longer), "abc  ");
  EXPECT_EQ(source.rest(), "");
}

// ---------------------------------------------------------------------------
// Statements in a row on one source: each begins with a record of its own,
// whatever the one before it ended with.

struct StatementCase {
  // May hold more than one physical record, as with "(a\nb)c\n"; it is all the text that one
  // statement is expected to consume.
  std::string record;
  std::string expected; // the one target of four characters
};

// The same reader runs through every case, so whatever one statement leaves pending, such as open
// repeats, a slash or a byte given back, must be cleared before the next. A leftover would show in
// the next target or in the position of the source.
TEST(StatementSequence, EveryStatementStartsAtARecordStart) {
  const std::vector<StatementCase> statements = {
      {"a/b\n", "a   "},       // a slash
      {",x\n", UNCHANGED},     // a null
      {"2*x y\n", "x   "},     // a repeat still pending
      {"2*\n", UNCHANGED},     // a null repeat ended by the record end
      {"'q'\n", "q   "},       // an LF given back after a delimiter
      {"'r'\r\n", "r   "},     // a CR after a delimiter
      {"'s'\rjunk\n", "s   "}, // a lone CR after a delimiter
      {"'t'x\n", "t   "},      // another byte after a delimiter
      {"3*'u'\n", "u   "},     // a delimited value still to be repeated
      {"p\n", "p   "},         // a value ended by an LF
      {"p\r\n", "p   "},       // a value ended by CR LF
      {"p\rjunk\n", "p   "},   // a value ended by a lone CR
      {"(a\nb)c\n", "ab  "},   // a parenthesised value over two records
      {"\n\n  v w\n", "v   "}, // blank records before the value
      {"'wx\nXyz'\n", "wxyz"}, // a delimited value over two records
      {"LAST\n", "LAST"},
  };
  std::string input;
  for (const StatementCase &statement : statements)
    input += statement.record;
  StringRecordSource source(input);
  FreeFormatReader reader(source);
  std::string rest = input;
  for (const StatementCase &statement : statements) {
    std::array<char, 4> target{};
    reader.beginFreeFormatRead();
    reader.readCharacterValue(target);
    reader.endFreeFormatRead();
    EXPECT_EQ(asText(target), statement.expected) << testing::PrintToString(statement.record);
    // Cuts the text of this statement from the front, so the source is checked after each
    // statement and an error in position is reported at the case that caused it, not at a later
    // one.
    rest = rest.substr(statement.record.size());
    EXPECT_EQ(source.rest(), rest) << "after " << testing::PrintToString(statement.record);
  }
}

// No value is read, so the statement end alone has to consume the record. Without that, an empty
// statement would leave the unit where it was and the next one would read the same record.
TEST(StatementSequence, AStatementWithoutTargetsSkipsOneRecord) {
  StringRecordSource source("first\r\nsecond\r\n");
  FreeFormatReader reader(source);
  reader.beginFreeFormatRead();
  reader.endFreeFormatRead();
  EXPECT_EQ(source.rest(), "second\r\n");
}

} // namespace
