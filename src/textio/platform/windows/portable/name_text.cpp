// UTF-8 checked and converted by hand, and the choice between UTF-8 and a
// code page for the bytes of a name.
#include "textio/platform/windows/portable/name_text.h"

#include <cstdint>

#include "textio/platform/utf8_text.h"

namespace textio::windows_rules {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the sequence that lead begins, with the lowest value it may
// encode (anything below is an overlong form), or 0 for a byte that cannot
// begin one.
struct SequenceShape {
  std::size_t length;
  char32_t lowest;
};

SequenceShape shapeOf(unsigned char lead) {
  if (lead < 0x80)
    return {1, 0};
  if ((lead & 0xE0) == 0xC0)
    return {2, 0x80};
  if ((lead & 0xF0) == 0xE0)
    return {3, 0x800};
  // This also lets through F5 to F7, whose values decodeOne then refuses as beyond 0x10FFFF.
  if ((lead & 0xF8) == 0xF0)
    return {4, 0x10000};
  return {0, 0};
}

// Decodes the sequence at bytes[at], or gives nothing when it is not
// well-formed; at moves past what was decoded.
bool decodeOne(std::string_view bytes, std::size_t &at, char32_t &value) {
  const unsigned char lead = static_cast<unsigned char>(bytes[at]);
  const SequenceShape shape = shapeOf(lead);
  if (shape.length == 0 || at + shape.length > bytes.size())
    return false;
  // Indexed by sequence length, these masks keep the payload bits of the lead byte; entry 0 is not
  // reached, since length 0 has returned above.
  static constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  value = lead & LEAD_BITS[shape.length];
  for (std::size_t index = 1; index < shape.length; ++index) {
    const unsigned char next = static_cast<unsigned char>(bytes[at + index]);
    if (!isContinuation(next))
      return false;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // The range can be judged only on the finished value: C0 AF has the right shape but decodes to
  // 0x2F, below the 0x80 that two bytes must reach.
  if (value < shape.lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return false;
  // A failure leaves at where it was, though value may already be overwritten; callers that go on
  // must advance at themselves.
  at += shape.length;
  return true;
}

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
  std::size_t at = 0;
  char32_t value = 0;
  while (at < bytes.size()) {
    if (!decodeOne(bytes, at, value))
      return false;
  }
  return true;
}

std::u16string utf16FromUtf8(std::string_view utf8) {
  std::u16string text;
  std::size_t at = 0;
  while (at < utf8.size()) {
    char32_t value = REPLACEMENT;
    if (!decodeOne(utf8, at, value)) {
      // The failed decode may have left a partial value, so the replacement is set again. Skipping
      // just one byte keeps what follows a bad lead: C3 41 gives U+FFFD and then "A".
      value = REPLACEMENT;
      ++at;
    }
    if (value < 0x10000) {
      text += static_cast<char16_t>(value);
      continue;
    }
    // For U+1F600 the offset is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    const char32_t offset = value - 0x10000;
    text += static_cast<char16_t>(0xD800 + (offset >> 10));
    text += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
  }
  return text;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
  std::string text;
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    const char16_t unit = utf16[at];
    if (isHighSurrogate(unit) && at + 1 < utf16.size() && isLowSurrogate(utf16[at + 1])) {
      const char32_t high = unit - 0xD800u;
      // The increment consumes the low surrogate here, so that the loop does not meet it again as
      // an unpaired one.
      const char32_t low = utf16[++at] - 0xDC00u;
      appendUtf8(text, 0x10000 + ((high << 10) | low));
      continue;
    }
    appendUtf8(text, isHighSurrogate(unit) || isLowSurrogate(unit) ? REPLACEMENT : unit);
  }
  return text;
}

AnswerCodePages answerCodePages(bool typedAtConsole, unsigned consoleInputCodePage,
                                unsigned ansiCodePage, unsigned oemCodePage) {
  if (typedAtConsole && consoleInputCodePage != 0)
    return {consoleInputCodePage, 0};
  return {ansiCodePage, oemCodePage == ansiCodePage ? 0 : oemCodePage};
}

std::string utf8Name(std::string_view bytes, const AnswerCodePages &pages,
                     const CodePageDecoder &decode, const NameExists &exists) {
  if (isValidUtf8(bytes))
    return std::string(bytes);
  std::string first = utf8FromUtf16(decode(pages.first, bytes));
  if (pages.whenMissing == 0 || exists(first))
    return first;
  std::string second = utf8FromUtf16(decode(pages.whenMissing, bytes));
  return exists(second) ? second : first;
}

namespace {

bool holdsByteAbove127(std::string_view bytes) {
  for (const char byte : bytes) {
    if (static_cast<unsigned char>(byte) > 127)
      return true;
  }
  return false;
}

std::string decodedName(std::string_view bytes, unsigned codePage, const CodePageDecoder &decode) {
  if (codePage == UTF8_CODE_PAGE)
    return std::string(bytes);
  return utf8FromUtf16(decode(codePage, bytes));
}

} // namespace

unsigned RedirectedAnswers::choose(const std::string &answer, const CodePageDecoder &decode,
                                   const NameExists &exists) const {
  if (isValidUtf8(answer))
    return UTF8_CODE_PAGE;
  for (const unsigned codePage : {ansi_, oem_}) {
    if (exists(decodedName(answer, codePage, decode)))
      return codePage;
  }
  return ansi_;
}

std::string RedirectedAnswers::read(const std::string &answer, const CodePageDecoder &decode,
                                    const NameExists &exists) {
  if (const std::optional<std::string> known = nameOf(answer))
    return *known;
  // Plain ASCII reads the same in every code page, and chooses none.
  if (!holdsByteAbove127(answer))
    return answer;
  std::string name;
  if (!chosen_) {
    chosen_ = choose(answer, decode, exists);
    name = decodedName(answer, *chosen_, decode);
    if (!exists(name))
      chosenByNewName_ = name;
  } else {
    name = decodedName(answer, *chosen_, decode);
  }
  names_.emplace(answer, name);
  return name;
}

std::optional<std::string> RedirectedAnswers::nameOf(const std::string &answer) const {
  const auto found = names_.find(answer);
  if (found == names_.end())
    return std::nullopt;
  return found->second;
}

std::optional<std::string> RedirectedAnswers::noticeForCreatedFile(const std::string &utf8Name) {
  if (!chosen_ || chosenByNewName_.empty() || utf8Name != chosenByNewName_)
    return std::nullopt;
  chosenByNewName_.clear();
  return createdFileNotice(utf8Name, *chosen_, ansi_, oem_);
}

std::string createdFileNotice(const std::string &utf8Name, unsigned codePage, unsigned ansi,
                              unsigned oem) {
  const std::string created = "created " + utf8Name + " - the answers were read as ";
  // UTF-8 is no guess to be put right by saving the answers otherwise.
  if (codePage == UTF8_CODE_PAGE)
    return created + "UTF-8";
  std::string how = "code page ";
  if (codePage == ansi)
    how = "the ANSI code page ";
  else if (codePage == oem)
    how = "the OEM code page ";
  return created + how + std::to_string(codePage) +
         "; if the name looks wrong, save the answers as UTF-8";
}

} // namespace textio::windows_rules
