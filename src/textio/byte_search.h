// The search of a text for the first of two bytes, as a reader of
// comma-separated fields asks it: eight bytes at a step, each word's
// matches of both found together, then the last few one at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textio/numeric/byte_words.h"

namespace textio {

// The place of the first byte of text from from on that is first or
// second, or text.size() when none is; from is at most text.size().
inline std::size_t firstOfEither(std::string_view text, std::size_t from, char first, char second) {
  std::size_t at = from;
  // A word's first byte is its lowest only on a little-endian machine.
  if constexpr (std::endian::native == std::endian::little) {
    for (; text.size() - at >= WORD_BYTES; at += WORD_BYTES) {
      const std::uint64_t word = loadWord(text.data() + at);
      const std::uint64_t found = bytesEqualTo(word, first) | bytesEqualTo(word, second);
      if (found != 0)
        return at + firstMarkedByte(found);
    }
  }
  while (at < text.size() && text[at] != first && text[at] != second)
    ++at;
  return at;
}

} // namespace textio
