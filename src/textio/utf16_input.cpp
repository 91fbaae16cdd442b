// UTF-16 input decoded piece by piece into UTF-8.
#include "textio/utf16_input.h"

#include <algorithm>
#include <cstring>

#include "textio/platform/utf8_text.h"

namespace textio {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::optional<ByteOrder> utf16ByteOrder(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE"))
    return ByteOrder::LittleEndian;
  if (bytes.starts_with("\xFE\xFF"))
    return ByteOrder::BigEndian;
  return std::nullopt;
}

void Utf16Input::takeUnit(char16_t unit) {
  if (highSurrogate_) {
    const char16_t high = *highSurrogate_;
    highSurrogate_.reset();
    if (isLowSurrogate(unit)) {
      appendUtf8(text_, 0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00u));
      return;
    }
    appendUtf8(text_, REPLACEMENT);
  }
  if (isHighSurrogate(unit)) {
    highSurrogate_ = unit;
    return;
  }
  appendUtf8(text_, isLowSurrogate(unit) ? REPLACEMENT : unit);
}

void Utf16Input::feed(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (!halfUnit_) {
      halfUnit_ = value;
      continue;
    }
    const unsigned first = *halfUnit_;
    halfUnit_.reset();
    const unsigned unit =
        order_ == ByteOrder::LittleEndian ? first | (unsigned{value} << 8) : (first << 8) | value;
    takeUnit(static_cast<char16_t>(unit));
  }
}

void Utf16Input::finish() {
  if (highSurrogate_)
    appendUtf8(text_, REPLACEMENT);
  if (halfUnit_)
    appendUtf8(text_, REPLACEMENT);
  highSurrogate_.reset();
  halfUnit_.reset();
}

std::size_t Utf16Input::take(char *buffer, std::size_t count) {
  const std::size_t taken = std::min(count, text_.size() - handedOut_);
  std::memcpy(buffer, text_.data() + handedOut_, taken);
  handedOut_ += taken;
  // What has been handed out is never needed again.
  if (handedOut_ == text_.size()) {
    text_.clear();
    handedOut_ = 0;
  }
  return taken;
}

} // namespace textio
