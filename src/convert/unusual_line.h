// A line that is not a row of words, judged by its tokens: its bytes split
// at blanks, after the '*' of a GSI-16 line. Instruments write station and
// code lines whose words have fewer information characters than four, or
// extra blanks between them (86..+0000000000118004); such a line is left
// out of the report like any station or code line, as not in the usual
// layout. Only a line that could never have been an observation is left
// out so: any other line that is not a row of words stops the run, so that
// an observation is reported exactly or not at all.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "convert/line_meaning.h"

namespace convert {

// One token with a word's form: two digits, 0 to 4 information characters
// (the last of four is the unit), '+' or '-', and at least one byte of data.
struct WordToken {
  static constexpr std::size_t FULL_INFORMATION = 4;

  int index = 0;
  std::string_view information;
  bool negative = false;
  std::string_view data;

  bool hasFullForm() const { return information.size() == FULL_INFORMATION; }
  char unit() const { return information.back(); }
};

// The tokens of the line's bytes, in order, into tokens; false, with
// tokens as far as they were read, at the first that lacks a word's form.
bool splitWordTokens(std::string_view bytes, std::vector<WordToken> &tokens);

// The kind as which a line that is not a row of words is left out: Station
// (a token 84-86), Coordinate (a token 81-83) or Code (a first token
// 41-49), when every token has a word's form and none is 21, 22, 31, 32,
// 33 or a second 11; nothing when the line stops the run.
std::optional<LineKind> kindOfUnusualLine(const std::vector<WordToken> &tokens);
std::optional<LineKind> kindOfUnusualLine(std::string_view bytes);

} // namespace convert
