// The whole-statement read of one character value and some doubles, with its
// tiers that take a record whole from a source's buffer
// (textio/whole_record_read.h), against the same statement made of single
// reads fed one byte at a time: the same values, the same error stop and the
// same position after, for every record the tiers take and every one-byte
// change of them. Every statement is checked: the one without a record
// shape, the one given one, whose tier reads the record at its fixed places,
// and the one that gives a run's digits in place of its number.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "support/string_record_source.h"
#include "support/unit_fixture.h"
#include "support/windowed_record_source.h"
#include "textio/free_format_reader.h"
#include "textio/numeric/byte_words.h"
#include "textio/record_shape.h"
#include "textio/whole_record_read.h"

namespace {

using testing_support::StringRecordSource;
using testing_support::WindowedSource;
using textio::RecordShape;

// The shape of the records that the tests of one shape use most.
using UsualShape = RecordShape<8, 8, 8, 8, 4>;

// A record of Shape as a unit writes it, its CR LF included.
template <typename Shape> constexpr std::size_t RECORD_LENGTH = Shape::LENGTH + 2;

std::string bitsOf(double value) {
  return std::to_string(std::bit_cast<std::uint64_t>(value));
}

// The variables after each statement (doubles by their bits), the error
// stop that ended the statements, if any, and the bytes left unread.
struct StatementOutcome {
  std::vector<std::string> values;
  std::string stop;
  std::string rest;
  bool operator==(const StatementOutcome &) const = default;
};

constexpr int STATEMENTS = 3;

enum class Statement { SingleReads, Whole, WholeOfShape, RunDigitsOfShape };
// The statements with tiers, each compared with the single reads.
constexpr std::array WHOLE_STATEMENTS = {Statement::Whole, Statement::WholeOfShape,
                                         Statement::RunDigitsOfShape};

// The variables of a statement for records of Shape, and the statement.
template <typename Shape> struct Variables {
  std::array<char, Shape::TEXT_LENGTH> text;
  std::array<double, Shape::RUN_COUNT> numbers;
  std::array<double *, Shape::RUN_COUNT> targets;

  Variables() {
    const std::string_view unset = "not set!";
    for (std::size_t at = 0; at < text.size(); ++at)
      text[at] = unset[at % unset.size()];
    for (std::size_t run = 0; run < numbers.size(); ++run) {
      numbers[run] = -1.5 - static_cast<double>(run);
      targets[run] = &numbers[run];
    }
  }
  Variables(const Variables &) = delete;
  Variables &operator=(const Variables &) = delete;

  void read(textio::FreeFormatReader &reader, Statement statement) {
    switch (statement) {
    case Statement::SingleReads:
      reader.beginFreeFormatRead();
      reader.readCharacterValue(text);
      for (double &number : numbers)
        reader.readDoubleValue(number);
      reader.endFreeFormatRead();
      return;
    case Statement::Whole:
      reader.readCharacterAndDoubles(text, targets);
      return;
    case Statement::WholeOfShape:
      reader.readCharacterAndDoubles(Shape{}, text, targets);
      return;
    case Statement::RunDigitsOfShape: {
      // Digits stand for the numbers of the runs: each run's digits must be
      // the eight of the number the single reads give it.
      std::array<std::uint64_t, Shape::RUN_COUNT> digits;
      digits.fill(0xdead);
      if (!reader.readCharacterAndRunDigits(Shape{}, text, targets, digits))
        return;
      for (std::size_t run = 0; run < numbers.size(); ++run) {
        const std::uint32_t number = textio::valueOfEightDigits(digits[run]);
        numbers[run] = digits[run] == textio::eightDigitOffsets(number) ? number : -99.0;
      }
      return;
    }
    }
  }
};

template <typename Shape>
StatementOutcome runStatements(StringRecordSource &source, Statement statement) {
  StatementOutcome outcome;
  textio::FreeFormatReader reader(source);
  Variables<Shape> variables;
  const auto keepValues = [&] {
    outcome.values.emplace_back(variables.text.data(), variables.text.size());
    for (const double number : variables.numbers)
      outcome.values.push_back(bitsOf(number));
  };
  const std::optional<textio::ErrorStop> stop = testing_support::stopOf([&] {
    for (int count = 0; count < STATEMENTS; ++count) {
      variables.read(reader, statement);
      keepValues();
    }
  });
  // What a stopped statement had assigned before its stop.
  if (stop)
    keepValues();
  outcome.stop = testing_support::describe(stop);
  outcome.rest = source.rest();
  return outcome;
}

template <typename Shape>
StatementOutcome bySingleReads(const std::string &input, std::size_t failAt = std::string::npos) {
  WindowedSource source(input, 0, failAt);
  return runStatements<Shape>(source, Statement::SingleReads);
}

template <typename Shape>
StatementOutcome byWholeStatement(const std::string &input, std::size_t blockSize,
                                  Statement statement, std::size_t failAt = std::string::npos) {
  WindowedSource source(input, blockSize, failAt);
  return runStatements<Shape>(source, statement);
}

template <typename Shape = UsualShape> void expectSameOutcome(const std::string &input) {
  const StatementOutcome expected = bySingleReads<Shape>(input);
  constexpr std::size_t LENGTH = RECORD_LENGTH<Shape>;
  for (const std::size_t blockSize :
       {std::size_t{1024}, LENGTH, LENGTH + 6, std::size_t{13}, std::size_t{1}}) {
    for (const Statement statement : WHOLE_STATEMENTS) {
      ASSERT_EQ(byWholeStatement<Shape>(input, blockSize, statement), expected)
          << "input \"" << input << "\" block " << blockSize << " statement "
          << static_cast<int>(statement);
    }
  }
}

// A record as a program writes it, with number fields of the given lengths.
std::string recordOf(std::string_view text, const std::vector<std::string> &fields) {
  std::string record = "'" + std::string(text) + "'";
  for (const std::string &field : fields)
    record += " " + field;
  return record + "\r\n";
}

// A record of Shape with every run of its width: digits from pattern, or
// the other digits for the second of two records, and a text of letters,
// digits, blanks and separators.
template <typename Shape> std::string recordOfShape(bool second = false) {
  const std::string pattern = second ? "9080706050" : "1234567890";
  const std::string letters = second ? "A-2 B/C,*(" : "00001001xy";
  std::string text;
  for (std::size_t at = 0; at < Shape::TEXT_LENGTH; ++at)
    text += letters[at % letters.size()];
  std::vector<std::string> fields;
  std::size_t next = 0;
  for (const std::size_t width : Shape::RUN_WIDTHS) {
    std::string field;
    for (std::size_t digit = 0; digit < width; ++digit)
      field += pattern[next++ % pattern.size()];
    fields.push_back(field);
  }
  return recordOf(text, fields);
}

// --- The usual shape ---

const std::string CANONICAL = recordOf("00001001", {"12345678", "09012345", "00012345", "1500"});
const std::string FOLLOWING = recordOf("A-2 B/C,", {"99999999", "00000000", "1", "0000"});

TEST(WholeRecordRead, CanonicalRecordsGiveTheirValues) {
  for (const Statement statement : WHOLE_STATEMENTS) {
    const StatementOutcome outcome =
        byWholeStatement<UsualShape>(CANONICAL + FOLLOWING + CANONICAL, 1024, statement);
    ASSERT_EQ(outcome.stop, "no error stop");
    const std::vector<std::string> first(outcome.values.begin(), outcome.values.begin() + 5);
    EXPECT_EQ(first, (std::vector<std::string>{"00001001", bitsOf(12345678), bitsOf(9012345),
                                               bitsOf(12345), bitsOf(1500)}));
    EXPECT_EQ(outcome.values[5], "A-2 B/C,");
    EXPECT_EQ(outcome.values[9], bitsOf(0));
    EXPECT_EQ(outcome.rest, "");
  }
}

// Every length of every field from 1 to 9 digits (9 is beyond the tiers),
// and point ids of every kind of byte the tiers keep.
TEST(WholeRecordRead, EveryFieldLengthAndPointIdByte) {
  const std::string digits = "907654321";
  for (std::size_t field = 0; field < 4; ++field) {
    for (std::size_t length = 1; length <= digits.size(); ++length) {
      std::vector<std::string> fields = {"12345678", "09012345", "00012345", "1500"};
      fields[field] = digits.substr(0, length);
      expectSameOutcome(recordOf("00001001", fields) + CANONICAL + FOLLOWING);
    }
  }
  for (int byte = 0; byte < 256; ++byte) {
    std::string pointId = "0000100 ";
    pointId[static_cast<std::size_t>(byte) % 8] = static_cast<char>(byte);
    expectSameOutcome(recordOf(pointId, {"1", "2", "3", "4"}) + CANONICAL + FOLLOWING);
  }
}

// One byte of each class the reader tells apart, put in place of, inserted
// before and taken out at every position of the record.
TEST(WholeRecordRead, EveryOneByteChangeOfARecord) {
  // With the neighbours of each rule's edges: of the digits (/ and :), of a
  // blank (!) and of an apostrophe (& and ().
  const std::string REPLACEMENTS = std::string("7 '\",/*Z-+.:!&(\r\n\t") + '\0';
  const std::string record = CANONICAL;
  for (std::size_t position = 0; position < record.size(); ++position) {
    for (const char replacement : REPLACEMENTS) {
      std::string changed = record;
      changed[position] = replacement;
      expectSameOutcome(changed + FOLLOWING + CANONICAL);
      std::string inserted = record;
      inserted.insert(position, 1, replacement);
      expectSameOutcome(inserted + FOLLOWING + CANONICAL);
    }
    std::string shortened = record;
    shortened.erase(position, 1);
    expectSameOutcome(shortened + FOLLOWING + CANONICAL);
  }
}

// A refill that fails at a block boundary inside a record: the same values
// assigned before the stop, and the same stop, as the single reads.
TEST(WholeRecordRead, FailedRefillInsideARecord) {
  const std::string input = CANONICAL + CANONICAL + FOLLOWING;
  for (const std::size_t blockSize : {std::size_t{13}, std::size_t{20}, std::size_t{30}}) {
    for (std::size_t failAt = blockSize; failAt < input.size(); failAt += blockSize) {
      const StatementOutcome expected = bySingleReads<UsualShape>(input, failAt);
      ASSERT_EQ(expected.stop.substr(0, 5), "F6500");
      for (const Statement statement : WHOLE_STATEMENTS) {
        ASSERT_EQ(byWholeStatement<UsualShape>(input, blockSize, statement, failAt), expected)
            << "block " << blockSize << " failing at " << failAt;
      }
    }
  }
}

std::string randomRecords(std::mt19937_64 &random) {
  static const std::vector<std::string> PIECES = {
      "'00001001'", "'A B'", "12345678", "0012", "1500", " ",  " ",  "\t", ",",  "/", "'",
      "\"",         "(",     "*",        "2*",   "\r\n", "\n", "\r", "-1", ".5", "E3"};
  std::string input;
  for (int record = 0; record < STATEMENTS; ++record) {
    if (random() % 2 == 0) {
      std::vector<std::string> fields;
      for (int field = 0; field < 4; ++field)
        fields.push_back(std::to_string(random() % 100'000'000));
      input += recordOf("P" + std::to_string(10'000'000 + random() % 9'000'000).substr(1), fields);
      continue;
    }
    const std::size_t pieces = 1 + random() % 12;
    for (std::size_t count = 0; count < pieces; ++count)
      input += PIECES[random() % PIECES.size()];
    input += "\r\n";
  }
  return input;
}

TEST(WholeRecordRead, RandomRecords) {
  std::mt19937_64 random(23);
  for (int count = 0; count < 20000; ++count)
    expectSameOutcome(randomRecords(random));
}

// --- Shapes whose widths are not multiples of a word ---

// Texts and runs shorter than a word, longer than one and not a multiple of
// it, the longest run, a record shorter than a word after its apostrophe,
// the most runs, and a text of more than 64 bytes, which a block's end
// cuts at every one of its places.
using Shapes = testing::Types<UsualShape, RecordShape<0, 8>, RecordShape<1, 1>,
                              RecordShape<3, 5, 7>, RecordShape<7, 8, 1, 2>, RecordShape<9, 2, 6>,
                              RecordShape<16, 8>, RecordShape<17, 4, 8, 3>,
                              RecordShape<12, 3, 3, 3, 3, 3, 3, 3, 3>, RecordShape<70, 8>>;

template <typename Shape> class WholeRecordReadOfShape : public testing::Test {};
TYPED_TEST_SUITE(WholeRecordReadOfShape, Shapes);

// A record is checked at its fixed places a word at a time: every byte
// value at every one of its places, so that no byte next to a digit, a
// blank or a line end in value slips through a word test. For the usual
// shape, the canonical record with its leading zeros.
TYPED_TEST(WholeRecordReadOfShape, EveryByteValueAtEveryPlace) {
  constexpr bool USUAL = std::is_same_v<TypeParam, UsualShape>;
  const std::string record = USUAL ? CANONICAL : recordOfShape<TypeParam>();
  const std::string following = USUAL ? FOLLOWING : recordOfShape<TypeParam>(true);
  for (std::size_t position = 0; position < record.size(); ++position) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string changed = record;
      changed[position] = static_cast<char>(byte);
      ASSERT_NO_FATAL_FAILURE(expectSameOutcome<TypeParam>(changed + following));
    }
  }
}

// Each run one digit shorter and one longer than its width, which the
// fixed places decline and the record in the buffer takes up to the
// longest run.
TYPED_TEST(WholeRecordReadOfShape, RunsOneDigitShorterAndLonger) {
  const std::string following = recordOfShape<TypeParam>(true);
  for (std::size_t run = 0; run < TypeParam::RUN_COUNT; ++run) {
    const std::size_t at = TypeParam::RUN_STARTS[run];
    std::string shorter = recordOfShape<TypeParam>();
    shorter.erase(at, 1);
    std::string longer = recordOfShape<TypeParam>();
    longer.insert(at, 1, '5');
    for (const std::string &record : {shorter, longer})
      ASSERT_NO_FATAL_FAILURE(expectSameOutcome<TypeParam>(record + following + record));
  }
}

// Records at every offset from a block boundary, so that the buffer ends
// at every byte of one of them: a first record, which blanks before its
// end make longer, puts them in place.
TYPED_TEST(WholeRecordReadOfShape, RecordsAcrossBlockBoundaries) {
  const std::string record = recordOfShape<TypeParam>();
  const std::string following = recordOfShape<TypeParam>(true);
  const std::string shortest = recordOf(std::string(TypeParam::TEXT_LENGTH, 'q'),
                                        std::vector<std::string>(TypeParam::RUN_COUNT, "7"));
  for (std::size_t lead = 0; lead <= RECORD_LENGTH<TypeParam> + 8; ++lead) {
    std::string first = shortest;
    first.insert(first.size() - 2, lead, ' ');
    ASSERT_NO_FATAL_FAILURE(expectSameOutcome<TypeParam>(first + record + following));
  }
}

// The tier at the fixed places against the value-by-value reading, on the
// record and each one-byte change of it, given the record as a source's
// view has it (up to its first CR or LF), and views one byte shorter and
// longer. A record it takes is read by the value-by-value reading to the
// same values, with no error stop and the record end reached; a view of
// another length is declined.
TYPED_TEST(WholeRecordReadOfShape, FixedPlacesAgreeWithTheValueByValueReading) {
  using Values = textio::FixedPlacesValues<TypeParam::TEXT_LENGTH, TypeParam::RUN_COUNT>;
  const std::string record = recordOfShape<TypeParam>();
  ASSERT_EQ(record.size(), RECORD_LENGTH<TypeParam>);
  std::vector<std::string> records = {record};
  for (std::size_t position = 0; position < record.size(); ++position) {
    for (const char replacement : std::string("7 '\",/*Z:!&(\r\n\t") + '\0') {
      records.push_back(record);
      records.back()[position] = replacement;
    }
  }
  int taken = 0;
  for (const std::string &candidate : records) {
    const std::string view = candidate.substr(0, candidate.find_first_of("\r\n"));
    for (const std::string &other : {view.substr(0, view.size() - 1), view + "3"}) {
      Values ignored{};
      if (other.size() != TypeParam::LENGTH) {
        ASSERT_FALSE(textio::takeRecordAtFixedPlaces(TypeParam{}, other, ignored)) << other;
      }
    }
    Values values{};
    if (!textio::takeRecordAtFixedPlaces(TypeParam{}, view, values))
      continue;
    ++taken;
    WindowedSource source(view + "\r\n", 1024);
    textio::FreeFormatReader reader(source);
    Variables<TypeParam> variables;
    ASSERT_FALSE(testing_support::stopOf([&] {
      reader.readCharacterAndDoubles(variables.text, variables.targets);
    })) << "\""
        << candidate << "\"";
    EXPECT_EQ(source.rest(), "");
    EXPECT_EQ(values.text, variables.text);
    // Each run's digits are those of its number, eight with leading zeros.
    for (std::size_t run = 0; run < values.digits.size(); ++run) {
      EXPECT_EQ(textio::numberOfRunDigits(values.digits[run]), variables.numbers[run]) << candidate;
      EXPECT_EQ(values.digits[run],
                textio::eightDigitOffsets(static_cast<std::uint32_t>(variables.numbers[run])))
          << candidate;
    }
  }
  // The record itself and the changes of its digits to other digits.
  EXPECT_GE(taken, 3);
}

// --- On a unit ---

// The same values, and the same platform calls, as the single reads, over
// a file of many blocks.
class UnitWholeRecordTest : public testing_support::UnitFixture {
protected:
  std::vector<double> readAll(Statement statement) {
    open(200, "records");
    units.rewindUnit(200);
    textio::FreeFormatReader reader(units.recordSource(200));
    Variables<UsualShape> variables;
    std::vector<double> values;
    while (!units.endOfFile(200)) {
      variables.read(reader, statement);
      values.push_back(static_cast<double>(variables.text[7]));
      values.insert(values.end(), variables.numbers.begin(), variables.numbers.end());
    }
    closeAll();
    return values;
  }
};

TEST_F(UnitWholeRecordTest, SameValuesAndCallsAsSingleReads) {
  std::string content;
  for (int record = 0; record < 200; ++record)
    content += recordOf("0000100" + std::to_string(record % 10),
                        {std::to_string(record * 7919), "09012345", "00012345", "1500"});
  platform.addFile("records", content);
  const std::vector<double> expected = readAll(Statement::SingleReads);
  ASSERT_EQ(expected.size(), 200u * 5);
  const std::size_t between = platform.calls().size();
  for (const Statement statement : WHOLE_STATEMENTS) {
    const std::size_t start = platform.calls().size();
    ASSERT_EQ(readAll(statement), expected);
    const std::vector<testing_support::PlatformCall> calls = platform.calls();
    ASSERT_EQ(calls.size(), start + between);
    for (std::size_t index = 0; index < between; ++index) {
      EXPECT_EQ(calls[index].kind, calls[start + index].kind) << "call " << index;
      EXPECT_EQ(calls[index].offset, calls[start + index].offset) << "call " << index;
      EXPECT_EQ(calls[index].count, calls[start + index].count) << "call " << index;
    }
  }
}

} // namespace
