// One read statement of a character value and some doubles taken whole from
// the bytes of a record: the tiers under FreeFormatReader's
// readCharacterAndDoubles, for records of one delimited value and then runs
// of digits. Each tier takes a record only when the reader's value-by-value
// reading would give the same values, take the same bytes and stop nowhere;
// otherwise it declines with nothing taken and nothing assigned, and the
// next tier or that reading decides. The tiers know no record of a program:
// the shape of its records, if any, is the caller's (textio/record_shape.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "textio/error_stop.h"
#include "textio/numeric/byte_words.h"
#include "textio/record_shape.h"
#include "textio/record_source.h"

namespace textio {

// The most double targets a record taken whole may have; their values wait
// here until the whole record has been checked.
inline constexpr std::size_t WHOLE_RECORD_RUN_LIMIT = 8;
// The longest digit run taken whole: one word, checked and converted at once.
inline constexpr std::size_t LONGEST_DIGIT_RUN = WORD_BYTES;
// The longest character target that a record across a refill is copied for.
inline constexpr std::size_t LONGEST_TEXT_ACROSS_REFILL = 64;
// The record end after the last run, as a unit writes it.
inline constexpr std::string_view WRITTEN_RECORD_END = "\r\n";

// The longest record that the tiers take for a text of textLength and count
// runs: the delimited text and its blank, then per run up to
// LONGEST_DIGIT_RUN digits and one separator, the LF last.
constexpr std::size_t longestRecord(std::size_t textLength, std::size_t count) {
  return textLength + 3 + count * (LONGEST_DIGIT_RUN + 1) + 1;
}

// The high bit of each byte of word that a delimited value does not take as
// it is: an apostrophe, which would close or double, and a CR or LF, which
// would go on into the next record.
inline std::uint64_t delimitedStopBytes(std::uint64_t word) {
  return zeroBytes(word ^ (EACH_BYTE * '\'')) | zeroBytes(word ^ (EACH_BYTE * '\r')) |
         zeroBytes(word ^ (EACH_BYTE * '\n'));
}

// A record of a delimited value of characterTarget.size() bytes and
// doubleTargets.size() digit runs, at the start of bytes.
//   Takes: an apostrophe, characterTarget.size() bytes none of which is an
//   apostrophe, CR or LF, an apostrophe, a blank, then one run of 1 to
//   LONGEST_DIGIT_RUN digits per double target with single blanks between
//   them and CR LF after the last, all within bytes; 1 to
//   WHOLE_RECORD_RUN_LIMIT double targets; a little-endian machine.
//   Declines: anything else: 0, with nothing assigned.
//   Equivalent to: the reader's value-by-value reading of that record,
//   which takes the delimited value with its blank (collectDelimitedInBuffer),
//   each run with its blank or, for the last, with its CR LF
//   (collectValueInBuffer), converts each run to its integer, which is
//   exact in a double, and then skips nothing, as the last value ended at
//   the record end; nothing of it can stop with an error. Returns the
//   record's length, its CR LF included; the values are in the targets.
std::size_t takeRecordInBuffer(std::string_view bytes, std::span<char> characterTarget,
                               std::span<double *const> doubleTargets);

// Whether bytes, which end before a record end, are the start of a record
// that takeRecordInBuffer takes for a text of textLength and count runs:
// each byte as such a record has it there, as far as bytes go.
bool isRecordStart(std::string_view bytes, std::size_t textLength, std::size_t count);

// --- A record of a given shape at its fixed places ---

namespace fixed_places {

// The bytes first to first + count - 1 of a word.
constexpr std::uint64_t bytesOf(std::size_t first, std::size_t count) {
  const std::uint64_t low =
      count >= WORD_BYTES ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
  return low << (8 * first);
}

// A byte that the record has at a fixed place: the apostrophes, the blanks
// and the record end.
struct FrameByte {
  std::size_t at;
  char value;
};

// Where the words of a record of Shape are read and what each byte of them
// must be. Each run is read in one word: from its first digit, or, where
// that word would go past the bytes read, the last word of them. A frame
// byte inside one of these words is checked with it; the others one by one.
template <typename Shape> struct Places {
  static constexpr std::size_t RECORD_LENGTH = Shape::LENGTH + WRITTEN_RECORD_END.size();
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

  static constexpr std::array<FrameByte, RUNS + 4> FRAME = [] {
    std::array<FrameByte, RUNS + 4> frame{};
    frame[0] = {0, '\''};
    frame[1] = {Shape::TEXT_START + Shape::TEXT_LENGTH, '\''};
    for (std::size_t run = 0; run < RUNS; ++run)
      frame[2 + run] = {Shape::RUN_STARTS[run] - 1, ' '};
    frame[RUNS + 2] = {Shape::LENGTH, WRITTEN_RECORD_END[0]};
    frame[RUNS + 3] = {Shape::LENGTH + 1, WRITTEN_RECORD_END[1]};
    return frame;
  }();
  static_assert(WRITTEN_RECORD_END.size() == 2);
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
// flaws where the bytes differ from the shape, and only then the targets
// assigned.
template <typename Places, std::size_t TextLength, std::size_t RunCount, std::size_t... Run,
          std::size_t... Loose, std::size_t... Text>
[[gnu::always_inline]] inline std::size_t
takeReadableRecord(const char *record, std::span<char, TextLength> characterTarget,
                   std::span<double *const, RunCount> doubleTargets, std::index_sequence<Run...>,
                   std::index_sequence<Loose...>, std::index_sequence<Text...>) {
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
      ((delimitedStopBytes(loadWord(record + Places::TEXT_WORD[Text])) & Places::TEXT_MASK) | ... |
       std::uint64_t{0});
  if ((looseFlaws | frameFlaws | digitFlaws | textFlaws) != 0)
    return 0;
  if constexpr (TextLength > 0)
    std::memcpy(characterTarget.data(), record + Places::TEXT_START, TextLength);
  ((*doubleTargets[Run] = static_cast<double>(
        valueOfEightDigits((words[Run] & Places::FROM_FIRST_DIGIT[Run]) << Places::SHIFT[Run]))),
   ...);
  return Places::RECORD_LENGTH;
}

} // namespace fixed_places

// A record of shape with every run exactly its width, checked at its fixed
// places a word at a time:
//   'TTTTTTTT' DDDDDDDD DDDD CR LF   for RecordShape<8, 8, 4>
//   Takes: bytes hold at least Places::READ_LENGTH bytes and start with such
//   a record and CR LF; a little-endian machine.
//   Declines: anything else: 0, with nothing assigned; takeRecordInBuffer
//   then decides.
//   Equivalent to: takeRecordInBuffer, for such a record is one that it
//   takes (the static_asserts hold its limits): the same bytes taken, the
//   same values in the targets.
template <std::size_t TextLength, std::size_t... RunWidths>
[[gnu::always_inline]] inline std::size_t takeRecordAtFixedPlaces(
    RecordShape<TextLength, RunWidths...>, std::string_view bytes,
    std::type_identity_t<std::span<char, TextLength>> characterTarget,
    std::type_identity_t<std::span<double *const, sizeof...(RunWidths)>> doubleTargets) {
  using Shape = RecordShape<TextLength, RunWidths...>;
  using Places = fixed_places::Places<Shape>;
  static_assert(((RunWidths <= LONGEST_DIGIT_RUN) && ...));
  static_assert(Shape::RUN_COUNT <= WHOLE_RECORD_RUN_LIMIT);
  static_assert(Shape::TEXT_START == 1, "takeRecordInBuffer reads the text from the second byte");
  if constexpr (std::endian::native != std::endian::little)
    return 0;
  if (bytes.size() < Places::READ_LENGTH)
    return 0;
  return fixed_places::takeReadableRecord<Places>(bytes.data(), characterTarget, doubleTargets,
                                                  std::make_index_sequence<Places::RUNS>(),
                                                  std::make_index_sequence<Places::LOOSE_COUNT>(),
                                                  std::make_index_sequence<Places::TEXT_WORDS>());
}

// --- A record across a refill ---

// A record whose start is the source's buffered part, the head, and whose
// rest comes with the refill after it. As a record source it is the head
// and then the source, for the reader's value-by-value reading when the
// whole record turns out not to be one that takeRecordInBuffer takes.
class RecordAcrossRefill final : public RecordSource {
public:
  explicit RecordAcrossRefill(RecordSource &source) : source_(source) {}

  // The head copied and taken from the source, and the refill asked for.
  //   Takes: a head that ends before a record end, is not empty, is
  //   shorter than longestRecord and is the start of such a record
  //   (isRecordStart), for a text of at most LONGEST_TEXT_ACROSS_REFILL and
  //   1 to WHOLE_RECORD_RUN_LIMIT runs; a little-endian machine.
  //   Declines: anything else: false, with nothing taken.
  //   Equivalent to: the reader's reading of the head, which takes all of
  //   it without an error stop (its finished values are the delimited text
  //   and digit runs of at most LONGEST_DIGIT_RUN digits) and without ending
  //   the statement, and then asks for the byte after it: the refill, or
  //   the line end supplied at the end of the file, or their error stop.
  //   nextChar and unreadChar make that request at the same point, before
  //   any value is assigned; an error stop from it is kept and given again
  //   where the reading over this source meets that byte, after the values
  //   the head finishes.
  bool takeHeadAndRefill(std::size_t textLength, std::size_t count);
  // After takeHeadAndRefill, the record with the bytes that the refill
  // brought, checked whole by takeRecordInBuffer: how many of its bytes
  // are the source's to take still (never 0), or 0, with nothing assigned.
  std::size_t takeRecord(std::span<char> characterTarget,
                         std::span<double *const> doubleTargets) const;

  char nextChar() override;
  void unreadChar() override;
  void skipRestOfRecord() override;
  std::string_view bufferedBytes() override;
  void skipBufferedBytes(std::size_t count) override;
  std::string_view name() const override { return source_.name(); }

private:
  RecordSource &source_;
  std::array<char, longestRecord(LONGEST_TEXT_ACROSS_REFILL, WHOLE_RECORD_RUN_LIMIT)> record_;
  std::size_t headLength_ = 0;
  // The head and the bytes of the refill copied after it.
  std::size_t copiedLength_ = 0;
  std::optional<ErrorStop> stop_;
  // The reading over the head: the next byte of it, and whether the byte
  // last given came from it.
  std::size_t next_ = 0;
  bool lastFromHead_ = false;
};

} // namespace textio
