// The whole-statement read of one character value and several doubles,
// with its shortcut for records of scratch's shape taken from a source's
// buffer, against the same statement made of single reads fed one byte at a
// time: the same values, the same error stop and the same position after,
// for every shape the shortcut takes and every one-byte change of them.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/string_record_source.h"
#include "support/unit_fixture.h"
#include "support/windowed_record_source.h"
#include "textio/free_format_reader.h"

namespace {

using testing_support::StringRecordSource;
using testing_support::WindowedSource;

// The variables after each statement (doubles by their bits), the error
// stop that ended the statements, if any, and the bytes left unread.
struct StatementOutcome {
  std::vector<std::string> values;
  std::string stop;
  std::string rest;
  bool operator==(const StatementOutcome &) const = default;
};

constexpr int STATEMENTS = 3;

template <typename Read> StatementOutcome runStatements(StringRecordSource &source, Read read) {
  StatementOutcome outcome;
  textio::FreeFormatReader reader(source);
  std::array<char, 8> pointId{'n', 'o', 't', ' ', 's', 'e', 't', '!'};
  std::array<double, 4> numbers = {-1.5, -2.5, -3.5, -4.5};
  const std::optional<textio::ErrorStop> stop = testing_support::stopOf([&] {
    for (int statement = 0; statement < STATEMENTS; ++statement) {
      read(reader, pointId, numbers);
      outcome.values.emplace_back(pointId.data(), pointId.size());
      for (const double number : numbers)
        outcome.values.push_back(std::to_string(std::bit_cast<std::uint64_t>(number)));
    }
  });
  // What a stopped statement had assigned before its stop.
  if (stop) {
    outcome.values.emplace_back(pointId.data(), pointId.size());
    for (const double number : numbers)
      outcome.values.push_back(std::to_string(std::bit_cast<std::uint64_t>(number)));
  }
  outcome.stop = testing_support::describe(stop);
  outcome.rest = source.rest();
  return outcome;
}

StatementOutcome bySingleReads(const std::string &input, std::size_t failAt = std::string::npos) {
  WindowedSource source(input, 0, failAt);
  return runStatements(source, [](textio::FreeFormatReader &reader, std::array<char, 8> &pointId,
                                  std::array<double, 4> &numbers) {
    reader.beginFreeFormatRead();
    reader.readCharacterValue(pointId);
    for (double &number : numbers)
      reader.readDoubleValue(number);
    reader.endFreeFormatRead();
  });
}

StatementOutcome byWholeStatement(const std::string &input, std::size_t blockSize,
                                  std::size_t failAt = std::string::npos) {
  WindowedSource source(input, blockSize, failAt);
  return runStatements(source, [](textio::FreeFormatReader &reader, std::array<char, 8> &pointId,
                                  std::array<double, 4> &numbers) {
    const std::array<double *, 4> targets = {&numbers[0], &numbers[1], &numbers[2], &numbers[3]};
    reader.readCharacterAndDoubles(pointId, targets);
  });
}

void expectSameOutcome(const std::string &input) {
  const StatementOutcome expected = bySingleReads(input);
  for (const std::size_t blockSize :
       {std::size_t{1024}, std::size_t{44}, std::size_t{50}, std::size_t{13}, std::size_t{1}}) {
    ASSERT_EQ(byWholeStatement(input, blockSize), expected)
        << "input \"" << input << "\" block " << blockSize;
  }
}

// A record as pass 1 writes it, with number fields of the given lengths.
std::string scratchRecord(std::string_view pointId, const std::vector<std::string> &fields) {
  std::string record = "'" + std::string(pointId) + "'";
  for (const std::string &field : fields)
    record += " " + field;
  return record + "\r\n";
}

const std::string CANONICAL =
    scratchRecord("00001001", {"12345678", "09012345", "00012345", "1500"});
const std::string FOLLOWING = scratchRecord("A-2 B/C,", {"99999999", "00000000", "1", "0000"});

TEST(RecordStatementShortcut, CanonicalRecordsGiveTheirValues) {
  const StatementOutcome outcome = byWholeStatement(CANONICAL + FOLLOWING + CANONICAL, 1024);
  ASSERT_EQ(outcome.stop, "no error stop");
  const std::vector<std::string> first(outcome.values.begin(), outcome.values.begin() + 5);
  const auto bits = [](double value) {
    return std::to_string(std::bit_cast<std::uint64_t>(value));
  };
  EXPECT_EQ(first, (std::vector<std::string>{"00001001", bits(12345678), bits(9012345), bits(12345),
                                             bits(1500)}));
  EXPECT_EQ(outcome.values[5], "A-2 B/C,");
  EXPECT_EQ(outcome.values[9], bits(0));
  EXPECT_EQ(outcome.rest, "");
}

// Every length of every field from 1 to 9 digits (9 is beyond the
// shortcut), and point ids of every kind of byte the shortcut keeps.
TEST(RecordStatementShortcut, EveryFieldLengthAndPointIdByte) {
  const std::string digits = "907654321";
  for (std::size_t field = 0; field < 4; ++field) {
    for (std::size_t length = 1; length <= digits.size(); ++length) {
      std::vector<std::string> fields = {"12345678", "09012345", "00012345", "1500"};
      fields[field] = digits.substr(0, length);
      expectSameOutcome(scratchRecord("00001001", fields) + CANONICAL + FOLLOWING);
    }
  }
  for (int byte = 0; byte < 256; ++byte) {
    std::string pointId = "0000100 ";
    pointId[static_cast<std::size_t>(byte) % 8] = static_cast<char>(byte);
    expectSameOutcome(scratchRecord(pointId, {"1", "2", "3", "4"}) + CANONICAL + FOLLOWING);
  }
}

// The usual record is checked at its fixed places a word at a time: every
// byte value at every one of its places, so that no byte next to a digit,
// a blank or a line end in value slips through a word test.
TEST(RecordStatementShortcut, EveryByteValueAtEveryPlaceOfTheUsualRecord) {
  for (std::size_t position = 0; position < CANONICAL.size(); ++position) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string changed = CANONICAL;
      changed[position] = static_cast<char>(byte);
      expectSameOutcome(changed + FOLLOWING);
    }
  }
}

// One byte of each class the reader tells apart, put in place of, inserted
// before and taken out at every position of the record.
TEST(RecordStatementShortcut, EveryOneByteChangeOfARecord) {
  const std::string REPLACEMENTS = std::string("7 '\",/*Z-+.\r\n\t") + '\0';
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

// Records of scratch's shape at every offset from a block boundary, so that
// the buffer ends at every byte of one of them: a first record, which
// blanks before its end make longer, puts them in place.
TEST(RecordStatementShortcut, RecordsAcrossBlockBoundaries) {
  for (std::size_t lead = 0; lead <= 50; ++lead) {
    const std::string first = "'00001001' 1 2 3 4" + std::string(lead, ' ') + "\r\n";
    expectSameOutcome(first + CANONICAL + FOLLOWING);
  }
}

// A refill that fails at a block boundary inside a record: the same values
// assigned before the stop, and the same stop, as the single reads.
TEST(RecordStatementShortcut, FailedRefillInsideARecord) {
  const std::string input = CANONICAL + CANONICAL + FOLLOWING;
  for (const std::size_t blockSize : {std::size_t{13}, std::size_t{20}, std::size_t{30}}) {
    for (std::size_t failAt = blockSize; failAt < input.size(); failAt += blockSize) {
      const StatementOutcome expected = bySingleReads(input, failAt);
      ASSERT_EQ(expected.stop.substr(0, 5), "F6500");
      ASSERT_EQ(byWholeStatement(input, blockSize, failAt), expected)
          << "block " << blockSize << " failing at " << failAt;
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
      input +=
          scratchRecord("P" + std::to_string(10'000'000 + random() % 9'000'000).substr(1), fields);
      continue;
    }
    const std::size_t pieces = 1 + random() % 12;
    for (std::size_t count = 0; count < pieces; ++count)
      input += PIECES[random() % PIECES.size()];
    input += "\r\n";
  }
  return input;
}

TEST(RecordStatementShortcut, RandomRecords) {
  std::mt19937_64 random(23);
  for (int count = 0; count < 20000; ++count)
    expectSameOutcome(randomRecords(random));
}

// On a unit: the same values, and the same platform calls, as the single
// reads, over a scratch file of many blocks.
class UnitRecordStatementTest : public testing_support::UnitFixture {
protected:
  std::vector<double> readAll(bool wholeStatements) {
    open(200, "scratch");
    units.rewindUnit(200);
    textio::FreeFormatReader reader(units.recordSource(200));
    std::array<char, 8> pointId{};
    std::array<double, 4> numbers{};
    const std::array<double *, 4> targets = {&numbers[0], &numbers[1], &numbers[2], &numbers[3]};
    std::vector<double> values;
    while (!units.endOfFile(200)) {
      if (wholeStatements) {
        reader.readCharacterAndDoubles(pointId, targets);
      } else {
        reader.beginFreeFormatRead();
        reader.readCharacterValue(pointId);
        for (double &number : numbers)
          reader.readDoubleValue(number);
        reader.endFreeFormatRead();
      }
      values.push_back(static_cast<double>(pointId[7]));
      values.insert(values.end(), numbers.begin(), numbers.end());
    }
    closeAll();
    return values;
  }
};

TEST_F(UnitRecordStatementTest, SameValuesAndCallsAsSingleReads) {
  std::string content;
  for (int record = 0; record < 200; ++record)
    content += scratchRecord("0000100" + std::to_string(record % 10),
                             {std::to_string(record * 7919), "09012345", "00012345", "1500"});
  platform.addFile("scratch", content);
  const std::vector<double> expected = readAll(false);
  const std::size_t between = platform.calls().size();
  ASSERT_EQ(readAll(true), expected);
  ASSERT_EQ(expected.size(), 200u * 5);
  const std::vector<testing_support::PlatformCall> calls = platform.calls();
  ASSERT_EQ(calls.size(), 2 * between);
  for (std::size_t index = 0; index < between; ++index) {
    EXPECT_EQ(calls[index].kind, calls[between + index].kind) << "call " << index;
    EXPECT_EQ(calls[index].offset, calls[between + index].offset) << "call " << index;
    EXPECT_EQ(calls[index].count, calls[between + index].count) << "call " << index;
  }
}

} // namespace
