// Free-format (list-directed) reading of character and double values from a
// record source: one statement at a time, one value per target, with null
// values, repeat counts, delimited and parenthesised values, and the rule
// that every statement leaves its unit at the start of a record.
#pragma once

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

  void beginFreeFormatRead();
  // Takes one value for a character variable of length target.size(); a
  // null value leaves the variable as it was.
  void readCharacterValue(std::span<char> target);
  // Takes one value for a double variable; a null value leaves it as it was.
  void readDoubleValue(double &target);
  // Leaves the source at the start of the record after the last one used.
  void endFreeFormatRead();

  // One whole statement: beginFreeFormatRead, readCharacterValue into
  // characterTarget, readDoubleValue into each of doubleTargets in order,
  // endFreeFormatRead, with the same effect and the same error stops.
  void readCharacterAndDoubles(std::span<char> characterTarget,
                               std::span<double *const> doubleTargets);

private:
  // Reads the next value from the input; a delimited value lands directly
  // in characterTarget (empty for a double target).
  void collectValue(std::span<char> characterTarget);
  // The same for the common shapes of a value (a plain one, or one between
  // apostrophes or quotes, each ended by a blank, comma, slash or record end)
  // when the whole value and its separator are among the source's buffered
  // bytes; false, with nothing taken, when it cannot be sure.
  bool collectBufferedValue(std::span<char> characterTarget);
  bool collectBufferedDelimited(std::string_view bytes, std::size_t start,
                                std::span<char> characterTarget);
  // The whole statement at once for the record shape of scratch records
  // when the source's buffer holds it through its LF; false, with nothing
  // taken and nothing assigned, for anything else.
  bool readBufferedPlainRecord(std::span<char> characterTarget,
                               std::span<double *const> doubleTargets);
  // The same for such a record whose buffered part ends before its LF: the
  // buffered part, if it is the start of the shape, is taken and copied, the
  // refill is made where the general reading would make it, and the record
  // is checked whole. When it is not of the shape after all, the general
  // reading runs over the copy and then the source. False, with nothing
  // taken, when the buffered part is not the start of the shape.
  bool readStraddlingPlainRecord(std::span<char> characterTarget,
                                 std::span<double *const> doubleTargets);
  // The statement after beginFreeFormatRead, value by value.
  void readValuesAndEnd(std::span<char> characterTarget, std::span<double *const> doubleTargets);
  void collectParenthesised(std::uint32_t &repeatCount, std::span<char> characterTarget);
  void collectDelimited(char openingDelimiter, std::span<char> characterTarget);
  void takeDelimitedSeparator(char separator);
  void takeRepeatCount(std::uint32_t &repeatCount);
  std::uint32_t parseRepeatCount() const;
  void finishValue(std::uint32_t repeatCount);

  bool slashSeen() const { return lastSeparator_ == '/'; }
  bool isNull() const { return valueLength_ == 0; }
  std::string_view storedText() const;
  void appendToValue(char byte) {
    if (valueLength_ < VALUE_TEXT_CAPACITY)
      valueText_[valueLength_] = byte;
    ++valueLength_;
  }

  void storeCharacterValue(std::span<char> target) const;
  void storeDoubleValue(double &target) const;
  [[noreturn]] void fail(ErrorNumber number) const;

  // Changed only for the time of one statement's general reading in
  // readStraddlingPlainRecord.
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
