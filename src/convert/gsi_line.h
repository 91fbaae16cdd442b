// One GSI line read into its words, as their columns give them. A line
// whose first byte is '*' is GSI-16: from its second column, words of 24
// columns. Any other line is GSI-8: words of 16 columns from its first.
// A word is its two-digit word index, four information characters (the
// last of them the unit), a sign, its data (8 or 16 characters) and a
// blank; the last word may lack that blank, and blanks after it are
// nothing. Only the shape is judged here: what a word's data mean is the
// caller's.
#pragma once

#include <cstddef>
#include <string_view>

namespace convert {

// The longest line held whole; a longer one is malformed. Twelve GSI-16
// words take 289 bytes.
inline constexpr std::size_t LONGEST_GSI_LINE = 65536;

// The end-of-file mark of old text files, alone on a line.
inline constexpr char END_OF_FILE_MARK = '\x1a';

enum class GsiLineForm {
  Words,
  // Empty, or blanks only: no word at all.
  Blank,
  // A lone end-of-file mark.
  EndOfFileMark,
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
  GsiLineForm form() const { return form_; }
  GsiLineFlaw flaw() const { return flaw_; }
  std::size_t flawedWord() const { return flawedWord_; }
  bool isGsi16() const { return wordWidth_ == GSI16_WORD_WIDTH; }
  // The words of a line of the form Words, in the order they stand.
  std::size_t wordCount() const { return wordCount_; }
  GsiWord word(std::size_t number) const;

  static constexpr std::size_t GSI8_WORD_WIDTH = 16;
  static constexpr std::size_t GSI16_WORD_WIDTH = 24;

private:
  friend GsiLine readGsiLine(std::string_view bytes);

  GsiLineForm form_ = GsiLineForm::Blank;
  GsiLineFlaw flaw_ = GsiLineFlaw::None;
  std::size_t flawedWord_ = 0;
  std::size_t wordWidth_ = GSI8_WORD_WIDTH;
  const char *firstWord_ = nullptr;
  std::size_t wordCount_ = 0;
};

// The line's bytes, its line end taken off. The bytes must outlive the
// words taken from the result.
GsiLine readGsiLine(std::string_view bytes);

} // namespace convert
