// Writing the record of "scratch".
#include "convert/scratch_record.h"

#include <cassert>
#include <cstring>

#include "textio/byte_search.h"

namespace convert {
namespace {

// The id between apostrophes, each of its own written twice: the bytes up
// to each apostrophe moved at once.
char *appendPointId(std::string_view id, char *next) {
  *next++ = SCRATCH_QUOTE;
  std::size_t from = 0;
  for (;;) {
    const std::size_t quote = textio::firstOfEither(id, from, SCRATCH_QUOTE, SCRATCH_QUOTE);
    std::memcpy(next, id.data() + from, quote - from);
    next += quote - from;
    if (quote == id.size())
      break;
    *next++ = SCRATCH_QUOTE;
    *next++ = SCRATCH_QUOTE;
    from = quote + 1;
  }
  *next++ = SCRATCH_QUOTE;
  return next;
}

} // namespace

std::size_t writeScratchRecord(const ReportLayout &layout, const LineMeaning &observation,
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
