// Free-format (list-directed) reading of character and double values from a
// record source: one statement at a time, one value per target, with null
// values, repeat counts, delimited and parenthesised values, and the rule
// that every statement leaves its unit at the start of a record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "textio/error_stop.h"
#include "textio/record_shape.h"
#include "textio/record_source.h"
#include "textio/whole_record_read.h"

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
  // Takes one value for a double variable; a null value leaves it as it was.
  void readDoubleValue(double &target);
  // Leaves the source at the start of the record after the last one used.
  void endFreeFormatRead();

  // One whole statement: beginFreeFormatRead, readCharacterValue into
  // characterTarget, readDoubleValue into each of doubleTargets in order,
  // endFreeFormatRead.
  void readCharacterAndDoubles(std::span<char> characterTarget,
                               std::span<double *const> doubleTargets);
  // The same statement for targets of the sizes of shape, where a record of
  // shape with every run exactly its width, whole in the source's view, is
  // taken at its fixed places first, in a few loads
  // (textio/whole_record_read.h). Its record end is stepped over before
  // any target is assigned, where the value-by-value reading steps over it
  // before the last one: an error stop there leaves the same targets set.
  template <std::size_t TextLength, std::size_t... RunWidths>
  void readCharacterAndDoubles(
      RecordShape<TextLength, RunWidths...> shape,
      std::type_identity_t<std::span<char, TextLength>> characterTarget,
      std::type_identity_t<std::span<double *const, sizeof...(RunWidths)>> doubleTargets) {
    std::array<std::uint64_t, sizeof...(RunWidths)> digits;
    if (!readCharacterAndRunDigits(shape, characterTarget, doubleTargets, digits))
      return;
    for (std::size_t run = 0; run < digits.size(); ++run)
      *doubleTargets[run] = numberOfRunDigits(digits[run]);
  }
  // The same statement for a caller that can use a run's digits in place of
  // its double.
  //   Takes: what readCharacterAndDoubles of shape takes at the fixed
  //   places: true, with the text in characterTarget and each run's digits
  //   in digits, as eightDigitOffsets gives them for the run's number, and
  //   no double assigned.
  //   Else: the value-by-value reading into characterTarget and
  //   doubleTargets: false, with digits as they were.
  template <std::size_t TextLength, std::size_t... RunWidths>
  bool readCharacterAndRunDigits(
      RecordShape<TextLength, RunWidths...> shape,
      std::type_identity_t<std::span<char, TextLength>> characterTarget,
      std::type_identity_t<std::span<double *const, sizeof...(RunWidths)>> doubleTargets,
      std::array<std::uint64_t, sizeof...(RunWidths)> &digits) {
    source_->beginReadStatement();
    FixedPlacesValues<TextLength, sizeof...(RunWidths)> values;
    if (!takeWholeRecord(shape, values)) {
      startValues();
      readCharacterAndDoublesGeneral(characterTarget, doubleTargets);
      return false;
    }
    std::copy(values.text.begin(), values.text.end(), characterTarget.begin());
    digits = values.digits;
    return true;
  }

private:
  // The state of a statement's values before its first one.
  void startValues() {
    lastSeparator_ = ',';
    repeatRemaining_ = 0;
    endedAtRecordEnd_ = false;
    valueLength_ = 0;
    valueMode_ = ValueMode::Plain;
  }
  // The record taken at its fixed places and its record end stepped over,
  // where the value-by-value reading leaves the source: true with its
  // values; false with nothing taken. The values' state is not looked at
  // again before the next statement starts it.
  template <typename Shape, typename Values> bool takeWholeRecord(Shape shape, Values &values) {
    if (!source_->recordEndsHere() ||
        !takeRecordAtFixedPlaces(shape, source_->recordBytes(), values))
      return false;
    source_->skipRestOfRecord();
    return true;
  }

  // Reads the next value from the input; a delimited value lands directly
  // in characterTarget (empty for a double target).
  void collectValue(std::span<char> characterTarget);
  // Whether the current record has a byte left, bringing more of it into
  // memory when the view is taken: false at the record's end.
  bool byteLeftInRecord();
  // The statement after beginFreeFormatRead, value by value: the reading
  // that defines what the tier at fixed places must match.
  void readCharacterAndDoublesGeneral(std::span<char> characterTarget,
                                      std::span<double *const> doubleTargets);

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
  void storeDoubleValue(double &target) const;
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
