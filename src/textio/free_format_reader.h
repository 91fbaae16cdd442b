// Free-format (list-directed) reading of character values from a record
// source: one statement at a time, one value per target, with null
// values, repeat counts, delimited and parenthesised values, and the rule
// that every statement leaves its unit at the start of a record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "textio/error_stop.h"
#include "textio/record_source.h"

namespace textio {

// Characters of an undelimited value that are kept; the rest of a longer
// value is read and dropped.
inline constexpr std::size_t VALUE_TEXT_CAPACITY = 260;

enum class ValueMode { Plain, Delimited, Parenthesised };

// The state of one read statement. It is reset by every
// beginFreeFormatRead, so one reader may serve many statements on its source.
class FreeFormatReader {
public:
  explicit FreeFormatReader(RecordSource &source) : source_(&source) {}

  void beginFreeFormatRead() {
    source_->beginReadStatement();
    startValues();
  }
  // Takes one value for a character variable of length target.size(); a
  // null value leaves the variable as it was.
  void readCharacterValue(std::span<char> target);
  // Leaves the source at the start of the record after the last one used.
  void endFreeFormatRead();

private:
  // The state of a statement's values before its first one.
  void startValues() {
    lastSeparator_ = ',';
    repeatRemaining_ = 0;
    endedAtRecordEnd_ = false;
    valueLength_ = 0;
    valueMode_ = ValueMode::Plain;
  }
  // Reads the next value from the input; a delimited value lands directly
  // in characterTarget.
  void collectValue(std::span<char> characterTarget);
  // Whether the current record has a byte left, bringing more of it into
  // memory when the view is taken: false at the record's end.
  bool byteLeftInRecord();

  void collectParenthesised(std::uint32_t &repeatCount, std::span<char> characterTarget);
  void collectDelimited(char openingDelimiter, std::span<char> characterTarget);
  // Bytes of a delimited value: into the target as far as it has room, and
  // into valueText.
  void storeDelimited(std::string_view bytes, std::span<char> characterTarget);
  void takeRepeatCount(std::uint32_t &repeatCount);
  std::uint32_t parseRepeatCount() const;
  void finishValue(std::uint32_t repeatCount);

  bool slashSeen() const { return lastSeparator_ == '/'; }
  bool isNull() const { return valueLength_ == 0; }
  std::string_view storedText() const;
  // Bytes of the value: kept up to VALUE_TEXT_CAPACITY, counted all.
  void appendToValue(std::string_view bytes) {
    if (valueLength_ < VALUE_TEXT_CAPACITY) {
      const std::size_t kept = std::min(bytes.size(), VALUE_TEXT_CAPACITY - valueLength_);
      std::copy_n(bytes.data(), kept, valueText_.data() + valueLength_);
    }
    valueLength_ += bytes.size();
  }

  void storeCharacterValue(std::span<char> target) const;
  [[noreturn]] void fail(ErrorNumber number) const;

  RecordSource *source_;
  char lastSeparator_ = ',';
  std::uint32_t repeatRemaining_ = 0;
  std::array<char, VALUE_TEXT_CAPACITY> valueText_{};
  // Characters collected for the current value, those beyond the capacity
  // included: a count above VALUE_TEXT_CAPACITY means the value was cut.
  std::size_t valueLength_ = 0;
  ValueMode valueMode_ = ValueMode::Plain;
  char delimiter_ = '\'';
  bool endedAtRecordEnd_ = false;
};

} // namespace textio
