// Where records end. The rule's own unit first: its search byte by byte on
// chosen cases, and the quicker search against it over every place of every
// end byte. Then a disk unit's records, in the places a block boundary makes
// hard: records of odd lengths whose CR, LF or CR LF falls on the last bytes
// of a block or just after it, runs of records of one length broken by one
// that is not, with a record end at every place of one of the run's length,
// whole records whose bytes a block ends among, and streams that end and
// then have more. Each file is read a byte at a time and a record at a time, against the records
// that the rule gives, with each block read once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "support/byte_at_a_time.h"
#include "support/unit_fixture.h"
#include "textio/record_end.h"

namespace testing_support {
namespace {

namespace record_end = textio::record_end;

// What a search found, as offsets into text, for messages that say it.
struct FoundAt {
  std::size_t end;
  std::size_t length;
  bool mayGoOn;
  bool operator==(const FoundAt &) const = default;
};

void PrintTo(const FoundAt &found, std::ostream *out) {
  *out << "{end " << found.end << ", length " << found.length
       << (found.mayGoOn ? ", may go on}" : "}");
}

template <typename Search> FoundAt foundIn(const std::string &text, Search search) {
  const record_end::Found found = search(text.data(), text.data() + text.size());
  return {static_cast<std::size_t>(found.end - text.data()), found.length, found.mayGoOn};
}

FoundAt byteByByte(const std::string &text) {
  return foundIn(text, record_end::findByteByByte);
}
FoundAt quick(const std::string &text) {
  return foundIn(text, record_end::find);
}

TEST(RecordEndRule, TheSearchByteByByteOnChosenBytes) {
  struct Case {
    std::string text;
    FoundAt expected;
  };
  const Case cases[] = {
      {"", {0, 0, false}},
      {"abc", {3, 0, false}},
      {"ab\r\ncd", {2, 2, false}},
      {"ab\ncd", {2, 1, false}},
      {"ab\rcd", {2, 1, false}},
      {"ab\n\rcd", {2, 1, false}},
      {"ab\r\r\n", {2, 1, false}},
      {"\n", {0, 1, false}},
      // A CR that ends the bytes may be the first half of a CR LF.
      {"ab\r", {2, 1, true}},
      {"\r", {0, 1, true}},
      // An LF that ends them is an end of its own.
      {"ab\n", {2, 1, false}},
      // Bytes below the blank that are not end bytes are text.
      {std::string("a\0\t\f\v\x0e\x1a", 7) + "\n", {7, 1, false}},
  };
  for (const Case &example : cases)
    EXPECT_EQ(byteByByte(example.text), example.expected) << testing::PrintToString(example.text);
}

// Text that the quick paths look at sixteen bytes at a time, of lengths
// about sixteen and its multiples, with a byte of interest at every place.
const std::vector<std::size_t> LENGTHS = [] {
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length <= 70; ++length)
    lengths.push_back(length);
  return lengths;
}();

TEST(RecordEndRule, TheQuickSearchFindsWhatTheByteByByteOneFinds) {
  const std::vector<std::string> marks = {
      "\r",           "\n",   "\r\n", "\n\r", "\r\r", "\t", std::string(1, '\0'),
      "\x0d\x0d\x0a", "\x80", "\xff", "\x0c"};
  for (const std::size_t length : LENGTHS) {
    const std::string plain(length, 'a');
    ASSERT_EQ(quick(plain), byteByByte(plain)) << length;
    for (const std::string &mark : marks) {
      for (std::size_t place = 0; place < length; ++place) {
        std::string text = plain;
        text.replace(place, std::min(mark.size(), length - place), mark);
        text.resize(length);
        ASSERT_EQ(quick(text), byteByByte(text))
            << testing::PrintToString(mark) << " at " << place << " of " << length;
      }
    }
  }
  // Any bytes, most of them low, so that end bytes come often.
  std::mt19937 random(26);
  for (int count = 0; count < 20000; ++count) {
    std::string text(random() % 90, ' ');
    for (char &byte : text)
      byte = static_cast<char>(random() % 4 == 0 ? random() % 256 : 'a' + random() % 26);
    ASSERT_EQ(quick(text), byteByByte(text)) << testing::PrintToString(text);
  }
}

// The offset of a record's end that the console and a device ask for is
// the search's.
TEST(RecordEndRule, TheFirstEndIsTheSearchsEnd) {
  struct Case {
    std::string_view text;
    std::size_t expected;
  };
  const Case cases[] = {
      {"", 0},     {"abc", 3},   {"ab\r\ncd", 2},   {"ab\ncd", 2},
      {"\rab", 0}, {"abc\r", 3}, {"a\tb\x1a\n", 4}, {"0123456789abcdefgh\r\n", 18}};
  for (const Case &example : cases)
    EXPECT_EQ(record_end::firstEndIn(example.text), example.expected)
        << testing::PrintToString(std::string(example.text));
}

using textio::DISK_BUFFER_SIZE;

// The records of content by the rule: a record ends at its first end byte
// (CR or LF), the pair (CR LF) being one record end, and a last record
// without an end is complete at the end of the file.
std::vector<std::string> recordsByTheRule(const std::string &content) {
  const std::string_view endBytes(record_end::END_BYTES.data(), record_end::END_BYTES.size());
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = std::min(content.find_first_of(endBytes, start), content.size());
    records.push_back(content.substr(start, end - start));
    start = end + (content.compare(end, textio::RECORD_END.size(), textio::RECORD_END) == 0
                       ? textio::RECORD_END.size()
                       : 1);
  }
  return records;
}

class RecordEndTest : public UnitFixture {
protected:
  // Reads content with width wide enough for every record, byte at a time
  // and with the record read of the unit, and expects the rule's records
  // and reads of whole blocks, each where the one before ended.
  void expectRecordsByTheRule(const std::string &content, const std::string &label) {
    const std::vector<std::string> expected = recordsByTheRule(content);
    for (const bool wholeRecords : {false, true}) {
      platform.clearCalls();
      platform.addFile("odd.gsi", content);
      open(100, "odd.gsi");
      std::vector<std::string> records;
      while (!units.endOfFile(100)) {
        if (!wholeRecords) {
          records.push_back(readRecord(100, WIDE));
          continue;
        }
        units.beginFileRead(100);
        std::string data(WIDE, ' ');
        data.resize(units.takeRecord(100, data));
        records.push_back(data);
      }
      closeAll();
      ASSERT_EQ(records, expected) << label << (wholeRecords ? ", record reads" : ", bytes");
      // Each block after the one before, the file's end asked at its size.
      std::uint64_t offset = 0;
      for (const PlatformCall &read : platform.callsOf(CallKind::ReadAt)) {
        EXPECT_EQ(read.offset, offset) << label;
        EXPECT_EQ(read.count, DISK_BUFFER_SIZE) << label;
        offset = std::min<std::uint64_t>(offset + DISK_BUFFER_SIZE, content.size());
      }
    }
  }

  static constexpr std::size_t WIDE = 2 * DISK_BUFFER_SIZE;
};

// A first record whose end falls at a given offset of the first block, by
// each kind of end, then odd-length records, each kind of end in turn, in
// runs of one length and then one that holds a tab or NUL, or a CR or LF
// that ends it early.
TEST_F(RecordEndTest, OddLengthRecordsAroundTheBlockEnd) {
  const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
  for (const std::size_t endAt : {DISK_BUFFER_SIZE - 3, DISK_BUFFER_SIZE - 2, DISK_BUFFER_SIZE - 1,
                                  DISK_BUFFER_SIZE, DISK_BUFFER_SIZE + 1}) {
    for (const std::string &firstEnd : ends) {
      for (const std::size_t length : {std::size_t{17}, std::size_t{43}, std::size_t{113}}) {
        std::string content = std::string(endAt, 'f') + firstEnd;
        for (std::size_t record = 0; record < 30; ++record) {
          std::string text(length, static_cast<char>('a' + record % 26));
          if (record % 7 == 6)
            text[length / 2] = record % 2 == 0 ? '\t' : '\0';
          if (record % 9 == 4)
            text[length / 3] = record % 2 == 0 ? '\r' : '\n';
          content += text + ends[record / 10];
        }
        ASSERT_NO_FATAL_FAILURE(expectRecordsByTheRule(
            content, "end at " + std::to_string(endAt) + ", length " + std::to_string(length)));
      }
    }
  }
}

// A CR or an LF at every place of a record of the last record's length:
// lengths about the sixteen bytes looked at at once and their multiples.
TEST_F(RecordEndTest, ARecordEndAtEveryPlaceOfARecordOfTheLastLength) {
  for (const std::size_t length : {16u, 17u, 31u, 32u, 33u, 46u, 47u, 48u, 112u, 113u}) {
    const std::string record(length, 'r');
    for (std::size_t place = 0; place < length; ++place) {
      for (const char end : {'\r', '\n'}) {
        std::string changed = record;
        changed[place] = end;
        const std::string content = record + "\r\n" + record + "\r\n" + changed + "\r\n" + record +
                                    "\r\n" + record + "\r\n";
        ASSERT_NO_FATAL_FAILURE(expectRecordsByTheRule(
            content, "length " + std::to_string(length) + ", end at " + std::to_string(place)));
      }
    }
  }
}

// The last byte of a block is a record's last data byte, its CR, or the LF
// of its CR LF, and the next block holds a single byte more, or nothing.
TEST_F(RecordEndTest, ASingleByteLeftAfterTheBlock) {
  const std::string block = std::string(DISK_BUFFER_SIZE - 2, 'b');
  const std::vector<std::string> contents = {
      block + "c\r" + "d", block + "c\r" + "\n",  block + "\r\n" + "e",  block + "cc" + "\r",
      block + "cc" + "\n", block + "c\r",         block + "\r\n",        block + "c\n" + "\r",
      block + "cc" + "x",  block + "\r\r" + "\n", block + "\n\r" + "\n",
  };
  for (std::size_t index = 0; index < contents.size(); ++index)
    ASSERT_NO_FATAL_FAILURE(
        expectRecordsByTheRule(contents[index], "case " + std::to_string(index)));
}

// A stream whose writer pauses: a read of no bytes, then more. What was
// read before the pause, a record without its end or a CR waiting for its
// LF, is neither lost nor doubled, and the end-of-file test between reads
// keeps the bytes that its read brings.
TEST_F(RecordEndTest, AStreamThatEndsAndThenHasMore) {
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {{"one\r\ntw", "", "o\r\n"}, {"one", "tw", "o"}},
      {{"ab", "", "c\n"}, {"ab", "c"}},
      {{"ab\r", "", "\ncd\n"}, {"ab", "", "cd"}},
      {{"ab\r", "\ncd"}, {"ab", "cd"}},
      {{"x", "", "y"}, {"x", "y"}},
      // The end-of-file test that reads no bytes ends the file.
      {{"x", "", "", "y"}, {"x"}},
      {{"", "z\r\n"}, {}},
  };
  for (const Case &example : cases) {
    for (const bool wholeRecords : {false, true}) {
      platform.addPipe("fifo", example.chunks);
      open(100, "fifo", textio::UnitAction::Read);
      std::vector<std::string> records;
      while (!units.endOfFile(100)) {
        if (!wholeRecords) {
          records.push_back(readRecord(100));
          continue;
        }
        units.beginFileRead(100);
        std::string data(112, ' ');
        data.resize(units.takeRecord(100, data));
        records.push_back(data);
      }
      closeAll();
      EXPECT_EQ(records, example.records)
          << testing::PrintToString(example.chunks) << (wholeRecords ? ", record reads" : "");
    }
  }
}

// Whole records taken from the unit's view where they end in it, and copied
// where they do not: records of a few lengths placed so that the block ends
// at every place of the second one, its CR and its LF, each read by
// takeWholeRecord and by takeRecord into a buffer, with the same bytes and
// the same reads. A spill smaller than a record gives the record's first
// bytes and still passes the record.
TEST_F(RecordEndTest, AWholeRecordFromTheViewIsTheRecordTakenIntoABuffer) {
  const std::string record = "'ABCDEFGH',123.45678,90.12345,12.345,1.500";
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, record.size()}) {
    const std::string second = record.substr(0, length);
    for (std::size_t place = 0; place <= second.size() + 2; ++place) {
      const std::string content = std::string(DISK_BUFFER_SIZE - place - 2, 'p') + "\r\n" + second +
                                  "\r\n" + record + "\r\n";
      for (const std::size_t spill : {std::size_t{8}, std::size_t{2 * DISK_BUFFER_SIZE}}) {
        std::vector<std::vector<std::string>> outcomes;
        std::vector<std::size_t> reads;
        for (const bool whole : {false, true}) {
          platform.clearCalls();
          platform.addFile("scratch", content);
          open(200, "scratch");
          textio::UnitConnection &unit = units.connectedUnit(200);
          std::vector<std::string> records;
          std::vector<char> buffer(spill);
          while (!unit.endOfFile()) {
            if (whole) {
              records.emplace_back(unit.takeWholeRecord(buffer));
              continue;
            }
            unit.beginFileRead();
            records.emplace_back(buffer.data(), unit.takeRecord(buffer));
          }
          closeAll();
          outcomes.push_back(records);
          reads.push_back(platform.callCount(CallKind::ReadAt));
        }
        const std::string label = std::to_string(length) + "-byte record, block ending at " +
                                  std::to_string(place) + ", spill " + std::to_string(spill);
        EXPECT_EQ(outcomes[1], outcomes[0]) << label;
        EXPECT_EQ(reads[1], reads[0]) << label;
        ASSERT_EQ(outcomes[0].size(), 3u) << label;
        EXPECT_EQ(outcomes[0][1], second.substr(0, spill)) << label;
      }
    }
  }
}

} // namespace
} // namespace testing_support
