// Free-format reading: how the bytes of a record become values, and values
// become the contents of character and double variables. The reader holds
// no buffer of its own beyond valueText: it asks its source for one byte at a
// time, so where a statement stops is where the next one on the unit begins.
#include "textio/free_format_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "textio/numeric/byte_words.h"
#include "textio/numeric/decimal_number.h"

namespace textio {
namespace {

constexpr std::uint32_t LARGEST_COUNT = 2147483647;
constexpr unsigned DEFAULT_RADIX = 16;
constexpr unsigned LARGEST_RADIX = 36;
constexpr unsigned NOT_A_DIGIT = 99;

unsigned digitValue(char character) {
  if (character >= '0' && character <= '9')
    return static_cast<unsigned>(character - '0');
  if (character >= 'a' && character <= 'z')
    return static_cast<unsigned>(character - 'a') + 10;
  if (character >= 'A' && character <= 'Z')
    return static_cast<unsigned>(character - 'A') + 10;
  return NOT_A_DIGIT;
}

bool isBlankOrRecordEnd(char character) {
  return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

// The bytes that end an undelimited value or change how it is read: the
// separators, the record end, the repeat mark. Delimiters and parentheses
// are special only as the first byte of a value.
constexpr std::array<bool, 256> ENDS_PLAIN_VALUE = [] {
  std::array<bool, 256> table{};
  for (const unsigned char byte : {' ', '\t', '\r', '\n', ',', '/', '*'})
    table[byte] = true;
  return table;
}();

bool endsPlainValue(char character) {
  return ENDS_PLAIN_VALUE[static_cast<unsigned char>(character)];
}

// --- The record shape of scratch, read at once ---

// At most this many double targets are taken by the whole-record shortcut;
// their values wait here until the whole record has been checked.
constexpr std::size_t SHORTCUT_DOUBLE_LIMIT = 8;
// The longest character target that a record across a refill is copied for.
constexpr std::size_t SHORTCUT_TEXT_LIMIT = 64;
// The point id and the four numbers of a scratch record.
constexpr std::size_t SCRATCH_TEXT_LENGTH = 8;
constexpr std::size_t SCRATCH_DOUBLE_COUNT = 4;

// The high bit of each byte of word that is zero, and no other.
std::uint64_t zeroBytes(std::uint64_t word) {
  const std::uint64_t low = EACH_BYTE * 0x7f;
  return ~(((word & low) + low) | word | low);
}

// A run of one to eight decimal digits from start: its length (0 when the
// first byte is not a digit) and its value. Digits are 0x30-0x39, so after
// the exclusive or with 0x30 a byte is a digit exactly when it is below 10;
// the masked addition finds the others without a carry between bytes.
struct DigitRun {
  std::size_t length = 0;
  std::uint32_t value = 0;
};

// The run of digits at the start of offsets, eight bytes already made
// 0..9 for digits by the exclusive or with 0x30.
DigitRun digitRunOf(std::uint64_t offsets) {
  const std::uint64_t notDigits = nonDigitBytes(offsets);
  const std::size_t length =
      notDigits == 0 ? WORD_BYTES : static_cast<std::size_t>(std::countr_zero(notDigits)) / 8;
  if (length == 0)
    return {};
  // The digits moved to the top of the word, zeros below them, so that the
  // run reads as eight digits with leading zeros.
  return {length, valueOfEightDigits(offsets << (8 * (WORD_BYTES - length)))};
}

DigitRun digitRunAt(std::string_view bytes, std::size_t start) {
  return digitRunOf(wordAt(bytes, start) ^ (EACH_BYTE * '0'));
}

// The longest record of the shape: the delimited text and its blank, then
// per double target up to eight digits and one separator, the LF last.
constexpr std::size_t longestShapeRecord(std::size_t textLength, std::size_t count) {
  return textLength + 3 + count * (WORD_BYTES + 1) + 1;
}

// The digit runs of the shape from at, with a blank after each but the last
// and CR LF after that one, their values into values. Returns the position
// after the LF, or 0 when the bytes do not have the shape. With InRange the
// caller has made sure that bytes hold longestShapeRecord from the start of
// the record, so every word and separator read here lies within them and
// none needs a check; the bytes read and the decisions are the same.
template <bool InRange>
std::size_t takeDigitRuns(std::string_view bytes, std::size_t at, std::size_t count,
                          std::uint32_t *values) {
  for (std::size_t index = 0; index < count; ++index) {
    DigitRun run;
    if constexpr (InRange) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, WORD_BYTES);
      run = digitRunOf(word ^ (EACH_BYTE * '0'));
    } else {
      run = at < bytes.size() ? digitRunAt(bytes, at) : DigitRun{};
    }
    if (run.length == 0)
      return 0;
    values[index] = run.value;
    at += run.length;
    // A blank after every run but the last, CR LF after that one.
    if (index + 1 < count) {
      if ((!InRange && at >= bytes.size()) || bytes[at] != ' ')
        return 0;
      ++at;
      continue;
    }
    if ((!InRange && bytes.size() - at < 2) || bytes[at] != '\r' || bytes[at + 1] != '\n')
      return 0;
    at += 2;
  }
  return at;
}

// The bytes of a delimited value that the general reading takes as they are:
// no apostrophe, which would close or double, and no CR or LF, which would
// continue the value in the next record. Eight bytes at a time: first one
// word of them, then any text.
bool isPlainDelimitedWord(std::uint64_t word) {
  return (zeroBytes(word ^ (EACH_BYTE * '\'')) | zeroBytes(word ^ (EACH_BYTE * '\r')) |
          zeroBytes(word ^ (EACH_BYTE * '\n'))) == 0;
}

[[gnu::always_inline]] inline bool isPlainDelimitedText(std::string_view text) {
  for (; text.size() >= WORD_BYTES; text.remove_prefix(WORD_BYTES)) {
    if (!isPlainDelimitedWord(wordAt(text, 0)))
      return false;
  }
  return std::none_of(text.begin(), text.end(),
                      [](char byte) { return byte == '\'' || byte == '\r' || byte == '\n'; });
}

// How long the record of the shape at the start of bytes is, with the
// values of its digit runs in values; 0 when bytes do not start with one.
[[gnu::always_inline]] inline std::size_t shapeRecordLength(std::string_view bytes,
                                                            std::size_t textLength,
                                                            std::size_t count,
                                                            std::uint32_t *values) {
  const std::size_t at = textLength + 3;
  if (bytes.size() < at || bytes[0] != '\'' || bytes[textLength + 1] != '\'' ||
      bytes[textLength + 2] != ' ' || !isPlainDelimitedText(bytes.substr(1, textLength)))
    return 0;
  return bytes.size() >= longestShapeRecord(textLength, count)
             ? takeDigitRuns<true>(bytes, at, count, values)
             : takeDigitRuns<false>(bytes, at, count, values);
}

// The record of the shape at the start of bytes into the targets; its
// length, or 0, with nothing assigned, when bytes do not start with one.
template <std::size_t TextExtent, std::size_t DoubleExtent>
[[gnu::always_inline]] inline std::size_t
takeShapeRecord(std::string_view bytes, std::span<char, TextExtent> characterTarget,
                std::span<double *const, DoubleExtent> doubleTargets) {
  std::array<std::uint32_t, SHORTCUT_DOUBLE_LIMIT> values;
  const std::size_t at =
      shapeRecordLength(bytes, characterTarget.size(), doubleTargets.size(), values.data());
  if (at == 0)
    return 0;
  std::memcpy(characterTarget.data(), bytes.data() + 1, characterTarget.size());
  for (std::size_t index = 0; index < doubleTargets.size(); ++index)
    *doubleTargets[index] = static_cast<double>(values[index]);
  return at;
}

// The record of the shape as pass 1 writes it from a measurement block of
// digits, an eight-byte text and runs of 8, 8, 8 and 4 digits:
//   'TTTTTTTT' DDDDDDDD DDDDDDDD DDDDDDDD DDDD CR LF
// checked at its fixed places in a few words. Its length, with the text and
// the values in the targets, or 0, with nothing assigned, for any other
// bytes; takeShapeRecord then decides. It is a record of the shape, so
// takeShapeRecord would take the same bytes and give the same values.
constexpr std::size_t SCRATCH_RECORD_LENGTH = 44;
constexpr std::size_t SCRATCH_RUN_STARTS[] = {11, 20, 29};
constexpr std::size_t SCRATCH_BLANKS[] = {10, 19, 28};
// The word from the last eight-digit run's last digit: that digit, a blank,
// the four digits, CR LF.
constexpr std::size_t SCRATCH_LAST_WORD = 36;
constexpr std::uint64_t LAST_RUN_DIGITS = 0x0000ffffffff0000;
constexpr std::uint64_t LAST_WORD_DIGITS = LAST_RUN_DIGITS | 0xff;
constexpr std::uint64_t LAST_WORD_FRAME = 0xffff00000000ff00;

[[gnu::always_inline]] inline std::size_t
takeScratchRecord(std::string_view bytes, std::span<char, SCRATCH_TEXT_LENGTH> characterTarget,
                  std::span<double *const, SCRATCH_DOUBLE_COUNT> doubleTargets) {
  if (bytes.size() < SCRATCH_RECORD_LENGTH)
    return 0;
  const char *record = bytes.data();
  std::uint64_t text;
  std::memcpy(&text, record + 1, WORD_BYTES);
  const std::uint64_t first = offsetsAt(record + SCRATCH_RUN_STARTS[0]);
  const std::uint64_t second = offsetsAt(record + SCRATCH_RUN_STARTS[1]);
  const std::uint64_t third = offsetsAt(record + SCRATCH_RUN_STARTS[2]);
  const std::uint64_t last = offsetsAt(record + SCRATCH_LAST_WORD);
  constexpr std::uint64_t FRAME = (std::uint64_t{' ' ^ '0'} << 8) |
                                  (std::uint64_t{'\r' ^ '0'} << 48) |
                                  (std::uint64_t{'\n' ^ '0'} << 56);
  const bool framed = (record[0] == '\'') & (record[9] == '\'') &
                      (record[SCRATCH_BLANKS[0]] == ' ') & (record[SCRATCH_BLANKS[1]] == ' ') &
                      (record[SCRATCH_BLANKS[2]] == ' ') & ((last & LAST_WORD_FRAME) == FRAME);
  const std::uint64_t nonDigits = nonDigitBytes(first) | nonDigitBytes(second) |
                                  nonDigitBytes(third) | (nonDigitBytes(last) & LAST_WORD_DIGITS);
  if (!framed || nonDigits != 0 || !isPlainDelimitedWord(text))
    return 0;
  std::memcpy(characterTarget.data(), &text, WORD_BYTES);
  *doubleTargets[0] = valueOfEightDigits(first);
  *doubleTargets[1] = valueOfEightDigits(second);
  *doubleTargets[2] = valueOfEightDigits(third);
  // The four digits at the top of the word, as eight with leading zeros.
  *doubleTargets[3] = valueOfEightDigits((last & LAST_RUN_DIGITS) << 16);
  return SCRATCH_RECORD_LENGTH;
}

// Whether bytes, holding no LF, are the start of a record of the shape:
// each byte as the shape has it there, as far as bytes go, with the digit
// runs no longer than eight digits.
bool isShapeStart(std::string_view bytes, std::size_t textLength, std::size_t count) {
  if (bytes[0] != '\'')
    return false;
  const std::size_t textEnd = std::min(bytes.size(), textLength + 1);
  if (!isPlainDelimitedText(bytes.substr(1, textEnd - 1)))
    return false;
  if (bytes.size() > textLength + 1 && bytes[textLength + 1] != '\'')
    return false;
  if (bytes.size() > textLength + 2 && bytes[textLength + 2] != ' ')
    return false;
  // The runs: digits, one blank after each but the last. The CR after the
  // last run is not taken into a head: a record end is the unit's to read,
  // together with the LF that may follow it in the next block.
  std::size_t run = 0;
  std::size_t runLength = 0;
  for (std::size_t at = textLength + 3; at < bytes.size(); ++at) {
    const char byte = bytes[at];
    if (byte >= '0' && byte <= '9' && runLength < WORD_BYTES) {
      ++runLength;
      continue;
    }
    if (runLength == 0 || byte != ' ' || run + 1 >= count)
      return false;
    ++run;
    runLength = 0;
  }
  return true;
}

// The first bytes of a record, already taken from rest, ahead of what rest
// still has: the general reading sees the bytes it would have seen on rest,
// in the same order. The prefix holds no LF. An error stop that rest gave
// when asked for the byte after the prefix is given again where that byte
// is asked for.
class PrefixedSource : public RecordSource {
public:
  PrefixedSource(std::string_view prefix, RecordSource &rest, std::optional<ErrorStop> stop)
      : prefix_(prefix), rest_(rest), stop_(std::move(stop)) {}

  char nextChar() override {
    if (next_ < prefix_.size()) {
      lastFromPrefix_ = true;
      return prefix_[next_++];
    }
    lastFromPrefix_ = false;
    if (stop_)
      throw *stop_;
    return rest_.nextChar();
  }
  void unreadChar() override {
    if (lastFromPrefix_) {
      --next_;
      return;
    }
    rest_.unreadChar();
  }
  void skipRestOfRecord() override {
    next_ = prefix_.size();
    if (stop_)
      throw *stop_;
    rest_.skipRestOfRecord();
  }
  std::string_view bufferedBytes() override {
    if (next_ < prefix_.size())
      return prefix_.substr(next_);
    return stop_ ? std::string_view() : rest_.bufferedBytes();
  }
  void skipBufferedBytes(std::size_t count) override {
    if (next_ < prefix_.size()) {
      next_ += count;
      return;
    }
    rest_.skipBufferedBytes(count);
  }
  std::string_view name() const override { return rest_.name(); }

private:
  std::string_view prefix_;
  RecordSource &rest_;
  std::optional<ErrorStop> stop_;
  std::size_t next_ = 0;
  bool lastFromPrefix_ = false;
};

} // namespace

void FreeFormatReader::beginFreeFormatRead() {
  source_->beginReadStatement();
  lastSeparator_ = ',';
  repeatRemaining_ = 0;
  endedAtRecordEnd_ = false;
  valueLength_ = 0;
  valueMode_ = ValueMode::Plain;
}

void FreeFormatReader::readCharacterValue(std::span<char> target) {
  if (repeatRemaining_ > 0) {
    --repeatRemaining_;
    storeCharacterValue(target);
    return;
  }
  if (slashSeen())
    return;
  collectValue(target);
  if (isNull())
    return;
  if (valueMode_ != ValueMode::Delimited) {
    storeCharacterValue(target);
    return;
  }
  // The delimited characters are in the target already; only the padding
  // is left to do.
  const std::size_t stored = std::min(valueLength_, target.size());
  std::fill(target.begin() + static_cast<std::ptrdiff_t>(stored), target.end(), ' ');
}

void FreeFormatReader::readDoubleValue(double &target) {
  if (repeatRemaining_ > 0) {
    --repeatRemaining_;
    storeDoubleValue(target);
    return;
  }
  if (slashSeen())
    return;
  collectValue({});
  storeDoubleValue(target);
}

void FreeFormatReader::endFreeFormatRead() {
  // A value ended by its record end has taken that record's LF already;
  // skipping again would lose the whole next record.
  if (!endedAtRecordEnd_)
    source_->skipRestOfRecord();
  repeatRemaining_ = 0;
}

void FreeFormatReader::readCharacterAndDoubles(std::span<char> characterTarget,
                                               std::span<double *const> doubleTargets) {
  beginFreeFormatRead();
  if (readBufferedPlainRecord(characterTarget, doubleTargets) ||
      readStraddlingPlainRecord(characterTarget, doubleTargets))
    return;
  readValuesAndEnd(characterTarget, doubleTargets);
}

void FreeFormatReader::readValuesAndEnd(std::span<char> characterTarget,
                                        std::span<double *const> doubleTargets) {
  readCharacterValue(characterTarget);
  for (double *const target : doubleTargets)
    readDoubleValue(*target);
  endFreeFormatRead();
}

// The buffered part, the head, holds no LF and is the start of a record of
// the shape, so the general reading takes all of it without an error stop
// (its finished values are the delimited text and digit runs of at most
// eight digits) and without ending the statement, and then asks for the
// byte after it: the refill, or the line end supplied at the end of the
// file, or their error stop. nextChar and unreadChar make that request at
// the same point, before any value is assigned; an error stop from it is
// kept and given by the copy's source where the general reading meets it,
// after the values the head finishes. With the record whole in the copy,
// the checks are readBufferedPlainRecord's.
bool FreeFormatReader::readStraddlingPlainRecord(std::span<char> characterTarget,
                                                 std::span<double *const> doubleTargets) {
  if constexpr (std::endian::native != std::endian::little)
    return false;
  const std::size_t count = doubleTargets.size();
  if (count == 0 || count > SHORTCUT_DOUBLE_LIMIT || characterTarget.size() > SHORTCUT_TEXT_LIMIT)
    return false;
  const std::string_view head = source_->bufferedBytes();
  const std::size_t longest = longestShapeRecord(characterTarget.size(), count);
  if (head.empty() || head.size() >= longest || !isShapeStart(head, characterTarget.size(), count))
    return false;

  std::array<char, longestShapeRecord(SHORTCUT_TEXT_LIMIT, SHORTCUT_DOUBLE_LIMIT)> record;
  std::memcpy(record.data(), head.data(), head.size());
  source_->skipBufferedBytes(head.size());
  std::optional<ErrorStop> stop;
  try {
    source_->nextChar();
    source_->unreadChar();
  } catch (const ErrorStop &error) {
    stop = error;
  }
  const std::string_view tail = stop ? std::string_view() : source_->bufferedBytes();
  const std::size_t tailTaken = std::min(tail.size(), longest - head.size());
  // copy_n, as tail is empty, with no data, after a stop or at the end of the file.
  std::copy_n(tail.data(), tailTaken, record.data() + head.size());
  const std::size_t length = takeShapeRecord(
      std::string_view(record.data(), head.size() + tailTaken), characterTarget, doubleTargets);
  if (length != 0) {
    lastSeparator_ = ' ';
    endedAtRecordEnd_ = true;
    source_->skipBufferedBytes(length - head.size());
    return true;
  }

  PrefixedSource prefixed(std::string_view(record.data(), head.size()), *source_, stop);
  RecordSource *const unit = source_;
  source_ = &prefixed;
  try {
    readValuesAndEnd(characterTarget, doubleTargets);
  } catch (...) {
    source_ = unit;
    throw;
  }
  source_ = unit;
  return true;
}

// The shape: an apostrophe, exactly characterTarget.size() bytes with no
// apostrophe, CR or LF, an apostrophe, a blank, then one run of 1 to 8
// digits per double target, single blanks between them, CR LF after the
// last. The general reading of that record takes the delimited value with
// its blank (collectBufferedDelimited), each digit run with its blank or,
// for the last, with its CR and the LF (collectBufferedValue), converts
// each run to its integer, which is exact in a double, and then does not
// skip, as the value ended at the record end. Nothing of it can stop with
// an error. What is left in valueText differs, but every statement starts
// by emptying it, so nothing can read it.
bool FreeFormatReader::readBufferedPlainRecord(std::span<char> characterTarget,
                                               std::span<double *const> doubleTargets) {
  if constexpr (std::endian::native != std::endian::little)
    return false;
  const std::size_t count = doubleTargets.size();
  if (count == 0 || count > SHORTCUT_DOUBLE_LIMIT)
    return false;
  const std::string_view bytes = source_->bufferedBytes();
  // The sizes of the conversion pass's statement given as constants, so
  // that the compiler unrolls the same checks and copies for them.
  std::size_t at = 0;
  if (characterTarget.size() == SCRATCH_TEXT_LENGTH && count == SCRATCH_DOUBLE_COUNT) {
    const auto text = characterTarget.first<SCRATCH_TEXT_LENGTH>();
    const auto numbers = doubleTargets.first<SCRATCH_DOUBLE_COUNT>();
    at = takeScratchRecord(bytes, text, numbers);
    if (at == 0)
      at = takeShapeRecord(bytes, text, numbers);
  } else {
    at = takeShapeRecord(bytes, characterTarget, doubleTargets);
  }
  if (at == 0)
    return false;
  lastSeparator_ = ' ';
  endedAtRecordEnd_ = true;
  source_->skipBufferedBytes(at);
  return true;
}

void FreeFormatReader::collectValue(std::span<char> characterTarget) {
  valueLength_ = 0;
  valueMode_ = ValueMode::Plain;
  endedAtRecordEnd_ = false;
  if (collectBufferedValue(characterTarget))
    return;
  // The count read for this value; only a count above 1 has any effect.
  std::uint32_t repeatCount = 0;
  for (;;) {
    const char byte = source_->nextChar();
    // A separator met before anything was collected, and with no count
    // waiting for its value, is part of the gap between values.
    const bool betweenValues = isNull() && repeatCount <= 1;
    switch (byte) {
    case '\r':
      // Only the LF is the record's last byte; a CR, paired or not, leaves
      // the rest of the record up to that LF to be dropped.
      source_->skipRestOfRecord();
      [[fallthrough]];
    case '\n':
      if (betweenValues)
        continue;
      lastSeparator_ = ' ';
      // Set for a null repeated value too: this record's end is taken either
      // way, and the statement end must not skip the next record.
      endedAtRecordEnd_ = true;
      finishValue(repeatCount);
      return;
    case ' ':
    case '\t':
      if (betweenValues)
        continue;
      lastSeparator_ = ' ';
      finishValue(repeatCount);
      return;
    case '(':
      if (!isNull())
        break;
      collectParenthesised(repeatCount, characterTarget);
      finishValue(repeatCount);
      return;
    case '\'':
    case '"':
      if (!isNull())
        break;
      collectDelimited(byte, characterTarget);
      finishValue(repeatCount);
      return;
    case '*':
      takeRepeatCount(repeatCount);
      continue;
    case ',':
      // A comma after the blank that ended the previous value is the same
      // separator, not a null value between them.
      if (betweenValues && lastSeparator_ == ' ') {
        lastSeparator_ = ',';
        continue;
      }
      lastSeparator_ = ',';
      finishValue(repeatCount);
      return;
    case '/':
      lastSeparator_ = '/';
      finishValue(repeatCount);
      return;
    default:
      break;
    }
    appendToValue(byte);
  }
}

// Mirrors collectValue and collectDelimited byte for byte for the shapes it
// takes; everything else (repeat counts, parenthesised values, doubled
// delimiters, a value that runs over a record end or beyond the buffer, a
// comma right after a blank) is left to them, untouched.
bool FreeFormatReader::collectBufferedValue(std::span<char> characterTarget) {
  const std::string_view bytes = source_->bufferedBytes();
  std::size_t start = 0;
  while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t'))
    ++start;
  if (start == bytes.size())
    return false;
  const char first = bytes[start];
  if (first == '\'' || first == '"')
    return collectBufferedDelimited(bytes, start, characterTarget);
  if (endsPlainValue(first) || first == '(')
    return false;

  std::size_t end = start + 1;
  while (end < bytes.size() && !endsPlainValue(bytes[end]))
    ++end;
  if (end == bytes.size() || end - start > VALUE_TEXT_CAPACITY)
    return false;
  std::size_t taken = end + 1;
  switch (bytes[end]) {
  case '\r':
    // A CR ends the record, with the LF right after it if there is one;
    // whether one follows a CR that ends the buffer is not known yet.
    if (end + 1 == bytes.size())
      return false;
    taken = bytes[end + 1] == '\n' ? end + 2 : end + 1;
    lastSeparator_ = ' ';
    endedAtRecordEnd_ = true;
    break;
  case '\n':
    lastSeparator_ = ' ';
    endedAtRecordEnd_ = true;
    break;
  case ' ':
  case '\t':
    lastSeparator_ = ' ';
    break;
  case ',':
  case '/':
    lastSeparator_ = bytes[end];
    break;
  default:
    return false; // a repeat count
  }
  valueLength_ = end - start;
  std::copy_n(bytes.data() + start, valueLength_, valueText_.data());
  source_->skipBufferedBytes(taken);
  return true;
}

bool FreeFormatReader::collectBufferedDelimited(std::string_view bytes, std::size_t start,
                                                std::span<char> characterTarget) {
  const char delimiter = bytes[start];
  const std::size_t closing = bytes.find(delimiter, start + 1);
  if (closing == std::string_view::npos || closing + 1 >= bytes.size())
    return false;
  const std::string_view value = bytes.substr(start + 1, closing - start - 1);
  for (const char byte : value) {
    if (byte == '\r' || byte == '\n')
      return false;
  }
  const char separator = bytes[closing + 1];
  if (separator == delimiter || separator == '\r' || separator == '\n')
    return false;
  if (value.size() > VALUE_TEXT_CAPACITY)
    return false;
  valueMode_ = ValueMode::Delimited;
  delimiter_ = delimiter;
  lastSeparator_ = separator == ' ' || separator == '\t' ? ' ' : separator;
  valueLength_ = value.size();
  std::copy_n(value.data(), std::min(value.size(), characterTarget.size()), characterTarget.data());
  std::copy_n(value.data(), value.size(), valueText_.data());
  source_->skipBufferedBytes(closing + 2);
  return true;
}

void FreeFormatReader::collectParenthesised(std::uint32_t &repeatCount,
                                            std::span<char> characterTarget) {
  valueMode_ = ValueMode::Parenthesised;
  // endedAtRecordEnd stays false even when the value ran over records: the
  // closing parenthesis, not a record end, ends it, so the statement end
  // still has the rest of the closing record to drop.
  for (;;) {
    const char byte = source_->nextChar();
    switch (byte) {
    case '\r':
      source_->skipRestOfRecord();
      continue;
    case '\n':
    case ' ':
    case '\t':
      continue;
    case '(':
      if (isNull())
        continue;
      break;
    case '\'':
    case '"':
      if (!isNull())
        break;
      collectDelimited(byte, characterTarget);
      return;
    case '*':
      takeRepeatCount(repeatCount);
      continue;
    case ')':
      lastSeparator_ = ' ';
      return;
    case '/':
      lastSeparator_ = '/';
      return;
    default:
      break;
    }
    appendToValue(byte);
  }
}

// The value goes straight into the character target (its first L characters)
// and also into valueText (its first VALUE_TEXT_CAPACITY characters). The
// copy in valueText is what a repeat hands to further targets: a character
// target gets it like an undelimited value, so a target longer than the
// capacity receives only that much, then blanks; a double target gets 6504
// just as the first one did.
void FreeFormatReader::collectDelimited(char openingDelimiter, std::span<char> characterTarget) {
  valueMode_ = ValueMode::Delimited;
  delimiter_ = openingDelimiter;
  for (;;) {
    const char byte = source_->nextChar();
    if (byte == '\r' || byte == '\n') {
      // A delimited value goes on in the next record, less that record's
      // first byte.
      if (byte == '\r')
        source_->skipRestOfRecord();
      source_->nextChar();
      continue;
    }
    if (byte == delimiter_) {
      const char following = source_->nextChar();
      if (following != delimiter_) {
        takeDelimitedSeparator(following);
        return;
      }
    }
    if (valueLength_ < characterTarget.size())
      characterTarget[valueLength_] = byte;
    appendToValue(byte);
  }
}

// The byte after the closing delimiter is the value's separator, whatever it
// is. A record end there counts as a blank, as it does after any value.
void FreeFormatReader::takeDelimitedSeparator(char separator) {
  lastSeparator_ = isBlankOrRecordEnd(separator) ? ' ' : separator;
  if (separator == '\n') {
    // The LF is the record's end; the next value or the statement end
    // comes to it again.
    source_->unreadChar();
    return;
  }
  if (separator == '\r') {
    // The record ends here, so its rest through the LF goes now, as it
    // would after an undelimited value; then the statement end must not
    // skip again.
    source_->skipRestOfRecord();
    endedAtRecordEnd_ = true;
  }
}

void FreeFormatReader::takeRepeatCount(std::uint32_t &repeatCount) {
  if (repeatCount > 1)
    fail(ErrorNumber::SecondRepeatCount);
  repeatCount = parseRepeatCount();
  valueLength_ = 0;
}

// The text before "*": an optional sign, then decimal digits, or a radix
// form: a base of 2 to 36 (16 when missing or 0), "#", digits of that base.
// The checks go from the form of the whole text to its value, so each text
// has exactly one error number.
std::uint32_t FreeFormatReader::parseRepeatCount() const {
  if (isNull())
    fail(ErrorNumber::ZeroRepeatCount);
  std::string_view text = storedText();
  const bool negative = text.front() == '-';
  if (text.front() == '+' || negative)
    text.remove_prefix(1);

  unsigned radix = 10;
  std::string_view digits = text;
  const std::size_t mark = text.find('#');
  if (mark != std::string_view::npos) {
    if (text.find('#', mark + 1) != std::string_view::npos)
      fail(ErrorNumber::SecondRadixMark);
    radix = 0;
    for (const char character : text.substr(0, mark)) {
      const unsigned digit = digitValue(character);
      if (digit > 9)
        fail(ErrorNumber::RepeatCountNotInteger);
      // Saturates, so that a long base cannot overflow.
      radix = std::min(radix * 10 + digit, LARGEST_RADIX + 1);
    }
    if (radix == 0)
      radix = DEFAULT_RADIX;
    if (radix < 2 || radix > LARGEST_RADIX)
      fail(ErrorNumber::RadixOutOfRange);
    digits = text.substr(mark + 1);
  }
  if (digits.empty())
    fail(ErrorNumber::RepeatCountNotInteger);
  for (const char character : digits) {
    if (digitValue(character) >= radix)
      fail(ErrorNumber::RepeatCountNotInteger);
  }
  // Of a count longer than valueText only the start was kept; rather than
  // guess at the rest, it is taken as too large, even if its leading digits
  // are zeros.
  if (valueLength_ > VALUE_TEXT_CAPACITY)
    fail(ErrorNumber::RepeatCountTooLarge);

  // A negative count may reach one further, as a 32-bit signed integer does.
  const std::uint64_t limit = negative ? std::uint64_t{LARGEST_COUNT} + 1 : LARGEST_COUNT;
  std::uint64_t magnitude = 0;
  for (const char character : digits) {
    // magnitude stays at most limit, so this cannot overflow 64 bits.
    magnitude = magnitude * radix + digitValue(character);
    if (magnitude > limit)
      fail(ErrorNumber::RepeatCountTooLarge);
  }
  // A negative count repeats nothing, any more than a count of 0 does.
  if (magnitude == 0 || negative)
    fail(ErrorNumber::ZeroRepeatCount);
  return static_cast<std::uint32_t>(magnitude);
}

void FreeFormatReader::finishValue(std::uint32_t repeatCount) {
  if (repeatCount > 1)
    repeatRemaining_ = repeatCount - 1;
}

std::string_view FreeFormatReader::storedText() const {
  return {valueText_.data(), std::min(valueLength_, VALUE_TEXT_CAPACITY)};
}

void FreeFormatReader::storeCharacterValue(std::span<char> target) const {
  if (isNull())
    return;
  const std::string_view text = storedText();
  const std::size_t stored = std::min(text.size(), target.size());
  std::copy_n(text.begin(), stored, target.begin());
  std::fill(target.begin() + static_cast<std::ptrdiff_t>(stored), target.end(), ' ');
}

void FreeFormatReader::storeDoubleValue(double &target) const {
  if (isNull())
    return;
  if (valueMode_ != ValueMode::Plain)
    fail(ErrorNumber::DelimitedValueForNumber);
  // A cut value is not the number that was written: refuse it rather than
  // convert its start.
  if (valueLength_ > VALUE_TEXT_CAPACITY)
    fail(ErrorNumber::NotANumber);
  const NumberConversion conversion = convertNumber(storedText());
  if (conversion.status == NumberStatus::NotANumber)
    fail(ErrorNumber::NotANumber);
  if (conversion.status == NumberStatus::OutOfRange)
    fail(ErrorNumber::NumberOutOfRange);
  target = conversion.value;
}

void FreeFormatReader::fail(ErrorNumber number) const {
  errorStop(number, Statement::Read, source_->name());
}

} // namespace textio
