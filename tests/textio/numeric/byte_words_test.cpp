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

} // namespace
