// The byte-word tests, the eight-digit parser and the eight-digit writer
// against the same work done a byte at a time: every byte value at every
// place of a word, digit strings at the edges of their range, and counts of
// bytes that are not a multiple of eight.
#include "textio/numeric/byte_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using textio::WORD_BYTES;

bool littleEndian() {
  return std::endian::native == std::endian::little;
}

std::string eightDigitText(std::uint32_t value) {
  std::string text(WORD_BYTES, '0');
  for (std::size_t position = WORD_BYTES; position-- > 0; value /= 10)
    text[position] = static_cast<char>('0' + value % 10);
  return text;
}

TEST(ByteWords, NonDigitBytesMarksExactlyTheBytesThatAreNoDigits) {
  for (std::size_t place = 0; place < WORD_BYTES; ++place) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string text = "31415926";
      text[place] = static_cast<char>(byte);
      const bool digit = byte >= '0' && byte <= '9';
      // The byte of the word that holds the text's byte at place.
      const std::size_t lane = littleEndian() ? place : WORD_BYTES - 1 - place;
      const std::uint64_t expected = digit ? 0 : std::uint64_t{0x80} << (8 * lane);
      ASSERT_EQ(textio::nonDigitBytes(textio::offsetsAt(text.data())), expected)
          << "byte " << byte << " at " << place;
    }
  }
}

// Every byte value at every place, beside bytes of 0, 1 and 128, where a
// carry or a borrow between bytes would show.
TEST(ByteWords, ZeroBytesMarksExactlyTheZeroBytes) {
  for (const char neighbour : {'\0', '\x01', '\x80', '\xff'}) {
    for (std::size_t place = 0; place < WORD_BYTES; ++place) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(WORD_BYTES, neighbour);
        text[place] = static_cast<char>(byte);
        std::uint64_t expected = 0;
        for (std::size_t at = 0; at < WORD_BYTES; ++at) {
          const std::size_t lane = littleEndian() ? at : WORD_BYTES - 1 - at;
          if (text[at] == '\0')
            expected |= std::uint64_t{0x80} << (8 * lane);
        }
        ASSERT_EQ(textio::zeroBytes(textio::loadWord(text.data())), expected)
            << "byte " << byte << " at " << place << " beside " << int{neighbour};
      }
    }
  }
}

TEST(ByteWords, EightDigitParserAndWriterAreEachOthersInverse) {
  if (!littleEndian())
    GTEST_SKIP() << "the digit words hold their first byte lowest";
  std::vector<std::uint32_t> values = {0,        1,        9,        10,       99,
                                       100,      9999,     10000,    1000000,  9999999,
                                       10000000, 12345678, 90000009, 99999998, 99999999};
  std::mt19937 random(5);
  for (int count = 0; count < 100000; ++count)
    values.push_back(static_cast<std::uint32_t>(random() % 100'000'000));
  for (const std::uint32_t value : values) {
    const std::string text = eightDigitText(value);
    const std::uint64_t offsets = textio::offsetsAt(text.data());
    ASSERT_EQ(textio::eightDigitOffsets(value), offsets) << text;
    ASSERT_EQ(textio::valueOfEightDigits(offsets), value) << text;
  }
}

TEST(ByteWords, WordAtTakesOnlyTheBytesThatAreThere) {
  const std::string bytes = "ABCDEFGHIJ";
  for (std::size_t start = 0; start < bytes.size(); ++start) {
    std::string expected = bytes.substr(start, WORD_BYTES);
    expected.resize(WORD_BYTES, '\0');
    EXPECT_EQ(textio::wordAt(bytes, start), textio::loadWord(expected.data())) << start;
  }
}

// Counts of every remainder modulo eight, with the one low byte at each
// place, first and last included, among bytes at the limit or far above it.
TEST(ByteWords, HoldsByteBelowForCountsOfEveryRemainder) {
  for (const int limitValue : {1, 14, 32, 128}) {
    const auto limit = static_cast<unsigned char>(limitValue);
    for (const unsigned char filler : {limit, static_cast<unsigned char>(0xff)}) {
      for (std::size_t count = 0; count <= 3 * WORD_BYTES + 1; ++count) {
        const std::string plain(count, static_cast<char>(filler));
        const std::string label =
            "count " + std::to_string(count) + " limit " + std::to_string(limit);
        EXPECT_FALSE(textio::holdsByteBelow(plain.data(), count, limit)) << label;
        // A low byte just past the count is not looked at.
        const std::string longer = plain + static_cast<char>(limit - 1);
        EXPECT_FALSE(textio::holdsByteBelow(longer.data(), count, limit)) << label;
        for (std::size_t place = 0; place < count; ++place) {
          std::string bytes = plain;
          bytes[place] = static_cast<char>(limit - 1);
          EXPECT_TRUE(textio::holdsByteBelow(bytes.data(), count, limit))
              << label << " place " << place;
        }
      }
    }
  }
}

} // namespace
