// The kinds of line and the judging of an observation's words. What each
// word index means is one table, looked up as the line's words are walked.
#include "convert/line_meaning.h"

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

std::string_view pointIdOf(const GsiLine &line, std::string_view data) {
  return pointIdOfData(data, line.isGsi16());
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

// The walk over a line's words notes the first place of each index.
void addPlace(WordPlaces &places, std::size_t place, int index) {
  std::uint16_t &first = places[static_cast<std::size_t>(index)];
  if (first == 0)
    first = static_cast<std::uint16_t>(place);
}

bool holdsAny(const WordPlaces &places, int firstIndex, int lastIndex) {
  for (int index = firstIndex; index <= lastIndex; ++index) {
    if (places[static_cast<std::size_t>(index)] != 0)
      return true;
  }
  return false;
}

LineKind kindOf(const WordPlaces &places, int firstIndex) {
  if (firstIndex == POINT_WORD && holdsAny(places, 21, 22))
    return LineKind::Observation;
  if (firstIndex == POINT_WORD && places[31] != 0)
    return LineKind::Observation;
  if (holdsAny(places, 84, 86))
    return LineKind::Station;
  if (holdsAny(places, 81, 83))
    return LineKind::Coordinate;
  return isCodeWord(firstIndex) ? LineKind::Code : LineKind::Other;
}

} // namespace

std::string_view pointIdOfData(std::string_view data, bool gsi16) {
  constexpr std::size_t GSI8_ID_LENGTH = 8;
  if (!gsi16 || data.size() <= GSI8_ID_LENGTH)
    return data;
  std::size_t padding = 0;
  while (padding < data.size() - GSI8_ID_LENGTH && isPadding(data[padding]))
    ++padding;
  return data.substr(padding);
}

LineMeaning readLineMeaning(std::string_view bytes, GsiLine &line) {
  LineMeaning observation;
  line = GsiLine::read(
      bytes, [&](std::size_t place, int index) { addPlace(observation.places, place, index); });
  if (line.form() != GsiLineForm::Words)
    return observation;
  const GsiWord first = line.word(1);
  observation.kind = kindOf(observation.places, first.index);
  if (observation.kind != LineKind::Observation)
    return observation;

  observation.pointId = pointIdOf(line, first.data);
  if (observation.pointId.size() > LONGEST_POINT_ID)
    observation.flaw = ObservationFlaw::PointIdTooLong;
  return observation;
}

bool judgeValues(const ReportLayout &layout, LineMeaning &observation, const GsiLine &line) {
  // The first flawed word is the one of the lowest place.
  std::size_t flawedPlace = 0;
  for (const LayoutField &field : layout.fields.subspan(1)) {
    const std::size_t place = observation.places[static_cast<std::size_t>(field.word)];
    if (place == 0 || (flawedPlace != 0 && place > flawedPlace))
      continue;
    const ObservationFlaw flaw = flawOfNumberData(line.word(place).data);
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
