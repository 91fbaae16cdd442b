// The shape of a record that one read statement can take whole: a value of
// a fixed number of bytes between apostrophes, then runs of digits of fixed
// widths, each after a single blank. A program describes its own records
// with one and hands it to the reader; the runtime has no shape of its own.
//   RecordShape<3, 2, 4>:   'TTT' DD DDDD
#pragma once

#include <array>
#include <cstddef>

namespace textio {

template <std::size_t TextLength, std::size_t... RunWidths> struct RecordShape {
  static_assert(sizeof...(RunWidths) > 0, "a record shape has at least one digit run");
  static_assert(((RunWidths > 0) && ...), "a digit run has at least one digit");

  static constexpr std::size_t TEXT_LENGTH = TextLength;
  static constexpr std::size_t RUN_COUNT = sizeof...(RunWidths);
  static constexpr std::array<std::size_t, RUN_COUNT> RUN_WIDTHS{RunWidths...};
  // The text follows its opening apostrophe.
  static constexpr std::size_t TEXT_START = 1;
  // Each run follows the one before it, or the closing apostrophe, and a blank.
  static constexpr std::array<std::size_t, RUN_COUNT> RUN_STARTS = [] {
    std::array<std::size_t, RUN_COUNT> starts{};
    std::size_t end = TEXT_START + TEXT_LENGTH + 1;
    for (std::size_t run = 0; run < RUN_COUNT; ++run) {
      starts[run] = end + 1;
      end = starts[run] + RUN_WIDTHS[run];
    }
    return starts;
  }();
  // The bytes of the record, its record end not counted.
  static constexpr std::size_t LENGTH = RUN_STARTS[RUN_COUNT - 1] + RUN_WIDTHS[RUN_COUNT - 1];
};

} // namespace textio
