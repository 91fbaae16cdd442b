// What tells a survey from a report: whether a file's first line that
// carries anything begins as a GSI file does. The program keeps such a file
// from ever being replaced by a report, so that a slip of the names
// (gsi2csv *.gsi) cannot lose a survey.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "textio/unit_table.h"

namespace convert {

// Judges a file's bytes as they come, block after block, without holding
// them: past a UTF-8 byte-order mark at the start and past empty and blank
// lines, however many, to the first line that carries anything, and then
// whether that line begins as a GSI line: a GSI-8 word (two ASCII digits,
// four information characters, then '+' or '-'), or '*' and such a word, as
// a GSI-16 line begins. Bytes that are blank to their end carry nothing.
class SurveyStart {
public:
  // The verdict, once the bytes so far give it; nothing while they leave it
  // open.
  std::optional<bool> take(std::string_view bytes);
  // The verdict at the end of the file.
  bool atEnd() const;

private:
  enum class Phase { ByteOrderMark, Blanks, FirstLine };
  bool headBeginsAsGsiLine() const;

  Phase phase_ = Phase::ByteOrderMark;
  std::size_t markBytesMatched_ = 0;
  // Whether the current line holds a blank: a line with content after a
  // blank does not begin as a GSI line.
  bool blankOnLine_ = false;
  // The first bytes of the first line that carries anything: '*' and a
  // word's seven bytes up to its sign at most.
  std::array<char, 8> head_{};
  std::size_t headLength_ = 0;
};

// The whole of a file's bytes judged.
bool beginsAsGsiFile(std::string_view bytes);
// A file's bytes judged as readNext gives them, until they decide.
bool beginsAsGsiFile(const textio::ReadNextBytes &readNext);

} // namespace convert
