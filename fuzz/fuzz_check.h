// What the fuzz targets share: a check that turns a broken property into a
// finding (a message and an abort, which libFuzzer records with its input),
// and the error numbers a read statement may end with.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textio/error_stop.h"

namespace fuzzing {

inline void require(bool holds, const std::string &what) {
  if (holds)
    return;
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

// The numbers of the free-format reader and of the record sources under it.
inline bool isReadError(textio::ErrorNumber number) {
  using textio::ErrorNumber;
  static constexpr std::array<ErrorNumber, 9> READ_ERRORS = {
      ErrorNumber::RepeatCountTooLarge, ErrorNumber::RepeatCountNotInteger,
      ErrorNumber::SecondRadixMark,     ErrorNumber::RadixOutOfRange,
      ErrorNumber::ReadFailed,          ErrorNumber::EndOfInput,
      ErrorNumber::ZeroRepeatCount,     ErrorNumber::SecondRepeatCount};
  return std::find(READ_ERRORS.begin(), READ_ERRORS.end(), number) != READ_ERRORS.end();
}

} // namespace fuzzing
