// The Windows layer's names as text: which bytes count as UTF-8, the
// conversions to and from UTF-16, and the code page that other bytes are
// decoded in, with the bytes a Portuguese console (code page 850) gives.
#include "textio/platform/windows/portable/name_text.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

using textio::windows_rules::answerCodePage;
using textio::windows_rules::isValidUtf8;
using textio::windows_rules::utf16FromUtf8;
using textio::windows_rules::utf8FromUtf16;
using textio::windows_rules::utf8Name;

constexpr unsigned OEM_PORTUGUESE = 850;

// The letters of Portuguese names in code page 850, decoded as the system
// would; a byte outside this small table is a fault of the test.
std::u16string decodeCodePage850(unsigned codePage, std::string_view bytes) {
  if (codePage != OEM_PORTUGUESE)
    throw std::logic_error("decoded in code page " + std::to_string(codePage));
  static const std::map<unsigned char, char16_t> LETTERS = {
      {0x87, u'ç'}, {0xA2, u'ó'}, {0xA0, u'á'}, {0x82, u'é'}, {0xC6, u'ã'}, {0xE4, u'õ'}};
  std::u16string text;
  for (const char byte : bytes) {
    const unsigned char value = static_cast<unsigned char>(byte);
    if (value < 0x80)
      text += static_cast<char16_t>(value);
    else
      text += LETTERS.at(value);
  }
  return text;
}

TEST(NameText, WellFormedUtf8IsRecognised) {
  for (const std::string_view valid :
       {"", "station.gsi", "março.gsi", "relatório.csv", "\xE2\x82\xAC", "\xF0\x9F\x93\x90",
        "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(isValidUtf8(valid)) << valid;
  }
}

TEST(NameText, MalformedUtf8IsNotUtf8) {
  struct Case {
    std::string_view bytes;
    const char *why;
  };
  const Case cases[] = {
      {"relat\xA2rio.csv", "a continuation byte alone: code page 850's o acute"},
      {"mar\x87o.gsi", "code page 850's c cedilla"},
      {"mar\xE7o.gsi", "code page 1252's c cedilla, a lead byte without continuation"},
      {"\xC3", "a sequence cut short at the end"},
      {"\xC0\xAF", "an overlong slash"},
      {"\xE0\x80\xAF", "an overlong slash in three bytes"},
      {"\xED\xA0\x80", "a surrogate"},
      {"\xF4\x90\x80\x80", "beyond U+10FFFF"},
      {"\xF8\x88\x80\x80\x80", "a five-byte form"},
      {"\xFF", "a byte that never occurs"},
  };
  for (const Case &item : cases)
    EXPECT_FALSE(isValidUtf8(item.bytes)) << item.why;
}

TEST(NameText, Utf16AndUtf8ConvertBothWays) {
  const std::u16string texts[] = {u"", u"station.gsi", u"relatório.csv", u"€ 📐 \uFFFF"};
  for (const std::u16string &text : texts)
    EXPECT_EQ(utf16FromUtf8(utf8FromUtf16(text)), text);
  EXPECT_EQ(utf8FromUtf16(u"março"), "mar\xC3\xA7o");
  EXPECT_EQ(utf8FromUtf16(u"📐"), "\xF0\x9F\x93\x90");
}

TEST(NameText, ACodePointBeyondTheFirstPlaneBecomesItsSurrogatePair) {
  // The low ten bits of each choose the low surrogate; 0x200 and above
  // need the bit that a narrower mask would lose.
  struct Case {
    std::string_view utf8;
    char16_t high;
    char16_t low;
  };
  const Case cases[] = {
      {"\xF0\x90\x80\x80", 0xD800, 0xDC00}, // U+10000
      {"\xF0\x9F\x93\x90", 0xD83D, 0xDCD0}, // U+1F4D0
      {"\xF0\x9F\x98\x80", 0xD83D, 0xDE00}, // U+1F600
      {"\xF4\x8F\xBF\xBF", 0xDBFF, 0xDFFF}, // U+10FFFF
  };
  for (const Case &item : cases) {
    const std::u16string text = utf16FromUtf8(item.utf8);
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0], item.high) << std::hex << static_cast<unsigned>(text[0]);
    EXPECT_EQ(text[1], item.low) << std::hex << static_cast<unsigned>(text[1]);
    EXPECT_EQ(utf8FromUtf16(text), item.utf8);
  }
}

TEST(NameText, ASurrogateWithoutItsPairBecomesTheReplacementCharacter) {
  const std::u16string lone = {u'a', static_cast<char16_t>(0xD83D), u'b',
                               static_cast<char16_t>(0xDC10)};
  EXPECT_EQ(utf8FromUtf16(lone), "a\xEF\xBF\xBD"
                                 "b\xEF\xBF\xBD");
}

TEST(NameText, Utf8BytesAreTakenAsTheyAre) {
  for (const std::string_view name : {"station.gsi", "março.gsi", "relatório.csv"})
    EXPECT_EQ(utf8Name(name, OEM_PORTUGUESE, decodeCodePage850), name);
}

TEST(NameText, OtherBytesAreDecodedInTheAnswersCodePage) {
  EXPECT_EQ(utf8Name("relat\xA2rio.csv", OEM_PORTUGUESE, decodeCodePage850), "relatório.csv");
  EXPECT_EQ(utf8Name("mar\x87o.gsi", OEM_PORTUGUESE, decodeCodePage850), "março.gsi");
  EXPECT_EQ(utf8Name("esta\x87\xC6o \xA0 rua.gsi", OEM_PORTUGUESE, decodeCodePage850),
            "estação á rua.gsi");
}

TEST(NameText, WithoutAConsoleAnswersAreInTheOemCodePage) {
  EXPECT_EQ(answerCodePage(850, 437), 850u);
  EXPECT_EQ(answerCodePage(65001, 850), 65001u);
  EXPECT_EQ(answerCodePage(0, 850), 850u);
}

} // namespace
