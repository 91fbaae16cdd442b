// The paths over a source's view of a record against the byte-at-a-time
// reading: the free-format reader's values from views of blocks of many
// sizes against the same statements fed one byte at a time, and the unit
// table's record read, skip and record write against a byte at a time,
// putChars and endRecord, with the same bytes and the same platform calls.
#include <gtest/gtest.h>

#include <array>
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

// What a sequence of read statements made of the input: the variables after
// each statement, where it stopped, and the error stop if one came.
struct ReadOutcome {
  std::vector<std::string> values;
  std::string rest;
  int errorNumber = 0;
  bool operator==(const ReadOutcome &) const = default;
};

template <typename Source> ReadOutcome readStatements(Source &source) {
  ReadOutcome outcome;
  textio::FreeFormatReader reader(source);
  std::array<char, 8> pointId{};
  std::array<std::array<char, 8>, 4> fields{};
  const std::optional<textio::ErrorStop> stop = testing_support::stopOf([&] {
    for (int statement = 0; statement < 4; ++statement) {
      reader.beginFreeFormatRead();
      reader.readCharacterValue(pointId);
      for (std::array<char, 8> &field : fields)
        reader.readCharacterValue(field);
      reader.endFreeFormatRead();
      outcome.values.emplace_back(pointId.data(), pointId.size());
      for (const std::array<char, 8> &field : fields)
        outcome.values.emplace_back(field.data(), field.size());
    }
  });
  outcome.errorNumber = stop ? static_cast<int>(stop->number()) : 0;
  outcome.rest = source.rest();
  return outcome;
}

// Records built from the pieces that matter to the reader's rules: digits,
// blanks, tabs, separators, delimiters, parentheses, repeat marks, CR and LF.
std::string randomInput(std::mt19937_64 &random) {
  static const std::vector<std::string> PIECES = {
      "'00001001'", "12345678", "0012", " ",  " ",     "\t",    ",",       "/",    "'",
      "\"",         "''",       "(",    ")",  "*",     "2*",    "3*7",     "\r\n", "\n",
      "\r",         "1.5E3",    "-0",   "AB", "\"X\"", "'A B'", "09012345"};
  std::string input;
  const std::size_t pieces = 1 + random() % 40;
  for (std::size_t count = 0; count < pieces; ++count)
    input += PIECES[random() % PIECES.size()];
  return input + "\r\n";
}

TEST(BufferedFreeFormatRead, SameValuesAndStopsAsByteAtATime) {
  std::mt19937_64 random(5);
  for (int count = 0; count < 40000; ++count) {
    const std::string input = randomInput(random);
    WindowedSource plain(input, 0);
    const ReadOutcome expected = readStatements(plain);
    for (const std::size_t blockSize : {1024u, 1u, 7u, 45u}) {
      WindowedSource buffered(input, blockSize);
      ASSERT_EQ(readStatements(buffered), expected)
          << "input \"" << input << "\" block " << blockSize;
    }
  }
}

TEST(BufferedFreeFormatRead, ScratchRecordsAcrossBlockBoundaries) {
  std::string input;
  for (int record = 0; record < 4; ++record)
    input += "'0000100" + std::to_string(record) + "' 12345678 09012345 00012345 1500\r\n";
  WindowedSource plain(input, 0);
  const ReadOutcome expected = readStatements(plain);
  ASSERT_EQ(expected.errorNumber, 0);
  for (std::size_t blockSize = 1; blockSize <= input.size(); ++blockSize) {
    WindowedSource buffered(input, blockSize);
    ASSERT_EQ(readStatements(buffered), expected) << "block " << blockSize;
  }
}

class BulkUnitReadTest : public testing_support::UnitFixture {
protected:
  // The "(aN)" read from the unit's view of the record, a piece at a time.
  std::string readRecordInBulk(int unit, std::size_t width) {
    units.beginFileRead(unit);
    textio::RecordSource &source = units.recordSource(unit);
    std::string data;
    for (;;) {
      const std::string_view bytes = source.recordBytes().substr(0, width - data.size());
      data += bytes;
      source.consume(bytes.size());
      if (data.size() == width || source.recordEndsHere() || !source.bringMoreOfRecord())
        break;
    }
    units.skipRestOfRecord(unit);
    return data;
  }

  // The same read as one statement.
  std::string readWholeRecord(int unit, std::size_t width) {
    units.beginFileRead(unit);
    std::string data(width, ' ');
    data.resize(units.takeRecord(unit, data));
    return data;
  }

  std::vector<std::string> readAllInBulk(int unit, std::size_t width, bool wholeRecords = false) {
    std::vector<std::string> records;
    while (!units.endOfFile(unit))
      records.push_back(wholeRecords ? readWholeRecord(unit, width)
                                     : readRecordInBulk(unit, width));
    return records;
  }

  // The platform calls logged from index start on.
  std::vector<std::string> callLogFrom(std::size_t start) const {
    std::vector<std::string> log;
    for (std::size_t index = start; index < platform.calls().size(); ++index) {
      const testing_support::PlatformCall &call = platform.calls()[index];
      log.push_back(std::string(testing_support::callKindName(call.kind)) + " " + call.target +
                    " " + std::to_string(call.offset) + " " + std::to_string(call.count) + " " +
                    call.data);
    }
    return log;
  }

  // content read byte at a time, then with the bulk record data read and
  // skip, then with whole-record reads: the same records and platform calls.
  void expectBulkReadsMatch(const std::string &content, std::size_t width) {
    platform.clearCalls();
    platform.addFile("bytes.gsi", content);
    open(100, "bytes.gsi");
    std::size_t start = platform.calls().size();
    const std::vector<std::string> expected = readAllRecords(100, width);
    const std::vector<std::string> expectedLog = callLogFrom(start);
    closeAll();
    for (const bool wholeRecords : {false, true}) {
      open(100, "bytes.gsi");
      start = platform.calls().size();
      ASSERT_EQ(readAllInBulk(100, width, wholeRecords), expected)
          << "content \"" << content << "\", width " << width << ", whole records " << wholeRecords;
      ASSERT_EQ(callLogFrom(start), expectedLog);
      closeAll();
    }
  }
};

std::string randomFileContent(std::mt19937_64 &random) {
  static const std::vector<std::string> PIECES = {"\r\n",
                                                  "\n",
                                                  "\r",
                                                  "x",
                                                  "0123456789",
                                                  std::string(100, 'a'),
                                                  std::string(1000, 'b'),
                                                  std::string(112, 'c'),
                                                  "\x1a",
                                                  std::string(1, '\0')};
  std::string content;
  const std::size_t pieces = random() % 30;
  for (std::size_t count = 0; count < pieces; ++count)
    content += PIECES[random() % PIECES.size()];
  return content;
}

TEST_F(BulkUnitReadTest, BulkRecordReadMatchesByteAtATime) {
  std::mt19937_64 random(17);
  for (int count = 0; count < 300; ++count) {
    const std::string content = randomFileContent(random);
    ASSERT_NO_FATAL_FAILURE(expectBulkReadsMatch(content, 1 + random() % 200));
  }
}

// Lines of about the record's width, the case read without searching: one
// byte changed at every place to each byte near the record ends, and the
// lines at every offset from a block boundary, so that the buffer ends
// inside, at and just after each of them.
TEST_F(BulkUnitReadTest, LinesOfTheRecordWidthMatchByteAtATime) {
  constexpr std::size_t WIDTH = 112;
  const std::string changes = std::string("\0\t\n\r\x0e\x1a \x7f\x80\xff", 10);
  std::vector<std::string> contents;
  for (const std::size_t length : {WIDTH - 1, WIDTH, WIDTH + 1}) {
    for (const std::string ending : {"\r\n", "\n", "\r", "\r\r\n", ""}) {
      const std::string line(length, 'g');
      for (std::size_t position = 0; position < length; position += 3) {
        for (const char change : changes) {
          std::string changed = line;
          changed[position] = change;
          contents.push_back(changed + ending + line + "\r\n");
        }
      }
      for (std::size_t lead = 0; lead < 120; ++lead)
        contents.push_back(std::string(900 + lead, 'y') + "\r\n" + line + ending + line + "\r\n" +
                           line + ending);
    }
  }
  for (const std::string &content : contents)
    ASSERT_NO_FATAL_FAILURE(expectBulkReadsMatch(content, WIDTH));
}

// The record read from the buffer at its exact boundaries: after a first
// line, the buffer holds the record and k more bytes (k = 0: its CR LF lies
// in the next block; 1: its CR here and its LF there; 2: both here), for
// widths that are and are not a multiple of the eight bytes looked at at
// once, and with a byte below 14 (no record end) at its last place or in
// the last word.
TEST_F(BulkUnitReadTest, RecordsAtTheBufferEndMatchByteAtATime) {
  for (const std::size_t width : {1u, 7u, 8u, 9u, 15u, 17u, 64u, 112u, 113u}) {
    for (const std::size_t more : {0u, 1u, 2u, 3u}) {
      const std::string first(textio::DISK_BUFFER_SIZE - 2 - width - more, 'f');
      const std::string record(width, 'r');
      std::string lowLast = record;
      lowLast.back() = '\x0b';
      std::string lowInLastWord = record;
      lowInLastWord[width - 1 - (width - 1) % 8] = '\x01';
      for (const std::string &line : {record, lowLast, lowInLastWord})
        ASSERT_NO_FATAL_FAILURE(
            expectBulkReadsMatch(first + "\r\n" + line + "\r\n" + record + "\r\n", width))
            << "width " << width << ", " << more << " more";
    }
  }
}

class RecordWriteTest : public testing_support::UnitFixture {
protected:
  // The records written with putChars and endRecord, then with putRecord:
  // the same file and the same writes, at the same offsets.
  // put(unit, record) is the statement compared, putRecord unless given.
  template <typename Put>
  void expectRecordWritesMatch(const std::vector<std::string> &records, Put put) {
    platform.clearCalls();
    open(200, "one");
    for (const std::string &record : records)
      writeRecord(200, record);
    units.rewindUnit(200);
    const std::size_t split = platform.calls().size();
    open(300, "two");
    for (const std::string &record : records)
      put(300, record);
    units.rewindUnit(300);
    closeAll();

    EXPECT_EQ(platform.contents("two"), platform.contents("one"));
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (std::size_t index = 0; index < platform.calls().size(); ++index) {
      const testing_support::PlatformCall &call = platform.calls()[index];
      if (call.kind != testing_support::CallKind::WriteAt)
        continue;
      (index < split ? first : second).push_back(std::to_string(call.offset) + " " + call.data);
    }
    EXPECT_EQ(second, first);
    EXPECT_FALSE(first.empty());
  }
  void expectRecordWritesMatch(const std::vector<std::string> &records) {
    expectRecordWritesMatch(records, [&](int unit, const std::string &record) {
      units.beginFileWrite(unit);
      units.putRecord(unit, record);
    });
  }
};

// A record put into a buffer that has room for it and k more bytes: k = 0,
// its CR LF does not fit; 1, its LF does not; 2, it fits exactly.
TEST_F(RecordWriteTest, RecordsAtTheBufferEndMatchPutCharsAndEndRecord) {
  for (const std::size_t length : {1u, 7u, 8u, 42u, 58u, 1022u}) {
    for (const std::size_t more : {0u, 1u, 2u, 3u}) {
      if (length + more > textio::DISK_BUFFER_SIZE - 2)
        continue;
      const std::string first(textio::DISK_BUFFER_SIZE - 2 - length - more, 'f');
      ASSERT_NO_FATAL_FAILURE(
          expectRecordWritesMatch({first, std::string(length, 'r'), std::string(5, 's')}))
          << "length " << length << ", " << more << " more";
    }
  }
}

TEST_F(RecordWriteTest, RecordWriteMatchesPutCharsAndEndRecord) {
  std::mt19937_64 random(19);
  std::vector<std::string> records;
  for (int count = 0; count < 400; ++count)
    records.push_back(std::string(random() % 70, static_cast<char>('a' + count % 26)));
  records.push_back(std::string(3000, 'z'));
  records.push_back(std::string(1022, 'y'));
  ASSERT_NO_FATAL_FAILURE(expectRecordWritesMatch(records));
  EXPECT_GT(platform.callCount(testing_support::CallKind::WriteAt), 20u);
}

// Records of a length known where they are made, made in the room left or
// in bytes of their own, from every place of the buffer's end: a first
// record of every length up to theirs and its CR LF. From the second round
// on the files are there at the open, so each unit starts reading, and its
// first record has no room and is made in bytes of its own.
TEST_F(RecordWriteTest, RecordsMadeInPlaceMatchPutCharsAndEndRecord) {
  constexpr std::size_t LENGTH = 58;
  const auto makeInPlace = [&](int unit, const std::string &record) {
    if (record.size() != LENGTH) {
      units.beginFileWrite(unit);
      units.putRecord(unit, record);
      return;
    }
    units.connectedUnit(unit).putRecordMadeBy<LENGTH>(
        [&](char *bytes) { std::copy(record.begin(), record.end(), bytes); });
  };
  for (std::size_t first = 0; first <= LENGTH + 2; ++first) {
    std::vector<std::string> records = {std::string(first, 'f')};
    for (int count = 0; count < 40; ++count)
      records.push_back(std::string(LENGTH, static_cast<char>('a' + count % 26)));
    ASSERT_NO_FATAL_FAILURE(expectRecordWritesMatch(records, makeInPlace)) << "first " << first;
  }
}

} // namespace
