// The tiers of a whole read statement that know no shape beforehand: a
// record of a delimited value and digit runs of 1 to LONGEST_DIGIT_RUN
// digits within the buffer, and one whose buffer ends inside it.
#include "textio/whole_record_read.h"

namespace textio {
namespace {

static_assert(LONGEST_DIGIT_RUN <= WORD_BYTES, "a run is read in one word");
static_assert(WRITTEN_RECORD_END.size() == 2, "the last run is followed by CR LF");
// Every run is an integer below 10^8 < 2^53, exact in a double.
static_assert(LONGEST_DIGIT_RUN <= 8);

// A run of one to eight decimal digits: its length (0 when the first byte
// is not a digit) and its value.
struct DigitRun {
  std::size_t length = 0;
  std::uint32_t value = 0;
};

// The run of digits at the start of offsets, eight bytes already made 0..9
// for digits by the exclusive or with '0'.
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

// The digit runs from at, with a blank after each but the last and CR LF
// after that one, their values into values. Returns the position after the
// LF, or 0 when the bytes do not have that shape. With BytesHoldLongest the
// caller has made sure that bytes hold longestRecord from the start of the
// record, so every word and separator read here lies within them and none
// needs a check; the bytes read and the decisions are the same.
template <bool BytesHoldLongest>
std::size_t takeDigitRuns(std::string_view bytes, std::size_t at, std::size_t count,
                          std::uint32_t *values) {
  for (std::size_t index = 0; index < count; ++index) {
    DigitRun run;
    if constexpr (BytesHoldLongest) {
      run = digitRunOf(offsetsAt(bytes.data() + at));
    } else {
      run = at < bytes.size() ? digitRunAt(bytes, at) : DigitRun{};
    }
    if (run.length == 0)
      return 0;
    values[index] = run.value;
    at += run.length;
    if (index + 1 < count) {
      if ((!BytesHoldLongest && at >= bytes.size()) || bytes[at] != ' ')
        return 0;
      ++at;
      continue;
    }
    if ((!BytesHoldLongest && bytes.size() - at < WRITTEN_RECORD_END.size()) ||
        bytes[at] != WRITTEN_RECORD_END[0] || bytes[at + 1] != WRITTEN_RECORD_END[1])
      return 0;
    at += WRITTEN_RECORD_END.size();
  }
  return at;
}

// Whether the reader's delimited reading takes text as it is: no
// apostrophe and no CR or LF in it. Eight bytes at a time, then the rest.
bool isPlainDelimitedText(std::string_view text) {
  for (; text.size() >= WORD_BYTES; text.remove_prefix(WORD_BYTES)) {
    if (delimitedStopBytes(loadWord(text.data())) != 0)
      return false;
  }
  return std::none_of(text.begin(), text.end(),
                      [](char byte) { return byte == '\'' || byte == '\r' || byte == '\n'; });
}

// How long the record at the start of bytes is, with the values of its
// digit runs in values; 0 when bytes do not start with one.
std::size_t recordLength(std::string_view bytes, std::size_t textLength, std::size_t count,
                         std::uint32_t *values) {
  const std::size_t at = textLength + 3;
  if (bytes.size() < at || bytes[0] != '\'' || bytes[textLength + 1] != '\'' ||
      bytes[textLength + 2] != ' ' || !isPlainDelimitedText(bytes.substr(1, textLength)))
    return 0;
  return bytes.size() >= longestRecord(textLength, count)
             ? takeDigitRuns<true>(bytes, at, count, values)
             : takeDigitRuns<false>(bytes, at, count, values);
}

} // namespace

std::size_t takeRecordInBuffer(std::string_view bytes, std::span<char> characterTarget,
                               std::span<double *const> doubleTargets) {
  if constexpr (std::endian::native != std::endian::little)
    return 0;
  const std::size_t count = doubleTargets.size();
  if (count == 0 || count > WHOLE_RECORD_RUN_LIMIT)
    return 0;
  std::array<std::uint32_t, WHOLE_RECORD_RUN_LIMIT> values;
  const std::size_t length = recordLength(bytes, characterTarget.size(), count, values.data());
  if (length == 0)
    return 0;
  std::copy_n(bytes.data() + 1, characterTarget.size(), characterTarget.data());
  for (std::size_t index = 0; index < count; ++index)
    *doubleTargets[index] = static_cast<double>(values[index]);
  return length;
}

bool isRecordStart(std::string_view bytes, std::size_t textLength, std::size_t count) {
  if (bytes.empty() || bytes[0] != '\'')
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
    if (byte >= '0' && byte <= '9' && runLength < LONGEST_DIGIT_RUN) {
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

// --- RecordAcrossRefill ---

bool RecordAcrossRefill::takeHeadAndRefill(std::size_t textLength, std::size_t count) {
  if constexpr (std::endian::native != std::endian::little)
    return false;
  if (count == 0 || count > WHOLE_RECORD_RUN_LIMIT || textLength > LONGEST_TEXT_ACROSS_REFILL)
    return false;
  const std::string_view head = source_.bufferedBytes();
  if (head.size() >= longestRecord(textLength, count) || !isRecordStart(head, textLength, count))
    return false;

  std::memcpy(record_.data(), head.data(), head.size());
  headLength_ = head.size();
  source_.skipBufferedBytes(head.size());
  try {
    source_.nextChar();
    source_.unreadChar();
  } catch (const ErrorStop &error) {
    stop_ = error;
  }
  const std::string_view tail = stop_ ? std::string_view() : source_.bufferedBytes();
  const std::size_t tailCopied =
      std::min(tail.size(), longestRecord(textLength, count) - headLength_);
  // copy_n, as tail is empty, with no data, after a stop or at the end of the file.
  std::copy_n(tail.data(), tailCopied, record_.data() + headLength_);
  copiedLength_ = headLength_ + tailCopied;
  return true;
}

std::size_t RecordAcrossRefill::takeRecord(std::span<char> characterTarget,
                                           std::span<double *const> doubleTargets) const {
  const std::size_t length = takeRecordInBuffer(std::string_view(record_.data(), copiedLength_),
                                                characterTarget, doubleTargets);
  // The head holds no record end, so a record taken goes on past it.
  return length == 0 ? 0 : length - headLength_;
}

char RecordAcrossRefill::nextChar() {
  if (next_ < headLength_) {
    lastFromHead_ = true;
    return record_[next_++];
  }
  lastFromHead_ = false;
  if (stop_)
    throw *stop_;
  return source_.nextChar();
}

void RecordAcrossRefill::unreadChar() {
  if (lastFromHead_) {
    --next_;
    return;
  }
  source_.unreadChar();
}

void RecordAcrossRefill::skipRestOfRecord() {
  next_ = headLength_;
  if (stop_)
    throw *stop_;
  source_.skipRestOfRecord();
}

std::string_view RecordAcrossRefill::bufferedBytes() {
  if (next_ < headLength_)
    return std::string_view(record_.data() + next_, headLength_ - next_);
  return stop_ ? std::string_view() : source_.bufferedBytes();
}

void RecordAcrossRefill::skipBufferedBytes(std::size_t count) {
  if (next_ < headLength_) {
    next_ += count;
    return;
  }
  source_.skipBufferedBytes(count);
}

} // namespace textio
