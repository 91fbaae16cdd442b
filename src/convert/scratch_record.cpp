// Writing and reading the record of "scratch".
#include "convert/scratch_record.h"

#include <cassert>
#include <cstring>

namespace convert {
namespace {

bool holdsApostrophe(std::string_view id) {
  bool holds = false;
  for (const char byte : id)
    holds |= byte == '\'';
  return holds;
}

char *appendPointId(std::string_view id, char *next) {
  *next++ = '\'';
  if (!holdsApostrophe(id)) {
    std::memcpy(next, id.data(), id.size());
    next += id.size();
    *next++ = '\'';
    return next;
  }
  for (const char byte : id) {
    *next++ = byte;
    if (byte == '\'')
      *next++ = byte;
  }
  *next++ = '\'';
  return next;
}

// The value of a judged word: its data are digits after leading blanks.
char *appendValue(const MeasuredWord &value, char *next) {
  return textio::writeDecimalOfDigitField(value.data, static_cast<std::size_t>(value.decimals),
                                          value.negative, next);
}

// The id between apostrophes at the start of record, each doubled one
// taken once; the rest of the record after it.
bool readPointId(std::string_view &record, ScratchFields &fields) {
  if (record.empty() || record[0] != '\'')
    return false;
  // Mostly an id without an apostrophe: up to the next one, which ends it.
  const std::size_t closing = record.find('\'', 1);
  if (closing == std::string_view::npos)
    return false;
  if (closing + 1 == record.size() || record[closing + 1] != '\'') {
    const std::size_t length = closing - 1;
    if (length > LONGEST_POINT_ID)
      return false;
    std::memcpy(fields.pointIdBytes.data(), record.data() + 1, length);
    fields.pointId = std::string_view(fields.pointIdBytes.data(), length);
    record.remove_prefix(closing + 1);
    return true;
  }
  std::size_t length = 0;
  std::size_t at = 1;
  for (;; ++at) {
    if (at == record.size())
      return false;
    if (record[at] == '\'') {
      if (at + 1 == record.size() || record[at + 1] != '\'')
        break;
      ++at;
    }
    if (length == LONGEST_POINT_ID)
      return false;
    fields.pointIdBytes[length++] = record[at];
  }
  fields.pointId = std::string_view(fields.pointIdBytes.data(), length);
  record.remove_prefix(at + 1);
  return true;
}

// One value after its comma: nothing, or a sign, digits, a point and at
// least one decimal.
bool readValue(std::string_view &record, std::string_view &value) {
  if (record.empty() || record[0] != ',')
    return false;
  record.remove_prefix(1);
  if (record.empty() || record[0] == ',') {
    value = {};
    return true;
  }
  textio::DecimalDigits digits;
  const std::size_t length = textio::readDecimalText(record, digits);
  if (length == 0)
    return false;
  value = record.substr(0, length);
  record.remove_prefix(length);
  return true;
}

} // namespace

std::size_t writeScratchRecord(const Observation &observation, char *record) {
  assert(observation.kind == LineKind::Observation && observation.flaw == ObservationFlaw::None);
  char *next = appendPointId(observation.pointId, record);
  for (const std::optional<MeasuredWord> &value : observation.values) {
    *next++ = ',';
    if (value && (next = appendValue(*value, next)) == nullptr)
      return 0;
  }
  return static_cast<std::size_t>(next - record);
}

std::optional<std::string_view> readScratchPointId(std::string_view bytes, ScratchFields &fields) {
  if (bytes.size() > LONGEST_SCRATCH_RECORD)
    return std::nullopt;
  std::memcpy(fields.recordBytes.data(), bytes.data(), bytes.size());
  std::memset(fields.recordBytes.data() + bytes.size(), 0, textio::LONGEST_DECIMAL_ROW);
  std::string_view record(fields.recordBytes.data(), bytes.size());
  if (!readPointId(record, fields))
    return std::nullopt;
  return record;
}

bool readScratchValues(std::string_view values, ScratchFields &fields) {
  for (std::string_view &value : fields.values) {
    if (!readValue(values, value))
      return false;
  }
  return values.empty();
}

bool readScratchRecord(std::string_view bytes, ScratchFields &fields) {
  const std::optional<std::string_view> values = readScratchPointId(bytes, fields);
  return values && readScratchValues(*values, fields);
}

} // namespace convert
