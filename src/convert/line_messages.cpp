// The words for a malformed GSI line or an observation that cannot be
// reported. Each names the word by its place in the line, counted from 1 as
// a surveyor counts the words of a block, and the line by its number.
#include "convert/line_messages.h"

#include <cassert>

namespace convert {
namespace {

std::string ofLine(std::uint64_t line) {
  return "GSI line " + std::to_string(line);
}

std::string ofWord(std::size_t word, std::uint64_t line) {
  return "word " + std::to_string(word) + " of " + ofLine(line);
}

std::string twoDigits(int index) {
  return std::string{static_cast<char>('0' + index / 10), static_cast<char>('0' + index % 10)};
}

} // namespace

std::string lineFlawWords(const GsiLine &gsiLine, std::uint64_t line) {
  const std::size_t word = gsiLine.flawedWord();
  switch (gsiLine.flaw()) {
  case GsiLineFlaw::TooLong:
    return ofLine(line) + " is longer than 65,536 bytes";
  case GsiLineFlaw::NoWord:
    return ofLine(line) + " starts as GSI-16 ('*') but holds no word";
  case GsiLineFlaw::CutShort:
    return ofWord(word, line) + " is cut short";
  case GsiLineFlaw::NoWordIndex:
    return ofWord(word, line) + " does not start with a two-digit word index";
  case GsiLineFlaw::NoSign:
    return ofWord(word, line) + " has no '+' or '-' in its sign column";
  case GsiLineFlaw::NoBlankAfter:
    return ofWord(word, line) + " is not followed by a blank";
  case GsiLineFlaw::PointWordTwice:
    return "word " + twoDigits(GsiLine::POINT_WORD) + " (word " + std::to_string(word) + ") of " +
           ofLine(line) + " stands twice - two lines joined?";
  case GsiLineFlaw::None:
    break;
  }
  assert(false && "a line without a flaw has no words for one");
  return ofLine(line) + " is not a line of GSI words";
}

std::string observationFlawWords(const LineMeaning &observation, std::uint64_t line) {
  const std::string word = "word " + twoDigits(observation.flawedWordIndex) + " (word " +
                           std::to_string(observation.flawedWord) + ") of " + ofLine(line);
  switch (observation.flaw) {
  case ObservationFlaw::PointIdTooLong:
    return "the point id of " + ofLine(line) + " has " +
           std::to_string(observation.pointId.size()) + " characters";
  case ObservationFlaw::NotANumber:
    return word + " is not a number: its data must be digits after leading blanks";
  case ObservationFlaw::NoDigits:
    return word + " holds no digits";
  case ObservationFlaw::None:
    break;
  }
  assert(false && "an observation without a flaw has no words for one");
  return ofLine(line) + " cannot be reported";
}

std::string afterEndOfFileMarkWords(std::uint64_t line, std::uint64_t markLine,
                                    std::size_t markColumn) {
  const std::string words = ofLine(line) + " holds more than blanks after ";
  if (line == markLine)
    return words + "its end-of-file mark (Ctrl-Z) in column " + std::to_string(markColumn);
  return words + "the end-of-file mark (Ctrl-Z) of " + ofLine(markLine);
}

} // namespace convert
