// The record of "scratch", defined here once: pass 1 writes one for each GSI
// line, pass 2 reads it back. An observation's record is its point id
// between apostrophes, then each measured value after a comma, as the exact
// decimal its word holds, in the order of the report:
//   '00001001',123.45678,90.12345,12.345,1.500
//   'HCCULUS01',-42.12300,89.35240,,
// A value is its sign when negative, its integer digits without leading
// zeros, the point and as many decimals as its unit gives; a value the line
// lacks is nothing between its commas, so that no blank field can ever be
// read from another record. An apostrophe in the id is written twice, as
// in any delimited value. A line that is not an observation, or carries
// nothing, has an empty record: record n is always GSI line n, so that pass
// 2 can name the line of a record.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "convert/observation.h"
#include "textio/numeric/decimal_field.h"
#include "textio/numeric/decimal_row.h"
#include "textio/numeric/digit_field.h"

namespace convert {

inline constexpr std::string_view SCRATCH_NAME = "scratch";

// The longest record: an id of apostrophes, each doubled, between two, and
// each value as long as its sixteen digits, sign and point make it.
inline constexpr std::size_t LONGEST_SCRATCH_RECORD =
    2 + 2 * LONGEST_POINT_ID + MEASURED_VALUE_COUNT * (1 + 1 + 16 + 1);
// Room for the longest record and what its values' writing may store past
// them.
using ScratchRecordBytes = std::array<char, LONGEST_SCRATCH_RECORD + textio::DIGIT_FIELD_SLACK>;

// The record of an observation whose id has no flaw, in a
// ScratchRecordBytes: its length, or 0 when a value's data are not digits
// after leading blanks (judgeValues then says which).
std::size_t writeScratchRecord(const Observation &observation, char *record);

// An observation's record read back: the id, in pointIdBytes, and each
// value's text as the record holds it, empty when absent. The values are
// read from a copy of the record followed by zeros, which end any number,
// so that they may be read a window of up to textio::LONGEST_DECIMAL_ROW
// bytes at a time up to the record's last byte.
struct ScratchFields {
  std::array<char, LONGEST_POINT_ID> pointIdBytes;
  std::string_view pointId;
  std::array<std::string_view, MEASURED_VALUE_COUNT> values;
  std::array<char, LONGEST_SCRATCH_RECORD + textio::LONGEST_DECIMAL_ROW> recordBytes;
};

// The record copied into fields and its id read: the rest of the record,
// its values each after a comma, as a view into fields; nothing when the
// bytes do not start as a record of an observation.
std::optional<std::string_view> readScratchPointId(std::string_view record, ScratchFields &fields);
// The values of that rest into fields; false when they are not the values
// of a record.
bool readScratchValues(std::string_view values, ScratchFields &fields);
// Both: fields from an observation's record; false when the bytes are not
// such a record, with fields then undefined. The views point into fields.
bool readScratchRecord(std::string_view record, ScratchFields &fields);

} // namespace convert
