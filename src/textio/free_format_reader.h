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
  // endFreeFormatRead, with the same effect and the same error stops. A
  // record of a delimited value and digit runs is taken whole from the
  // source's buffer (textio/whole_record_read.h).
  void readCharacterAndDoubles(std::span<char> characterTarget,
                               std::span<double *const> doubleTargets);
  // The same statement for targets of the sizes of shape, where a record of
  // shape with every run exactly its width is taken at its fixed places
  // first, in a few words.
  template <std::size_t TextLength, std::size_t... RunWidths>
  void readCharacterAndDoubles(
      RecordShape<TextLength, RunWidths...> shape,
      std::type_identity_t<std::span<char, TextLength>> characterTarget,
      std::type_identity_t<std::span<double *const, sizeof...(RunWidths)>> doubleTargets) {
    beginFreeFormatRead();
    const std::size_t length =
        takeRecordAtFixedPlaces(shape, source_->bufferedBytes(), characterTarget, doubleTargets);
    if (length != 0) {
      finishRecordTaken(length);
      return;
    }
    readCharacterAndDoublesAfterBegin(characterTarget, doubleTargets);
  }

private:
  // Reads the next value from the input; a delimited value lands directly
  // in characterTarget (empty for a double target).
  void collectValue(std::span<char> characterTarget);
  // The same for a value and its separator among the source's buffered
  // bytes.
  //   Takes: after any blanks and tabs, a plain value of at most
  //   VALUE_TEXT_CAPACITY bytes ended by a blank, tab, comma, slash, LF, or
  //   a CR whose next byte is buffered too; or (collectDelimitedInBuffer) a
  //   value between apostrophes or quotes of at most VALUE_TEXT_CAPACITY
  //   bytes, with no CR or LF in it, and after it a separator that is no CR,
  //   LF or second delimiter.
  //   Declines: anything else (a repeat count, a parenthesised value, a
  //   doubled delimiter, a value that runs over a record end or past the
  //   buffer, a comma first): false, with nothing taken.
  //   Equivalent to: collectValue and collectDelimited, byte for byte.
  bool collectValueInBuffer(std::span<char> characterTarget);
  bool collectDelimitedInBuffer(std::string_view bytes, std::size_t start,
                                std::span<char> characterTarget);

  // The whole statement after beginFreeFormatRead: the record taken whole
  // from the buffer, or across the refill, or else value by value.
  void readCharacterAndDoublesAfterBegin(std::span<char> characterTarget,
                                         std::span<double *const> doubleTargets);
  // takeRecordInBuffer over the source's buffered bytes; false, with
  // nothing taken and nothing assigned, when it declines.
  bool readRecordInBuffer(std::span<char> characterTarget, std::span<double *const> doubleTargets);
  // The same for a record whose buffered part ends before its record end
  // (RecordAcrossRefill): the part is taken, the refill is made where the
  // value-by-value reading would make it, and the record is checked whole.
  // When it does not have the shape after all, the value-by-value reading
  // runs over the copied part and then the source. False, with nothing
  // taken, when the buffered part is not the start of such a record.
  bool readRecordAcrossRefill(std::span<char> characterTarget,
                              std::span<double *const> doubleTargets);
  // The state the value-by-value reading leaves after a record that ends
  // its last value at its record end, with the record's length bytes taken.
  void finishRecordTaken(std::size_t length) {
    lastSeparator_ = ' ';
    endedAtRecordEnd_ = true;
    source_->skipBufferedBytes(length);
  }
  // The statement after beginFreeFormatRead, value by value: the reading
  // that defines what every whole-record tier must match.
  void readCharacterAndDoublesGeneral(std::span<char> characterTarget,
                                      std::span<double *const> doubleTargets);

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
  // readRecordAcrossRefill, by a guard that sets it back.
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
