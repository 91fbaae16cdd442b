// The kinds of line and the judging of an observation's words.
#include "convert/observation.h"

namespace convert {
namespace {

constexpr int POINT_WORD = 11;
constexpr int HZ_WORD = 21;
constexpr int V_WORD = 22;
constexpr int SLOPE_DISTANCE_WORD = 31;
constexpr int TARGET_HEIGHT_WORD = 87;

bool isStationWord(int index) {
  return index >= 84 && index <= 86;
}
bool isCoordinateWord(int index) {
  return index >= 81 && index <= 83;
}
bool isCodeWord(int index) {
  return index >= 41 && index <= 49;
}

// The value each word index gives, or MEASURED_VALUE_COUNT for none.
std::size_t measuredValueOf(int index) {
  switch (index) {
  case HZ_WORD:
    return HZ;
  case V_WORD:
    return V;
  case SLOPE_DISTANCE_WORD:
    return SLOPE_DISTANCE;
  case TARGET_HEIGHT_WORD:
    return TARGET_HEIGHT;
  default:
    return MEASURED_VALUE_COUNT;
  }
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
  std::size_t at = 0;
  while (at < data.size() && data[at] == ' ')
    ++at;
  if (at == data.size())
    return ObservationFlaw::NoDigits;
  for (; at < data.size(); ++at) {
    if (data[at] < '0' || data[at] > '9')
      return ObservationFlaw::NotANumber;
  }
  return ObservationFlaw::None;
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

Observation readObservation(const GsiLine &line) {
  Observation observation;
  // The place of the first word of each value, from 1, 0 while none; and
  // the values in the order their words stand, so that the first flawed
  // one in the line is the one named.
  std::array<std::size_t, MEASURED_VALUE_COUNT> places{};
  std::array<std::size_t, MEASURED_VALUE_COUNT> inLineOrder{};
  std::size_t found = 0;
  bool measures = false;
  bool station = false;
  bool coordinate = false;
  const std::size_t count = line.wordCount();
  for (std::size_t place = 1; place <= count; ++place) {
    const int index = line.word(place).index;
    const std::size_t value = measuredValueOf(index);
    if (value != MEASURED_VALUE_COUNT && places[value] == 0) {
      places[value] = place;
      inLineOrder[found++] = value;
      measures = measures || value != TARGET_HEIGHT;
    }
    station = station || isStationWord(index);
    coordinate = coordinate || isCoordinateWord(index);
  }

  const GsiWord first = line.word(1);
  if (first.index != POINT_WORD || !measures) {
    observation.kind = station                   ? LineKind::Station
                       : coordinate              ? LineKind::Coordinate
                       : isCodeWord(first.index) ? LineKind::Code
                                                 : LineKind::Other;
    return observation;
  }

  observation.kind = LineKind::Observation;
  observation.pointId = pointIdOf(line, first.data);
  if (observation.pointId.size() > LONGEST_POINT_ID) {
    observation.flaw = ObservationFlaw::PointIdTooLong;
    return observation;
  }
  for (std::size_t at = 0; at < found; ++at) {
    const std::size_t value = inLineOrder[at];
    const GsiWord word = line.word(places[value]);
    if (const ObservationFlaw flaw = flawOfNumberData(word.data); flaw != ObservationFlaw::None) {
      observation.flaw = flaw;
      observation.flawedWord = places[value];
      observation.flawedWordIndex = word.index;
      return observation;
    }
    const bool angle = value == HZ || value == V;
    observation.values[value] = MeasuredWord{
        word.negative, word.data, angle ? angleDecimals(word.unit) : lengthDecimals(word.unit)};
  }
  return observation;
}

} // namespace convert
