// One GSI line read into its words, as their columns give them. A line
// whose first byte is '*' is GSI-16: from its second column, words of 24
// columns. Any other line is GSI-8: words of 16 columns from its first.
// A word is its two-digit word index, four information characters (the
// last of them the unit), a sign, its data (8 or 16 characters) and a
// blank; the last word may lack that blank, and blanks after it are
// nothing. Only the shape is judged here, and that a line holds one point
// word (11) at most: a second one is two lines whose line end was lost.
// What a word's data mean is the caller's, who may be told each word's
// index as the walk finds it.
#pragma once

#include <cassert>
#include <cstddef>
#include <string_view>

namespace convert {

// The longest line held whole; a longer one is malformed. Twelve GSI-16
// words take 289 bytes.
inline constexpr std::size_t LONGEST_GSI_LINE = 65536;

// The end-of-file mark of old text files (Ctrl-Z), wherever it stands: the
// bytes before it are the file's last; only blanks, line ends and further
// marks may follow it. Old downloads pad their last block with it.
inline constexpr char END_OF_FILE_MARK = '\x1a';

// What an editor may put before a file saved as UTF-8; it is no part of the
// file's first line.
inline constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

enum class GsiLineForm {
  Words,
  // Empty, or blanks only: no word at all.
  Blank,
  Malformed,
};

// What makes a line malformed; word is then the word it is found in,
// counted from 1, or 0 for the line as a whole.
enum class GsiLineFlaw {
  None,
  TooLong,
  NoWord,
  CutShort,
  NoWordIndex,
  NoSign,
  NoBlankAfter,
  // A second point word: two lines joined, whose second would be lost.
  PointWordTwice,
};

struct GsiWord {
  // 0 to 99, from its two digits.
  int index = 0;
  char unit = ' ';
  bool negative = false;
  std::string_view data;
};

class GsiLine {
public:
  // The word that starts a point's line.
  static constexpr int POINT_WORD = 11;
  static constexpr std::size_t GSI8_WORD_WIDTH = 16;
  static constexpr std::size_t GSI16_WORD_WIDTH = 24;
  // Within a word: its index, then four information characters, the sign,
  // the data.
  static constexpr std::size_t UNIT_COLUMN = 5;
  static constexpr std::size_t SIGN_COLUMN = 6;
  static constexpr std::size_t DATA_COLUMN = 7;

  GsiLineForm form() const { return form_; }
  GsiLineFlaw flaw() const { return flaw_; }
  std::size_t flawedWord() const { return flawedWord_; }
  bool isGsi16() const { return wordWidth_ == GSI16_WORD_WIDTH; }
  // The words of a line of the form Words, in the order they stand.
  std::size_t wordCount() const { return wordCount_; }
  GsiWord word(std::size_t number) const {
    assert(form_ == GsiLineForm::Words && number >= 1 && number <= wordCount_);
    const char *const word = firstWord_ + (number - 1) * wordWidth_;
    return {indexAt(word), word[UNIT_COLUMN], word[SIGN_COLUMN] == '-',
            std::string_view(word + DATA_COLUMN, wordWidth_ - DATA_COLUMN - 1)};
  }

  // Whether a word's first two bytes are its two-digit index, and whether
  // its sign column holds '+' or '-'; the word has its sign column.
  static bool hasWordIndex(const char *word) {
    // Bytes below '0' wrap to large values: one test per digit, no branch
    // between them.
    const unsigned tens = static_cast<unsigned char>(word[0] - '0');
    const unsigned ones = static_cast<unsigned char>(word[1] - '0');
    return (tens <= 9) & (ones <= 9);
  }
  static bool hasSign(const char *word) {
    // '+' and '-' differ in bit 1 alone.
    static_assert('-' - '+' == 2);
    return (static_cast<unsigned char>(word[SIGN_COLUMN] - '+') & ~2u) == 0;
  }

  // The line's bytes, its line end taken off, read into words;
  // onWord(number, index) is called for each word whose shape is right,
  // in order, before the next is looked at. The bytes must outlive the
  // words taken from the result.
  template <typename OnWord> static GsiLine read(std::string_view bytes, OnWord onWord);

private:
  static int indexAt(const char *word) { return (word[0] - '0') * 10 + (word[1] - '0'); }
  GsiLine &malformed(GsiLineFlaw flaw, std::size_t word) {
    form_ = GsiLineForm::Malformed;
    flaw_ = flaw;
    flawedWord_ = word;
    return *this;
  }

  GsiLineForm form_ = GsiLineForm::Blank;
  GsiLineFlaw flaw_ = GsiLineFlaw::None;
  std::size_t flawedWord_ = 0;
  std::size_t wordWidth_ = GSI8_WORD_WIDTH;
  const char *firstWord_ = nullptr;
  std::size_t wordCount_ = 0;
};

template <typename OnWord> GsiLine GsiLine::read(std::string_view bytes, OnWord onWord) {
  GsiLine line;
  if (bytes.size() > LONGEST_GSI_LINE)
    return line.malformed(GsiLineFlaw::TooLong, 0);
  const bool gsi16 = !bytes.empty() && bytes[0] == '*';
  const std::size_t width = gsi16 ? GSI16_WORD_WIDTH : GSI8_WORD_WIDTH;
  // A word without its blank.
  const std::size_t wordLength = width - 1;
  const std::size_t wordsStart = gsi16 ? 1 : 0;
  std::size_t end = bytes.size();
  while (end > wordsStart && bytes[end - 1] == ' ')
    --end;
  if (end == wordsStart)
    return gsi16 ? line.malformed(GsiLineFlaw::NoWord, 0) : line;

  line.wordWidth_ = width;
  line.firstWord_ = bytes.data() + wordsStart;
  const char *const lineEnd = bytes.data() + bytes.size();
  // The end of what is not blank: a last word whose data end in blanks
  // still has all its bytes before lineEnd.
  const char *const wordsEnd = bytes.data() + end;
  std::size_t count = 0;
  bool pointWordSeen = false;
  for (const char *word = line.firstWord_; word < wordsEnd; word += width) {
    ++count;
    if (static_cast<std::size_t>(lineEnd - word) < wordLength)
      return line.malformed(GsiLineFlaw::CutShort, count);
    if (!hasWordIndex(word))
      return line.malformed(GsiLineFlaw::NoWordIndex, count);
    if (!hasSign(word))
      return line.malformed(GsiLineFlaw::NoSign, count);
    if (word + wordLength < wordsEnd && word[wordLength] != ' ')
      return line.malformed(GsiLineFlaw::NoBlankAfter, count);
    const int index = indexAt(word);
    if (index == POINT_WORD) {
      if (pointWordSeen)
        return line.malformed(GsiLineFlaw::PointWordTwice, count);
      pointWordSeen = true;
    }
    onWord(count, index);
  }
  line.form_ = GsiLineForm::Words;
  line.wordCount_ = count;
  return line;
}

// The line read into its words, told to no one.
inline GsiLine readGsiLine(std::string_view bytes) {
  return GsiLine::read(bytes, [](std::size_t, int) {});
}

} // namespace convert
