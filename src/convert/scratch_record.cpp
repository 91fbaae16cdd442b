// Writing the record of "scratch".
#include "convert/scratch_record.h"

#include <cassert>

namespace convert {
namespace {

char *appendPointId(std::string_view id, char *next) {
  *next++ = SCRATCH_QUOTE;
  for (const char byte : id) {
    *next++ = byte;
    if (byte == SCRATCH_QUOTE)
      *next++ = byte;
  }
  *next++ = SCRATCH_QUOTE;
  return next;
}

} // namespace

std::size_t writeScratchRecord(const ReportLayout &layout, const Observation &observation,
                               const GsiLine &line, char *record) {
  assert(observation.kind == LineKind::Observation && observation.flaw == ObservationFlaw::None);
  char *next = appendPointId(observation.pointId, record);
  for (const LayoutField &field : layout.fields.subspan(1)) {
    *next++ = SCRATCH_SEPARATOR;
    const std::size_t place = observation.places[static_cast<std::size_t>(field.word)];
    if (place == 0)
      continue;
    const GsiWord word = line.word(place);
    next = textio::writeFixedTextOfDigitField(word.data, unitDecimals(field.role, word.unit),
                                              word.negative, field.format(), next);
    if (next == nullptr)
      return 0;
  }
  return static_cast<std::size_t>(next - record);
}

} // namespace convert
