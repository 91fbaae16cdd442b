// A row of decimal texts, each after a separator byte, shown in fields of
// fixed places: the fields of a comma-separated record of numbers, made from
// bit masks of where its separators and its non-digits stand, sixty-four
// bytes at once, where each text already is its field's text. What declines
// is left to the caller's reading of the texts one by one.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace textio {

// A field of a row: its first byte in the line, its width and its places.
struct RowField {
  std::size_t at;
  std::size_t width;
  int decimals;
};

// The longest row taken, and what must be readable after its bytes.
inline constexpr std::size_t LONGEST_DECIMAL_ROW = 64;

// The fields of row written at line, each at its place.
//   Takes: a row of one text after each separator, as many as fields,
//   each either empty, whose field is blanks, or the field's text as it
//   stands: digits, a point and the field's decimals, no sign, no zero
//   before the point, fitting the width; the row at most
//   LONGEST_DECIMAL_ROW bytes, LONGEST_DECIMAL_ROW readable bytes from
//   its start, line with DECIMAL_FIELD_SLACK bytes of room after each
//   field, fields in the order of the texts; a machine with SSE2.
//   Declines: anything else: false, with the bytes at line undefined.
//   Equivalent to: each text read and its field written by
//   writeDecimalFieldOfText, which shows such a text as it stands, and
//   blanks for an empty one.
bool writeFieldsOfDecimalRow(std::string_view row, char separator, std::span<const RowField> fields,
                             char *line);

} // namespace textio
