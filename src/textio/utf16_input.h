// Redirected input saved as UTF-16 with a byte-order mark (Notepad's
// "UTF-16 LE" and "UTF-16 BE", Windows PowerShell 5.1's > and Out-File),
// turned into the UTF-8 that the console's reader and the names take. The
// bytes come in pieces of any length; a code unit or a surrogate pair cut
// between two pieces is completed by the next.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textio {

enum class ByteOrder { LittleEndian, BigEndian };

// The order that a UTF-16 byte-order mark at the start of bytes gives;
// nothing when they do not start with one.
std::optional<ByteOrder> utf16ByteOrder(std::string_view bytes);

inline constexpr std::size_t UTF16_BYTE_ORDER_MARK_SIZE = 2;

class Utf16Input {
public:
  explicit Utf16Input(ByteOrder order) : order_(order) {}

  // Decodes a further piece of the input.
  void feed(std::string_view bytes);
  // The input has ended: a byte or a high surrogate left alone becomes
  // U+FFFD, so that nothing of the data goes unseen.
  void finish();
  // Hands out up to count bytes of the UTF-8 decoded so far.
  std::size_t take(char *buffer, std::size_t count);
  bool hasText() const { return handedOut_ < text_.size(); }

private:
  void takeUnit(char16_t unit);

  ByteOrder order_;
  std::string text_;
  std::size_t handedOut_ = 0;
  // The first byte of a code unit whose second is still to come.
  std::optional<unsigned char> halfUnit_;
  // A high surrogate whose low one is still to come.
  std::optional<char16_t> highSurrogate_;
};

} // namespace textio
