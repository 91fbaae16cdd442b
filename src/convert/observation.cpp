// The kinds of line and the judging of an observation's words. What each
// word index means is one table, looked up as the line's words are walked.
#include "convert/observation.h"

#include <cstdint>

#include "textio/numeric/digit_field.h"

namespace convert {
namespace {

bool isCodeWord(int index) {
  return index >= 41 && index <= 49;
}

bool isPadding(char byte) {
  return byte == '0' || byte == ' ';
}

// A GSI-16 id less the zeros or blanks that pad it beyond eight
// characters; one that is all padding in its first eight is its last
// eight, as the same survey downloaded as GSI-8 has it.
std::string_view pointIdOf(const GsiLine &line, std::string_view data) {
  if (!line.isGsi16())
    return data;
  constexpr std::size_t GSI8_ID_LENGTH = 8;
  std::size_t padding = 0;
  while (padding < data.size() - GSI8_ID_LENGTH && isPadding(data[padding]))
    ++padding;
  return data.substr(padding);
}

ObservationFlaw flawOfNumberData(std::string_view data) {
  switch (textio::kindOfDigitField(data)) {
  case textio::DigitFieldKind::Digits:
    return ObservationFlaw::None;
  case textio::DigitFieldKind::Blanks:
    return ObservationFlaw::NoDigits;
  case textio::DigitFieldKind::NotDigits:
    break;
  }
  return ObservationFlaw::NotANumber;
}

// What the walk over a line's words finds: the place, from 1, of the first
// word of each index; 0 for an index the line lacks.
struct WordsFound {
  static constexpr std::size_t INDEX_COUNT = 100;
  std::array<std::uint16_t, INDEX_COUNT> firstPlaces{};
  static_assert(LONGEST_GSI_LINE / GsiLine::GSI8_WORD_WIDTH < 0xffff, "a place fits its slot");

  void add(std::size_t place, int index) {
    std::uint16_t &first = firstPlaces[static_cast<std::size_t>(index)];
    if (first == 0)
      first = static_cast<std::uint16_t>(place);
  }
  bool holdsAny(int firstIndex, int lastIndex) const {
    for (int index = firstIndex; index <= lastIndex; ++index) {
      if (firstPlaces[static_cast<std::size_t>(index)] != 0)
        return true;
    }
    return false;
  }
};

// The word index of each value.
constexpr std::array<int, MEASURED_VALUE_COUNT> VALUE_WORDS = {21, 22, 31, 87};

LineKind kindOf(const WordsFound &found, int firstIndex) {
  if (firstIndex == GsiLine::POINT_WORD && found.holdsAny(21, 22))
    return LineKind::Observation;
  if (firstIndex == GsiLine::POINT_WORD && found.firstPlaces[31] != 0)
    return LineKind::Observation;
  if (found.holdsAny(84, 86))
    return LineKind::Station;
  if (found.holdsAny(81, 83))
    return LineKind::Coordinate;
  return isCodeWord(firstIndex) ? LineKind::Code : LineKind::Other;
}

} // namespace

int angleDecimals(char unit) {
  return unit == '5' ? 4 : 5;
}

int lengthDecimals(char unit) {
  switch (unit) {
  case '6':
  case '7':
    return 4;
  case '8':
    return 5;
  default:
    return 3;
  }
}

Observation readObservation(std::string_view bytes, GsiLine &line) {
  WordsFound found;
  line = GsiLine::read(bytes, [&](std::size_t place, int index) { found.add(place, index); });
  Observation observation;
  if (line.form() != GsiLineForm::Words)
    return observation;
  const GsiWord first = line.word(1);
  observation.kind = kindOf(found, first.index);
  if (observation.kind != LineKind::Observation)
    return observation;

  observation.pointId = pointIdOf(line, first.data);
  if (observation.pointId.size() > LONGEST_POINT_ID) {
    observation.flaw = ObservationFlaw::PointIdTooLong;
    return observation;
  }
  for (std::size_t value = 0; value < MEASURED_VALUE_COUNT; ++value) {
    const std::size_t place = found.firstPlaces[static_cast<std::size_t>(VALUE_WORDS[value])];
    observation.places[value] = place;
    if (place == 0)
      continue;
    const GsiWord word = line.word(place);
    const bool angle = value == HZ || value == V;
    observation.values[value] = MeasuredWord{
        word.negative, word.data, angle ? angleDecimals(word.unit) : lengthDecimals(word.unit)};
  }
  return observation;
}

bool judgeValues(Observation &observation, const GsiLine &line) {
  // The first flawed word is the one of the lowest place.
  std::size_t flawedPlace = 0;
  for (std::size_t value = 0; value < MEASURED_VALUE_COUNT; ++value) {
    const std::size_t place = observation.places[value];
    if (place == 0 || (flawedPlace != 0 && place > flawedPlace))
      continue;
    const ObservationFlaw flaw = flawOfNumberData(observation.values[value]->data);
    if (flaw == ObservationFlaw::None)
      continue;
    flawedPlace = place;
    observation.flaw = flaw;
    observation.flawedWord = place;
    observation.flawedWordIndex = line.word(place).index;
  }
  return flawedPlace == 0;
}

} // namespace convert
