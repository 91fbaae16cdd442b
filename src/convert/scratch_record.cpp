// Writing and reading the record of "scratch".
#include "convert/scratch_record.h"

#include <algorithm>
#include <cassert>

namespace convert {
namespace {

char *appendPointId(std::string_view id, char *next) {
  *next++ = '\'';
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
  const std::size_t decimals = static_cast<std::size_t>(value.decimals);
  assert(decimals < value.data.size());
  const std::string_view integer = value.data.substr(0, value.data.size() - decimals);
  const std::string_view fraction = value.data.substr(integer.size());
  if (value.negative)
    *next++ = '-';
  const std::size_t firstSignificant = integer.find_first_not_of(" 0");
  if (firstSignificant != std::string_view::npos)
    next = std::copy(integer.begin() + static_cast<std::ptrdiff_t>(firstSignificant), integer.end(),
                     next);
  *next++ = '.';
  // Leading blanks may reach into the decimals of a short number.
  return std::transform(fraction.begin(), fraction.end(), next,
                        [](char byte) { return byte == ' ' ? '0' : byte; });
}

bool isDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

// The id between apostrophes at the start of record, each doubled one
// taken once; the rest of the record after it.
bool readPointId(std::string_view &record, ScratchFields &fields) {
  if (record.empty() || record[0] != '\'')
    return false;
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
bool readValue(std::string_view &record, std::optional<textio::DecimalDigits> &value) {
  if (record.empty() || record[0] != ',')
    return false;
  record.remove_prefix(1);
  const std::size_t end = std::min(record.find(','), record.size());
  std::string_view text = record.substr(0, end);
  record.remove_prefix(end);
  if (text.empty()) {
    value.reset();
    return true;
  }
  textio::DecimalDigits digits;
  digits.negative = text[0] == '-';
  if (digits.negative)
    text.remove_prefix(1);
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || point + 1 == text.size())
    return false;
  digits.integer = text.substr(0, point);
  digits.fraction = text.substr(point + 1);
  if (!std::all_of(digits.integer.begin(), digits.integer.end(), isDigit) ||
      !std::all_of(digits.fraction.begin(), digits.fraction.end(), isDigit))
    return false;
  value = digits;
  return true;
}

} // namespace

std::size_t writeScratchRecord(const Observation &observation, char *record) {
  assert(observation.kind == LineKind::Observation && observation.flaw == ObservationFlaw::None);
  char *next = appendPointId(observation.pointId, record);
  for (const std::optional<MeasuredWord> &value : observation.values) {
    *next++ = ',';
    if (value)
      next = appendValue(*value, next);
  }
  return static_cast<std::size_t>(next - record);
}

bool readScratchRecord(std::string_view record, ScratchFields &fields) {
  if (!readPointId(record, fields))
    return false;
  for (std::optional<textio::DecimalDigits> &value : fields.values) {
    if (!readValue(record, value))
      return false;
  }
  return record.empty();
}

} // namespace convert
