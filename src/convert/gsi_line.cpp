// Reading a GSI line into its words: each word's index, sign column and the
// blank after it checked in one walk over the line, word by word.
#include "convert/gsi_line.h"

#include <cassert>

namespace convert {
namespace {

// Within a word: its index, then four information characters, the sign,
// the data.
constexpr std::size_t UNIT_COLUMN = 5;
constexpr std::size_t SIGN_COLUMN = 6;
constexpr std::size_t DATA_COLUMN = 7;

bool isDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

std::size_t endWithoutTrailingBlanks(std::string_view bytes) {
  std::size_t end = bytes.size();
  while (end > 0 && bytes[end - 1] == ' ')
    --end;
  return end;
}

} // namespace

GsiWord GsiLine::word(std::size_t number) const {
  assert(form_ == GsiLineForm::Words && number >= 1 && number <= wordCount_);
  const char *const word = firstWord_ + (number - 1) * wordWidth_;
  return {(word[0] - '0') * 10 + (word[1] - '0'), word[UNIT_COLUMN], word[SIGN_COLUMN] == '-',
          std::string_view(word + DATA_COLUMN, wordWidth_ - DATA_COLUMN - 1)};
}

GsiLine readGsiLine(std::string_view bytes) {
  GsiLine line;
  const auto malformed = [&](GsiLineFlaw flaw, std::size_t word) {
    line.form_ = GsiLineForm::Malformed;
    line.flaw_ = flaw;
    line.flawedWord_ = word;
    return line;
  };
  if (bytes.size() > LONGEST_GSI_LINE)
    return malformed(GsiLineFlaw::TooLong, 0);
  if (bytes.size() == 1 && bytes[0] == END_OF_FILE_MARK) {
    line.form_ = GsiLineForm::EndOfFileMark;
    return line;
  }

  const bool gsi16 = !bytes.empty() && bytes[0] == '*';
  const std::size_t width = gsi16 ? GsiLine::GSI16_WORD_WIDTH : GsiLine::GSI8_WORD_WIDTH;
  // A word without its blank.
  const std::size_t wordLength = width - 1;
  const std::size_t wordsStart = gsi16 ? 1 : 0;
  const std::size_t end = endWithoutTrailingBlanks(bytes);
  if (end <= wordsStart)
    return gsi16 ? malformed(GsiLineFlaw::NoWord, 0) : line;

  line.wordWidth_ = width;
  line.firstWord_ = bytes.data() + wordsStart;
  std::size_t count = 0;
  // Each turn starts a word at at, before the end of what is not blank; a
  // last word whose data end in blanks still has all its bytes.
  for (std::size_t at = wordsStart; at < end;) {
    ++count;
    if (bytes.size() - at < wordLength)
      return malformed(GsiLineFlaw::CutShort, count);
    const char *const word = bytes.data() + at;
    if (!isDigit(word[0]) || !isDigit(word[1]))
      return malformed(GsiLineFlaw::NoWordIndex, count);
    if (word[SIGN_COLUMN] != '+' && word[SIGN_COLUMN] != '-')
      return malformed(GsiLineFlaw::NoSign, count);
    at += wordLength;
    if (at >= end)
      break;
    if (bytes[at] != ' ')
      return malformed(GsiLineFlaw::NoBlankAfter, count);
    ++at;
  }
  line.form_ = GsiLineForm::Words;
  line.wordCount_ = count;
  return line;
}

} // namespace convert
