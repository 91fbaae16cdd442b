// Free-format reading: how the bytes of a record become values, and values
// become the contents of character variables. The reader holds
// no buffer of its own beyond valueText: it takes the bytes it uses from its
// source's view of the record, so where a statement stops is where the next
// one on the unit begins. It never sees a record end's bytes, only that the
// record ends.
#include "textio/free_format_reader.h"

#include <algorithm>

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

// The bytes that end an undelimited value or change how it is read: the
// separators and the repeat mark. Delimiters and parentheses are special
// only as the first byte of a value.
constexpr std::array<bool, 256> ENDS_PLAIN_VALUE = [] {
  std::array<bool, 256> table{};
  for (const char byte : {' ', '\t', ',', '/', '*'})
    table[static_cast<unsigned char>(byte)] = true;
  return table;
}();

bool endsPlainValue(char character) {
  return ENDS_PLAIN_VALUE[static_cast<unsigned char>(character)];
}

} // namespace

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

void FreeFormatReader::endFreeFormatRead() {
  // A value ended by its record end has taken that record's LF already;
  // skipping again would lose the whole next record.
  if (!endedAtRecordEnd_)
    source_->skipRestOfRecord();
  repeatRemaining_ = 0;
}

bool FreeFormatReader::byteLeftInRecord() {
  while (source_->recordBytes().empty()) {
    if (source_->recordEndsHere() || !source_->bringMoreOfRecord())
      return false;
  }
  return true;
}

void FreeFormatReader::collectValue(std::span<char> characterTarget) {
  valueLength_ = 0;
  valueMode_ = ValueMode::Plain;
  endedAtRecordEnd_ = false;
  // The count read for this value; only a count above 1 has any effect.
  std::uint32_t repeatCount = 0;
  for (;;) {
    // A separator met before anything was collected, and with no count
    // waiting for its value, is part of the gap between values.
    const bool betweenValues = isNull() && repeatCount <= 1;
    if (!byteLeftInRecord()) {
      source_->skipRestOfRecord();
      if (betweenValues)
        continue;
      lastSeparator_ = ' ';
      // Set for a null repeated value too: this record's end is taken either
      // way, and the statement end must not skip the next record.
      endedAtRecordEnd_ = true;
      finishValue(repeatCount);
      return;
    }
    const std::string_view bytes = source_->recordBytes();
    const char byte = bytes.front();
    switch (byte) {
    case ' ':
    case '\t':
      source_->consume(1);
      if (betweenValues)
        continue;
      lastSeparator_ = ' ';
      finishValue(repeatCount);
      return;
    case '(':
      if (!isNull())
        break;
      source_->consume(1);
      collectParenthesised(repeatCount, characterTarget);
      finishValue(repeatCount);
      return;
    case '\'':
    case '"':
      if (!isNull())
        break;
      source_->consume(1);
      collectDelimited(byte, characterTarget);
      finishValue(repeatCount);
      return;
    case '*':
      source_->consume(1);
      takeRepeatCount(repeatCount);
      continue;
    case ',':
      source_->consume(1);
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
      source_->consume(1);
      lastSeparator_ = '/';
      finishValue(repeatCount);
      return;
    default:
      break;
    }
    // This byte and those after it up to one that ends or changes the value.
    std::size_t run = 1;
    while (run < bytes.size() && !endsPlainValue(bytes[run]))
      ++run;
    appendToValue(bytes.substr(0, run));
    source_->consume(run);
  }
}

void FreeFormatReader::collectParenthesised(std::uint32_t &repeatCount,
                                            std::span<char> characterTarget) {
  valueMode_ = ValueMode::Parenthesised;
  // endedAtRecordEnd stays false even when the value ran over records: the
  // closing parenthesis, not a record end, ends it, so the statement end
  // still has the rest of the closing record to drop.
  for (;;) {
    if (!byteLeftInRecord()) {
      source_->skipRestOfRecord();
      continue;
    }
    const char byte = source_->recordBytes().front();
    source_->consume(1);
    switch (byte) {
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
    appendToValue(std::string_view(&byte, 1));
  }
}

// The value goes straight into the character target (its first L characters)
// and also into valueText (its first VALUE_TEXT_CAPACITY characters). The
// copy in valueText is what a repeat hands to further targets: a character
// target gets it like an undelimited value, so a target longer than the
// capacity receives only that much, then blanks.
void FreeFormatReader::collectDelimited(char openingDelimiter, std::span<char> characterTarget) {
  valueMode_ = ValueMode::Delimited;
  delimiter_ = openingDelimiter;
  for (;;) {
    if (!byteLeftInRecord()) {
      // A delimited value goes on in the next record, less that record's
      // first byte.
      source_->skipRestOfRecord();
      source_->dropFirstByteOfRecord();
      continue;
    }
    const std::string_view bytes = source_->recordBytes();
    if (bytes.front() == delimiter_) {
      source_->consume(1);
      // The byte after a closing delimiter is the value's separator,
      // whatever it is; a record end there is left to the next value or the
      // statement end, as after any value.
      if (!byteLeftInRecord()) {
        lastSeparator_ = ' ';
        return;
      }
      const char following = source_->recordBytes().front();
      source_->consume(1);
      if (following != delimiter_) {
        lastSeparator_ = following == ' ' || following == '\t' ? ' ' : following;
        return;
      }
      storeDelimited(std::string_view(&following, 1), characterTarget);
      continue;
    }
    const std::size_t run = std::min(bytes.find(delimiter_), bytes.size());
    storeDelimited(bytes.substr(0, run), characterTarget);
    source_->consume(run);
  }
}

void FreeFormatReader::storeDelimited(std::string_view bytes, std::span<char> characterTarget) {
  if (valueLength_ < characterTarget.size()) {
    const std::size_t stored = std::min(bytes.size(), characterTarget.size() - valueLength_);
    std::copy_n(bytes.data(), stored, characterTarget.data() + valueLength_);
  }
  appendToValue(bytes);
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

void FreeFormatReader::fail(ErrorNumber number) const {
  errorStop(number, Statement::Read, source_->name());
}

} // namespace textio
