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
#include "textio/numeric/sixteen_bytes.h"
#include "textio/record_shape.h"

namespace textio {

// The most digit runs a record taken whole may have.
inline constexpr std::size_t WHOLE_RECORD_RUN_LIMIT = 8;
// The longest digit run taken whole: one word, checked and converted at once.
inline constexpr std::size_t LONGEST_DIGIT_RUN = WORD_BYTES;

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

// What a byte at one place of the record may be: any byte b for which
// b - lowest, wrapping, is at most span. An apostrophe or a blank of the
// frame is itself with span 0, a digit '0' with span 9; a byte of the text
// is any but an apostrophe, which would close or double: from the byte
// after it on, all but one. A record's view holds no record end.
struct ByteRule {
  unsigned char lowest = 0;
  unsigned char span = 0xff;
};
inline constexpr ByteRule FRAME_APOSTROPHE = {'\'', 0};
inline constexpr ByteRule FRAME_BLANK = {' ', 0};
inline constexpr ByteRule DIGIT = {'0', 9};
inline constexpr ByteRule TEXT_BYTE = {'\'' + 1, 0xfe};

// Where the bytes of a record of Shape are read and what each must be. The
// rules are checked sixteen bytes at a time, over the record from its
// start, the last sixteen ending with it. Each run is read in one word:
// from its first digit, or, where that word would go past the bytes read,
// the last word of them.
template <typename Shape> struct Places {
  // The record, its record end not counted.
  static constexpr std::size_t RECORD_LENGTH = Shape::LENGTH;
  // The record, or sixteen bytes if the record is shorter.
  static constexpr std::size_t READ_LENGTH = std::max(RECORD_LENGTH, SIXTEEN);
  static constexpr std::size_t RUNS = Shape::RUN_COUNT;
  static constexpr std::size_t TEXT_START = Shape::TEXT_START;

  static constexpr std::array<std::size_t, RUNS> RUN_WORD = [] {
    std::array<std::size_t, RUNS> words{};
    for (std::size_t run = 0; run < RUNS; ++run)
      words[run] = std::min(Shape::RUN_STARTS[run], READ_LENGTH - WORD_BYTES);
    return words;
  }();
  // Per run, in the offsets of its word: the bytes from its first digit on,
  // and the shift that puts its last digit in the top byte, so that the run
  // reads as eight digits with leading zeros.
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

  // The rule of each byte read; bytes beyond the record may be anything.
  static constexpr std::array<ByteRule, READ_LENGTH> RULES = [] {
    std::array<ByteRule, READ_LENGTH> rules{};
    rules[0] = FRAME_APOSTROPHE;
    for (std::size_t at = 0; at < Shape::TEXT_LENGTH; ++at)
      rules[TEXT_START + at] = TEXT_BYTE;
    rules[TEXT_START + Shape::TEXT_LENGTH] = FRAME_APOSTROPHE;
    for (std::size_t run = 0; run < RUNS; ++run) {
      rules[Shape::RUN_STARTS[run] - 1] = FRAME_BLANK;
      for (std::size_t at = 0; at < Shape::RUN_WIDTHS[run]; ++at)
        rules[Shape::RUN_STARTS[run] + at] = DIGIT;
    }
    return rules;
  }();
  static constexpr std::size_t CHUNKS = (READ_LENGTH + SIXTEEN - 1) / SIXTEEN;
  static constexpr std::size_t chunkStart(std::size_t chunk) {
    return std::min(chunk * SIXTEEN, READ_LENGTH - SIXTEEN);
  }
  // Per sixteen bytes read, the lowest and the span of each byte's rule.
  using Lanes = std::array<std::array<unsigned char, SIXTEEN>, CHUNKS>;
  static constexpr Lanes lanesOf(unsigned char ByteRule::*field) {
    Lanes lanes{};
    for (std::size_t chunk = 0; chunk < CHUNKS; ++chunk) {
      for (std::size_t lane = 0; lane < SIXTEEN; ++lane)
        lanes[chunk][lane] = RULES[chunkStart(chunk) + lane].*field;
    }
    return lanes;
  }
  static constexpr Lanes LOWEST = lanesOf(&ByteRule::lowest);
  static constexpr Lanes SPAN = lanesOf(&ByteRule::span);
};

// The lanes of sixteen bytes of a record that keep their rules.
template <typename Places, std::size_t Chunk>
[[gnu::always_inline]] inline SixteenBytes bytesThatKeepTheirRules(const char *record) {
  const SixteenBytes bytes = sixteenBytesAt(record + Places::chunkStart(Chunk));
  const SixteenBytes aboveLowest = bytes - sixteenBytesAt(Places::LOWEST[Chunk].data());
  return reinterpret_cast<SixteenBytes>(aboveLowest <= sixteenBytesAt(Places::SPAN[Chunk].data()));
}

// takeRecordAtFixedPlaces once the bytes are known to hold READ_LENGTH:
// every byte of the record checked against its rule, and only then the
// values made.
template <typename Places, std::size_t TextLength, std::size_t RunCount, std::size_t... Run,
          std::size_t... Chunk>
[[gnu::always_inline]] inline bool
takeReadableRecord(const char *record, FixedPlacesValues<TextLength, RunCount> &values,
                   std::index_sequence<Run...>, std::index_sequence<Chunk...>) {
  if (!everyLaneSet((bytesThatKeepTheirRules<Places, Chunk>(record) & ...)))
    return false;
  if constexpr (TextLength > 0)
    std::memcpy(values.text.data(), record + Places::TEXT_START, TextLength);
  ((values.digits[Run] = (offsetsAt(record + Places::RUN_WORD[Run]) & Places::FROM_FIRST_DIGIT[Run])
                         << Places::SHIFT[Run]),
   ...);
  return true;
}

} // namespace fixed_places

// A whole record of shape with every run exactly its width, checked at its
// fixed places sixteen bytes at a time, each run taken in a word:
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
                                                    std::make_index_sequence<Places::CHUNKS>());
  };
  if constexpr (Places::READ_LENGTH > Shape::LENGTH) {
    // A record shorter than sixteen bytes is read from a copy with room for
    // them; the bytes beyond it keep any rule.
    std::array<char, Places::READ_LENGTH> padded{};
    std::memcpy(padded.data(), record.data(), Shape::LENGTH);
    return take(padded.data());
  } else {
    return take(record.data());
  }
}

} // namespace textio
