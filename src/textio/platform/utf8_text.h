// A code point written as UTF-8, for every place that turns other text into
// the UTF-8 that names are held in: UTF-16 answers on any system, and the
// system's own UTF-16 names on Windows.
#pragma once

#include <cstdint>
#include <string>

namespace textio {

// code, at most U+10FFFF and no surrogate, appended to text as UTF-8.
inline void appendUtf8(std::string &text, char32_t code) {
  const auto put = [&](std::uint32_t byte) { text += static_cast<char>(byte); };
  const std::uint32_t value = code;
  if (value < 0x80) {
    put(value);
  } else if (value < 0x800) {
    put(0xC0 | (value >> 6));
    put(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    put(0xE0 | (value >> 12));
    put(0x80 | ((value >> 6) & 0x3F));
    put(0x80 | (value & 0x3F));
  } else {
    put(0xF0 | (value >> 18));
    put(0x80 | ((value >> 12) & 0x3F));
    put(0x80 | ((value >> 6) & 0x3F));
    put(0x80 | (value & 0x3F));
  }
}

} // namespace textio
