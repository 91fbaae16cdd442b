// The report line of a record, field by field from its layout's table.
#include "convert/report_line.h"

#include <array>
#include <cstring>

#include "convert/scratch_record.h"
#include "textio/byte_search.h"

namespace convert {
namespace {

// Whether a byte is one of a value's text, as a table looked up once per
// byte of the record.
constexpr std::array<bool, 256> VALUE_TEXT_BYTES = textio::FIXED_TEXT_BYTES;

// count bytes, at most 16, moved by two moves of one size that overlap
// where count is not twice that size: no call and no loop for a short
// text.
template <std::size_t Size> void moveTwice(char *to, const char *from, std::size_t count) {
  std::memcpy(to, from, Size);
  std::memcpy(to + count - Size, from + count - Size, Size);
}
inline void moveShortText(char *to, const char *from, std::size_t count) {
  if (count >= 8)
    moveTwice<8>(to, from, count);
  else if (count >= 4)
    moveTwice<4>(to, from, count);
  else if (count >= 2)
    moveTwice<2>(to, from, count);
  else if (count == 1)
    *to = *from;
}

inline constexpr std::array<char, 16> SIXTEEN_BLANKS = [] {
  std::array<char, 16> blanks{};
  blanks.fill(' ');
  return blanks;
}();

// text of length bytes right-justified in the width bytes at field; it is
// no wider. A field of up to sixteen is blanked whole by two moves, then
// the text moved over its end.
inline void writeRightJustified(const char *text, std::size_t length, std::size_t width,
                                char *field) {
  if (width > SIXTEEN_BLANKS.size()) {
    std::memset(field, ' ', width - length);
    std::memcpy(field + width - length, text, length);
    return;
  }
  if (width >= 8)
    moveTwice<8>(field, SIXTEEN_BLANKS.data(), width);
  else
    std::memset(field, ' ', width);
  moveShortText(field + width - length, text, length);
}

// The id at next, between its apostrophes, each doubled one taken once,
// right-justified in its field; next then points after it. False when it
// is not there or is wider than its field. An id without an apostrophe of
// its own is moved as it stands.
bool writePointIdField(const char *&next, const char *end, std::size_t width, char *field) {
  if (next == end || *next != SCRATCH_QUOTE)
    return false;
  const char *const start = next + 1;
  const std::string_view rest(start, static_cast<std::size_t>(end - start));
  const char *const quote = start + textio::firstOfEither(rest, 0, SCRATCH_QUOTE, SCRATCH_QUOTE);
  if (quote == end)
    return false;
  if (quote + 1 == end || quote[1] != SCRATCH_QUOTE) {
    const auto length = static_cast<std::size_t>(quote - start);
    if (length > width)
      return false;
    writeRightJustified(start, length, width, field);
    next = quote + 1;
    return true;
  }
  std::array<char, LONGEST_POINT_ID> id;
  std::size_t length = 0;
  for (const char *at = start; at != end; ++at) {
    if (*at == SCRATCH_QUOTE) {
      if (at + 1 == end || at[1] != SCRATCH_QUOTE) {
        writeRightJustified(id.data(), length, width, field);
        next = at + 1;
        return true;
      }
      ++at;
    }
    if (length == width)
      return false;
    id[length++] = *at;
  }
  return false;
}

// The value after the comma at next, right-justified in its field; next
// then points after it. Its bytes are judged as the comma after it is
// looked for: a byte that no value's text holds ends the value there, where
// only a comma or the record's end may stand.
bool writeValueField(const char *&next, const char *end, std::size_t width, char *field) {
  if (next == end || *next != SCRATCH_SEPARATOR)
    return false;
  const char *const text = next + 1;
  const char *at = text;
  while (at != end && VALUE_TEXT_BYTES[static_cast<unsigned char>(*at)])
    ++at;
  const auto length = static_cast<std::size_t>(at - text);
  if (length > width)
    return false;
  writeRightJustified(text, length, width, field);
  next = at;
  return true;
}

} // namespace

bool writeReportLineOfRecord(const ReportLayout &layout, std::string_view record, char *line) {
  const char *next = record.data();
  const char *const end = next + record.size();
  const LayoutField &idField = layout.fields[0];
  if (!writePointIdField(next, end, idField.width, line))
    return false;
  line += idField.width;
  for (const LayoutField &field : layout.fields.subspan(1)) {
    *line++ = SCRATCH_SEPARATOR;
    if (!writeValueField(next, end, field.width, line))
      return false;
    line += field.width;
  }
  return next == end;
}

} // namespace convert
