// Free-format reading: how the bytes of a record become values, and values
// become the contents of character and double variables. The reader holds
// no buffer of its own beyond valueText: it asks its source for one byte at a
// time, so where a statement stops is where the next one on the unit begins.
#include "textio/free_format_reader.h"

#include <algorithm>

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
  for (const char byte : {' ', '\t', '\r', '\n', ',', '/', '*'})
    table[static_cast<unsigned char>(byte)] = true;
  return table;
}();

bool endsPlainValue(char character) {
  return ENDS_PLAIN_VALUE[static_cast<unsigned char>(character)];
}

// Points the reader at another source for one scope and back at its own
// at the scope's end, by an error stop as well.
class SourceOverride {
public:
  SourceOverride(RecordSource *&reader, RecordSource &source) : reader_(reader), own_(reader) {
    reader_ = &source;
  }
  ~SourceOverride() { reader_ = own_; }
  SourceOverride(const SourceOverride &) = delete;
  SourceOverride &operator=(const SourceOverride &) = delete;

private:
  RecordSource *&reader_;
  RecordSource *const own_;
};

// A digit run that the whole-record tiers take is kept whole as a value, so
// that it converts as those tiers convert it.
static_assert(LONGEST_DIGIT_RUN <= VALUE_TEXT_CAPACITY);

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
  readCharacterAndDoublesAfterBegin(characterTarget, doubleTargets);
}

void FreeFormatReader::readCharacterAndDoublesAfterBegin(std::span<char> characterTarget,
                                                         std::span<double *const> doubleTargets) {
  if (readRecordInBuffer(characterTarget, doubleTargets) ||
      readRecordAcrossRefill(characterTarget, doubleTargets))
    return;
  readCharacterAndDoublesGeneral(characterTarget, doubleTargets);
}

void FreeFormatReader::readCharacterAndDoublesGeneral(std::span<char> characterTarget,
                                                      std::span<double *const> doubleTargets) {
  readCharacterValue(characterTarget);
  for (double *const target : doubleTargets)
    readDoubleValue(*target);
  endFreeFormatRead();
}

bool FreeFormatReader::readRecordInBuffer(std::span<char> characterTarget,
                                          std::span<double *const> doubleTargets) {
  const std::size_t length =
      takeRecordInBuffer(source_->bufferedBytes(), characterTarget, doubleTargets);
  if (length == 0)
    return false;
  finishRecordTaken(length);
  return true;
}

bool FreeFormatReader::readRecordAcrossRefill(std::span<char> characterTarget,
                                              std::span<double *const> doubleTargets) {
  RecordAcrossRefill record(*source_);
  if (!record.takeHeadAndRefill(characterTarget.size(), doubleTargets.size()))
    return false;
  const std::size_t rest = record.takeRecord(characterTarget, doubleTargets);
  if (rest != 0) {
    finishRecordTaken(rest);
    return true;
  }
  const SourceOverride headFirst(source_, record);
  readCharacterAndDoublesGeneral(characterTarget, doubleTargets);
  return true;
}

void FreeFormatReader::collectValue(std::span<char> characterTarget) {
  valueLength_ = 0;
  valueMode_ = ValueMode::Plain;
  endedAtRecordEnd_ = false;
  if (collectValueInBuffer(characterTarget))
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

// Mirrors collectValue and collectDelimited byte for byte for the values it
// takes; the header says which.
bool FreeFormatReader::collectValueInBuffer(std::span<char> characterTarget) {
  const std::string_view bytes = source_->bufferedBytes();
  std::size_t start = 0;
  while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t'))
    ++start;
  if (start == bytes.size())
    return false;
  const char first = bytes[start];
  if (first == '\'' || first == '"')
    return collectDelimitedInBuffer(bytes, start, characterTarget);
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

bool FreeFormatReader::collectDelimitedInBuffer(std::string_view bytes, std::size_t start,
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
