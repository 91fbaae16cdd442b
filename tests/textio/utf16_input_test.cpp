// Redirected input in UTF-16: the byte-order marks that tell it, and the
// UTF-8 it decodes to, also when its bytes come in pieces that cut a code
// unit or a surrogate pair.
#include "textio/utf16_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using textio::ByteOrder;
using textio::utf16ByteOrder;
using textio::Utf16Input;

std::string decoded(ByteOrder order, const std::vector<std::string> &pieces) {
  Utf16Input input(order);
  for (const std::string &piece : pieces)
    input.feed(piece);
  input.finish();
  std::string text;
  char buffer[3];
  while (input.hasText())
    text.append(buffer, input.take(buffer, sizeof buffer));
  return text;
}

TEST(Utf16Input, TheByteOrderMarksTellTheOrder) {
  EXPECT_EQ(utf16ByteOrder("\xFF\xFEs\0"), ByteOrder::LittleEndian);
  EXPECT_EQ(utf16ByteOrder("\xFE\xFF\0s"), ByteOrder::BigEndian);
  for (const std::string_view other : {"", "\xFF", "\xFE", "\xEF\xBB\xBF", "s.gsi", "\xFE\xFE"})
    EXPECT_EQ(utf16ByteOrder(other), std::nullopt) << other;
}

TEST(Utf16Input, DecodesToUtf8InPiecesOfAnyLength) {
  using namespace std::string_literals;
  struct Case {
    ByteOrder order;
    std::vector<std::string> pieces;
    std::string expected;
    const char *why;
  };
  const Case cases[] = {
      {ByteOrder::LittleEndian, {"s\0.\0g\0\r\0\n\0"s}, "s.g\r\n", "ASCII"},
      {ByteOrder::BigEndian, {"\0s\0.\0g\0\r\0\n"s}, "s.g\r\n", "ASCII, big-endian"},
      {ByteOrder::LittleEndian, {"\xE7\0\xF3\0"s}, "çó", "Latin-1 letters"},
      {ByteOrder::LittleEndian, {"\xAC\x20"s}, "€", "three bytes of UTF-8"},
      {ByteOrder::BigEndian, {"\x20\xAC"s}, "€", "three bytes, big-endian"},
      {ByteOrder::LittleEndian, {"\xE7"s, "\0"s}, "ç", "a code unit cut in two"},
      {ByteOrder::LittleEndian,
       {"\x3D\xD8"s, "\xD0"s, "\xDC"s},
       "\xF0\x9F\x93\x90",
       "a surrogate pair cut in three"},
      {ByteOrder::LittleEndian, {"\x3D\xD8s\0"s}, "\xEF\xBF\xBDs", "a high surrogate alone"},
      {ByteOrder::LittleEndian, {"\xD0\xDCs\0"s}, "\xEF\xBF\xBDs", "a low surrogate alone"},
      {ByteOrder::LittleEndian, {"s\0\x3D\xD8"s}, "s\xEF\xBF\xBD", "a high surrogate at the end"},
      {ByteOrder::LittleEndian, {"s\0t"s}, "s\xEF\xBF\xBD", "an odd byte at the end"},
      {ByteOrder::LittleEndian, {""s}, "", "nothing"},
  };
  for (const Case &item : cases)
    EXPECT_EQ(decoded(item.order, item.pieces), item.expected) << item.why;
}

} // namespace
