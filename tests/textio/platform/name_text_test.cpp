// The Windows layer's names as text: which bytes count as UTF-8, the
// conversions to and from UTF-16, and the code pages that other bytes are
// decoded in, with the bytes that a Portuguese console (code page 850) and
// Notepad's "ANSI" (code page 1252) give.
#include "textio/platform/windows/portable/name_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using textio::windows_rules::AnswerCodePages;
using textio::windows_rules::answerCodePages;
using textio::windows_rules::isValidUtf8;
using textio::windows_rules::utf16FromUtf8;
using textio::windows_rules::utf8FromUtf16;
using textio::windows_rules::utf8Name;

// Handed to utf8Name as the code page of the answer; the fake decoder below accepts no other.
constexpr unsigned OEM_PORTUGUESE = 850;

constexpr unsigned ANSI_WESTERN = 1252;

// The letters of Portuguese names in code pages 850 and 1252, decoded as
// the system would; a byte outside these small tables is a fault of the
// test.
std::u16string decodePortuguese(unsigned codePage, std::string_view bytes) {
  static const std::map<unsigned char, char16_t> OEM_LETTERS = {
      {0x87, u'ç'}, {0xA2, u'ó'}, {0xA0, u'á'}, {0x82, u'é'},
      {0xC6, u'ã'}, {0xE4, u'õ'}, {0xF3, u'¾'}, {0xE7, u'þ'}};
  static const std::map<unsigned char, char16_t> ANSI_LETTERS = {
      {0xE7, u'ç'}, {0xF3, u'ó'}, {0xE1, u'á'},      {0xE9, u'é'}, {0xE3, u'ã'}, {0xF5, u'õ'},
      {0x87, u'‡'}, {0xA2, u'¢'}, {0xA0, u'\u00A0'}, {0x82, u'‚'}, {0xC6, u'Æ'}, {0xE4, u'ä'}};
  if (codePage != OEM_PORTUGUESE && codePage != ANSI_WESTERN)
    throw std::logic_error("decoded in code page " + std::to_string(codePage));
  const auto &letters = codePage == OEM_PORTUGUESE ? OEM_LETTERS : ANSI_LETTERS;
  std::u16string text;
  for (const char byte : bytes) {
    const unsigned char value = static_cast<unsigned char>(byte);
    if (value < 0x80)
      text += static_cast<char16_t>(value);
    else
      text += letters.at(value);
  }
  return text;
}

const AnswerCodePages TYPED = {OEM_PORTUGUESE, 0};
const AnswerCodePages FROM_A_FILE = {ANSI_WESTERN, OEM_PORTUGUESE};

// A folder that holds exactly the names given.
textio::windows_rules::NameExists folderOf(std::vector<std::string> names) {
  return [names](const std::string &name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
}

TEST(NameText, WellFormedUtf8IsRecognised) {
  // The last two are upper edges: EF BF BF is U+FFFF, the highest three-byte character, and F4 8F
  // BF BF is U+10FFFF, the highest of all. The empty name counts as valid too.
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
  // Several of these would decode to a number if only the bit pattern were checked: C0 AF gives
  // 0x2F, the slash, ED A0 80 gives 0xD800 and F4 90 80 80 gives 0x110000, one past the last
  // character.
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
  // A round trip alone would also pass if both directions shared the same mistake, so the bytes
  // are pinned here: U+00E7 splits into C3 and A7.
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
  // 0xD83D is a first half followed by a letter, 0xDC10 a second half with no first before it.
  // Each is replaced by itself, and the b between them must survive.
  const std::u16string lone = {u'a', static_cast<char16_t>(0xD83D), u'b',
                               static_cast<char16_t>(0xDC10)};
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  EXPECT_EQ(utf8FromUtf16(lone), "a\xEF\xBF\xBD"
                                 "b\xEF\xBF\xBD");
}

TEST(NameText, Utf8BytesAreTakenAsTheyAre) {
  for (const std::string_view name : {"station.gsi", "março.gsi", "relatório.csv"}) {
    EXPECT_EQ(utf8Name(name, TYPED, decodePortuguese, folderOf({})), name);
    EXPECT_EQ(utf8Name(name, FROM_A_FILE, decodePortuguese, folderOf({})), name);
  }
}

TEST(NameText, TypedBytesAreDecodedInTheConsolesCodePage) {
  const auto none = folderOf({});
  EXPECT_EQ(utf8Name("relat\xA2rio.csv", TYPED, decodePortuguese, none), "relatório.csv");
  EXPECT_EQ(utf8Name("mar\x87o.gsi", TYPED, decodePortuguese, none), "março.gsi");
  EXPECT_EQ(utf8Name("esta\x87\xC6o \xA0 rua.gsi", TYPED, decodePortuguese, none),
            "estação á rua.gsi");
}

TEST(NameText, BytesFromAFileAreAnsiUnlessOnlyTheirOemSpellingNamesAFile) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string> folder;
    std::string expected;
    const char *why;
  };
  const Case cases[] = {
      {"relat\xF3rio.csv", {}, "relatório.csv", "saved by Notepad as ANSI"},
      {"mar\xE7o.gsi", {"março.gsi"}, "março.gsi", "an ANSI name of a file that exists"},
      {"mar\x87o.gsi", {"março.gsi"}, "março.gsi", "written by cmd's echo, in OEM"},
      {"mar\x87o.gsi", {}, "mar‡o.gsi", "neither spelling exists: ANSI"},
      {"mar\x87o.gsi", {"mar‡o.gsi", "março.gsi"}, "mar‡o.gsi", "both exist: ANSI"},
  };
  for (const Case &item : cases)
    EXPECT_EQ(utf8Name(item.bytes, FROM_A_FILE, decodePortuguese, folderOf(item.folder)),
              item.expected)
        << item.why;
}

TEST(NameText, TypedAnswersKeepTheConsolesCodePageAndOthersTakeAnsiThenOem) {
  struct Case {
    bool typed;
    unsigned console;
    unsigned ansi;
    unsigned oem;
    unsigned first;
    unsigned whenMissing;
  };
  const Case cases[] = {
      {true, 850, 1252, 850, 850, 0},
      {true, 65001, 1252, 850, 65001, 0},
      {false, 850, 1252, 850, 1252, 850},
      // No console at all: its code page is 0.
      {false, 0, 1252, 437, 1252, 437},
      {true, 0, 1252, 437, 1252, 437},
      // A system whose ANSI code page is its OEM one has nothing to try.
      {false, 0, 932, 932, 932, 0},
  };
  for (const Case &item : cases) {
    const AnswerCodePages pages = answerCodePages(item.typed, item.console, item.ansi, item.oem);
    EXPECT_EQ(pages.first, item.first) << item.typed << " " << item.console;
    EXPECT_EQ(pages.whenMissing, item.whenMissing) << item.typed << " " << item.console;
  }
}

} // namespace

namespace redirected {

using textio::windows_rules::RedirectedAnswers;
using textio::windows_rules::UTF8_CODE_PAGE;

// Answers of one redirected input, read in order in a folder, with what
// each is read as and the code page chosen after it.
struct Answer {
  std::string bytes;
  std::string name;
};

struct Case {
  std::vector<std::string> folder;
  std::vector<Answer> answers;
  std::optional<unsigned> chosen;
  const char *why;
};

TEST(RedirectedAnswers, TheFirstAnswerWithAByteAbove127ChoosesForEveryLaterOne) {
  const Case cases[] = {
      {{"medição.gsi"},
       {{"medi\x87\xC6o.gsi", "medição.gsi"}, {"relat\xA2rio.csv", "relatório.csv"}},
       OEM_PORTUGUESE,
       "cmd's echo: the GSI file is found in OEM, and the new report follows it"},
      {{"março.gsi"},
       {{"mar\xE7o.gsi", "março.gsi"}, {"relat\xF3rio.csv", "relatório.csv"}},
       ANSI_WESTERN,
       "Notepad's ANSI names a file: ANSI before OEM"},
      {{"mar‡o.gsi", "março.gsi"},
       {{"mar\x87o.gsi", "mar‡o.gsi"}, {"relat\xA2rio.csv", "relat¢rio.csv"}},
       ANSI_WESTERN,
       "both spellings name a file: ANSI, first"},
      {{},
       {{"relat\xA2rio.csv", "relat¢rio.csv"}, {"mar\x87o.gsi", "mar‡o.gsi"}},
       ANSI_WESTERN,
       "no spelling names a file: ANSI"},
      {{"março.gsi"},
       {{"station.gsi", "station.gsi"},
        {"mar\x87o.gsi", "março.gsi"},
        {"relat\xA2rio.csv", "relatório.csv"}},
       OEM_PORTUGUESE,
       "an answer in ASCII chooses nothing"},
      {{},
       {{"relatório.csv", "relatório.csv"}, {"mar\xE7o.gsi", "mar\xE7o.gsi"}},
       UTF8_CODE_PAGE,
       "UTF-8 chooses UTF-8, whose bytes are taken as they are after it"},
      {{"março.gsi"},
       {{"station.gsi", "station.gsi"}, {"r.csv", "r.csv"}},
       std::nullopt,
       "ASCII only: no code page chosen"},
  };
  for (const Case &item : cases) {
    RedirectedAnswers answers(ANSI_WESTERN, OEM_PORTUGUESE);
    for (const Answer &answer : item.answers) {
      EXPECT_EQ(answers.read(answer.bytes, decodePortuguese, folderOf(item.folder)), answer.name)
          << item.why;
      EXPECT_EQ(answers.nameOf(answer.bytes).value_or(answer.bytes), answer.name) << item.why;
    }
    EXPECT_EQ(answers.chosenCodePage(), item.chosen) << item.why;
  }
}

TEST(RedirectedAnswers, AFileCreatedUnderTheNameOfTheChoosingAnswerIsToldOnce) {
  RedirectedAnswers answers(ANSI_WESTERN, OEM_PORTUGUESE);
  const auto folder = folderOf({});
  answers.read("station.gsi", decodePortuguese, folder);
  answers.read("relat\xA2rio.csv", decodePortuguese, folder);
  EXPECT_EQ(answers.noticeForCreatedFile("scratch"), std::nullopt);
  EXPECT_EQ(answers.noticeForCreatedFile("relat¢rio.csv"),
            "created relat¢rio.csv - the answers were read as the ANSI code page 1252; if the "
            "name looks wrong, save the answers as UTF-8");
  EXPECT_EQ(answers.noticeForCreatedFile("relat¢rio.csv"), std::nullopt);
}

TEST(RedirectedAnswers, AChoosingAnswerThatNamedAFileGivesNoNotice) {
  RedirectedAnswers answers(ANSI_WESTERN, OEM_PORTUGUESE);
  const auto folder = folderOf({"março.gsi"});
  answers.read("mar\x87o.gsi", decodePortuguese, folder);
  answers.read("relat\xA2rio.csv", decodePortuguese, folder);
  EXPECT_EQ(answers.noticeForCreatedFile("relatório.csv"), std::nullopt);
}

TEST(RedirectedAnswers, TheNoticeNamesHowTheAnswersWereRead) {
  struct Item {
    unsigned codePage;
    std::string expected;
  };
  const Item items[] = {
      {UTF8_CODE_PAGE, "created r.csv - the answers were read as UTF-8"},
      {ANSI_WESTERN, "created r.csv - the answers were read as the ANSI code page 1252; if the "
                     "name looks wrong, save the answers as UTF-8"},
      {OEM_PORTUGUESE, "created r.csv - the answers were read as the OEM code page 850; if the "
                       "name looks wrong, save the answers as UTF-8"},
      {437, "created r.csv - the answers were read as code page 437; if the name looks wrong, "
            "save the answers as UTF-8"},
  };
  for (const Item &item : items)
    EXPECT_EQ(textio::windows_rules::createdFileNotice("r.csv", item.codePage, ANSI_WESTERN,
                                                       OEM_PORTUGUESE),
              item.expected);
}

} // namespace redirected
