// One read statement of a character value and some doubles taken whole from
// the bytes of a record: the tier under FreeFormatReader's
// readCharacterAndDoubles for records of a shape the caller gives (a
// delimited value, then runs of digits of fixed widths). It takes a record
// only when the reader's value-by-value reading would give the same values,
// take the same bytes and stop nowhere; otherwise it declines with nothing
// assigned, and that reading decides. It knows no record of a program: the
// shape of its records is the caller's (textio/record_shape.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "textio/numeric/byte_words.h"
#include "textio/record_shape.h"

namespace textio {

// The most digit runs a record taken whole may have.
inline constexpr std::size_t WHOLE_RECORD_RUN_LIMIT = 8;
// The longest digit run taken whole: one word, checked and converted at once.
inline constexpr std::size_t LONGEST_DIGIT_RUN = WORD_BYTES;

// The high bit of each byte of word that a delimited value does not take as
// it is: an apostrophe, which would close or double. A record's view holds
// no record end.
inline std::uint64_t apostropheBytes(std::uint64_t word) {
  return zeroBytes(word ^ (EACH_BYTE * '\''));
}

// The values of a record taken whole, held until its record end is stepped
// over.
template <std::size_t TextLength, std::size_t RunCount> struct FixedPlacesValues {
  std::array<char, TextLength> text;
  // Each run's digits, leading zeros to eight included, as offsets 0 to 9
  // with the first digit lowest: what eightDigitOffsets gives for its number.
  std::array<std::uint64_t, RunCount> digits;
};

// The number of a run's digits, below 10^8 and so exact in a double.
inline double numberOfRunDigits(std::uint64_t digits) {
  return static_cast<double>(valueOfEightDigits(digits));
}

// --- A record of a given shape at its fixed places ---

namespace fixed_places {

// A byte that the record has at a fixed place: the apostrophes and the
// blanks.
struct FrameByte {
  std::size_t at;
  char value;
};

// Where the words of a record of Shape are read and what each byte of them
// must be. Each run is read in one word: from its first digit, or, where
// that word would go past the bytes read, the last word of them. A frame
// byte inside one of these words is checked with it; the others one by one.
template <typename Shape> struct Places {
  // The record, its record end not counted.
  static constexpr std::size_t RECORD_LENGTH = Shape::LENGTH;
  // The record, or a word from its text if the record is shorter.
  static constexpr std::size_t READ_LENGTH =
      std::max(RECORD_LENGTH, Shape::TEXT_START + WORD_BYTES);
  static constexpr std::size_t RUNS = Shape::RUN_COUNT;
  static constexpr std::size_t TEXT_START = Shape::TEXT_START;

  static constexpr std::array<std::size_t, RUNS> RUN_WORD = [] {
    std::array<std::size_t, RUNS> words{};
    for (std::size_t run = 0; run < RUNS; ++run)
      words[run] = std::min(Shape::RUN_STARTS[run], READ_LENGTH - WORD_BYTES);
    return words;
  }();
  // Per run, in the offsets of its word: its digits, the bytes from its
  // first digit on, and the shift that puts its last digit in the top byte,
  // so that the run reads as eight digits with leading zeros.
  static constexpr std::array<std::uint64_t, RUNS> DIGITS = [] {
    std::array<std::uint64_t, RUNS> masks{};
    for (std::size_t run = 0; run < RUNS; ++run)
      masks[run] = bytesOf(Shape::RUN_STARTS[run] - RUN_WORD[run], Shape::RUN_WIDTHS[run]);
    return masks;
  }();
  static constexpr std::array<std::uint64_t, RUNS> FROM_FIRST_DIGIT = [] {
    std::array<std::uint64_t, RUNS> masks{};
    for (std::size_t run = 0; run < RUNS; ++run) {
      const std::size_t first = Shape::RUN_STARTS[run] - RUN_WORD[run];
      masks[run] = bytesOf(first, WORD_BYTES - first);
    }
    return masks;
  }();
  static constexpr std::array<unsigned, RUNS> SHIFT = [] {
    std::array<unsigned, RUNS> shifts{};
    for (std::size_t run = 0; run < RUNS; ++run) {
      const std::size_t end = Shape::RUN_STARTS[run] - RUN_WORD[run] + Shape::RUN_WIDTHS[run];
      shifts[run] = static_cast<unsigned>(8 * (WORD_BYTES - end));
    }
    return shifts;
  }();

  static constexpr std::array<FrameByte, RUNS + 2> FRAME = [] {
    std::array<FrameByte, RUNS + 2> frame{};
    frame[0] = {0, '\''};
    frame[1] = {Shape::TEXT_START + Shape::TEXT_LENGTH, '\''};
    for (std::size_t run = 0; run < RUNS; ++run)
      frame[2 + run] = {Shape::RUN_STARTS[run] - 1, ' '};
    return frame;
  }();
  // The run whose word holds the byte at at, or RUNS for none.
  static constexpr std::size_t wordHolding(std::size_t at) {
    for (std::size_t run = 0; run < RUNS; ++run) {
      if (at >= RUN_WORD[run] && at < RUN_WORD[run] + WORD_BYTES)
        return run;
    }
    return RUNS;
  }
  // Per run word, the frame bytes in it and the offsets they must have.
  struct WordFrame {
    std::uint64_t mask = 0;
    std::uint64_t offsets = 0;
  };
  static constexpr std::array<WordFrame, RUNS> WORD_FRAME = [] {
    std::array<WordFrame, RUNS> frames{};
    for (const FrameByte byte : FRAME) {
      const std::size_t run = wordHolding(byte.at);
      if (run == RUNS)
        continue;
      const std::size_t shift = 8 * (byte.at - RUN_WORD[run]);
      frames[run].mask |= std::uint64_t{0xff} << shift;
      frames[run].offsets |= std::uint64_t{static_cast<unsigned char>(byte.value ^ '0')} << shift;
    }
    return frames;
  }();
  static constexpr std::size_t LOOSE_COUNT = [] {
    std::size_t count = 0;
    for (const FrameByte byte : FRAME) {
      if (wordHolding(byte.at) == RUNS)
        ++count;
    }
    return count;
  }();
  static constexpr std::array<FrameByte, LOOSE_COUNT> LOOSE_FRAME = [] {
    std::array<FrameByte, LOOSE_COUNT> loose{};
    std::size_t count = 0;
    for (const FrameByte byte : FRAME) {
      if (wordHolding(byte.at) == RUNS)
        loose[count++] = byte;
    }
    return loose;
  }();

  // The text a word at a time: whole words from its start, and for the
  // rest the word that ends with the text's last byte, or, in a text
  // shorter than a word, the first word with the bytes beyond it left out.
  static constexpr std::size_t TEXT_WORDS = (Shape::TEXT_LENGTH + WORD_BYTES - 1) / WORD_BYTES;
  static constexpr std::array<std::size_t, TEXT_WORDS> TEXT_WORD = [] {
    std::array<std::size_t, TEXT_WORDS> words{};
    for (std::size_t word = 0; word < TEXT_WORDS; ++word) {
      words[word] = Shape::TEXT_START;
      if (Shape::TEXT_LENGTH >= WORD_BYTES)
        words[word] += std::min(word * WORD_BYTES, Shape::TEXT_LENGTH - WORD_BYTES);
    }
    return words;
  }();
  static constexpr std::uint64_t TEXT_MASK = bytesOf(0, Shape::TEXT_LENGTH);
};

// takeRecordAtFixedPlaces once the bytes are known to hold READ_LENGTH:
// every word and byte of the record read, each check leaving bits set in
// flaws where the bytes differ from the shape, and only then the values
// made.
template <typename Places, std::size_t TextLength, std::size_t RunCount, std::size_t... Run,
          std::size_t... Loose, std::size_t... Text>
[[gnu::always_inline]] inline bool
takeReadableRecord(const char *record, FixedPlacesValues<TextLength, RunCount> &values,
                   std::index_sequence<Run...>, std::index_sequence<Loose...>,
                   std::index_sequence<Text...>) {
  const std::array<std::uint64_t, RunCount> words = {offsetsAt(record + Places::RUN_WORD[Run])...};
  const std::uint64_t looseFlaws =
      (static_cast<unsigned char>(record[Places::LOOSE_FRAME[Loose].at] ^
                                  Places::LOOSE_FRAME[Loose].value) |
       ... | std::uint64_t{0});
  const std::uint64_t frameFlaws =
      (((words[Run] & Places::WORD_FRAME[Run].mask) ^ Places::WORD_FRAME[Run].offsets) | ... |
       std::uint64_t{0});
  const std::uint64_t digitFlaws =
      ((nonDigitBytes(words[Run]) & Places::DIGITS[Run]) | ... | std::uint64_t{0});
  const std::uint64_t textFlaws =
      ((apostropheBytes(loadWord(record + Places::TEXT_WORD[Text])) & Places::TEXT_MASK) | ... |
       std::uint64_t{0});
  if ((looseFlaws | frameFlaws | digitFlaws | textFlaws) != 0)
    return false;
  if constexpr (TextLength > 0)
    std::memcpy(values.text.data(), record + Places::TEXT_START, TextLength);
  ((values.digits[Run] = (words[Run] & Places::FROM_FIRST_DIGIT[Run]) << Places::SHIFT[Run]), ...);
  return true;
}

} // namespace fixed_places

// A whole record of shape with every run exactly its width, checked at its
// fixed places a word at a time:
//   'TTTTTTTT' DDDDDDDD DDDD   for RecordShape<8, 8, 4>
//   Takes: record is a whole record as a record source's view gives it,
//   its end taken off and so no CR or LF in it, of exactly the shape's
//   length, and is such a record; a little-endian machine.
//   Declines: anything else: false, with nothing in values.
//   Equivalent to: the reader's value-by-value reading of that record,
//   which takes the delimited value with its blank, each run with its
//   blank, the last one with the record end, converts each run to its
//   integer, exact in a double (the static_asserts hold the limits), and
//   then skips nothing, as the last value ended at the record end; nothing
//   of it can stop with an error. The text and each run's digits are in
//   values; numberOfRunDigits gives the number the reading makes of a run.
template <std::size_t TextLength, std::size_t... RunWidths>
[[gnu::always_inline]] inline bool
takeRecordAtFixedPlaces(RecordShape<TextLength, RunWidths...>, std::string_view record,
                        FixedPlacesValues<TextLength, sizeof...(RunWidths)> &values) {
  using Shape = RecordShape<TextLength, RunWidths...>;
  using Places = fixed_places::Places<Shape>;
  static_assert(((RunWidths <= LONGEST_DIGIT_RUN) && ...));
  static_assert(Shape::RUN_COUNT <= WHOLE_RECORD_RUN_LIMIT);
  static_assert(LONGEST_DIGIT_RUN <= 8, "every run is below 10^8 < 2^53, exact in a double");
  if constexpr (std::endian::native != std::endian::little)
    return false;
  if (record.size() != Shape::LENGTH)
    return false;
  const auto take = [&](const char *bytes) {
    return fixed_places::takeReadableRecord<Places>(bytes, values,
                                                    std::make_index_sequence<Places::RUNS>(),
                                                    std::make_index_sequence<Places::LOOSE_COUNT>(),
                                                    std::make_index_sequence<Places::TEXT_WORDS>());
  };
  if constexpr (Places::READ_LENGTH > Shape::LENGTH) {
    // A record shorter than a word after its apostrophe is read from a copy
    // with room for that word; the bytes beyond it are looked at by no check.
    std::array<char, Places::READ_LENGTH> padded{};
    std::memcpy(padded.data(), record.data(), Shape::LENGTH);
    return take(padded.data());
  } else {
    return take(record.data());
  }
}

} // namespace textio
