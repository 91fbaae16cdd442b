// The record of "scratch", defined here once: pass 1 writes one for each GSI
// line, pass 2 checks it and right-justifies its fields into the report
// line (convert/report_line.h). An observation's record holds each field of the report's layout
// (convert/report_layout.h) as the report shows it, less the blanks that
// pad it on the left, a comma between each two: the point id between
// apostrophes, each apostrophe in it written twice, then each value
// already rounded to its field's decimals, or asterisks where it does not
// fit:
//   '00001001',123.45678,90.12345,12.345,1.500
//   'HCCULUS01',-42.12300,89.35240,,
// A value the line lacks is nothing between its commas. A line that is not
// an observation, or carries nothing, has an empty record: record n is
// always GSI line n, so that pass 2 can name the line of a record, and a
// record is empty or starts with the apostrophe, so that no "scratch" ever
// starts as a GSI line.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "convert/line_meaning.h"
#include "convert/report_layout.h"

namespace convert {

inline constexpr std::string_view SCRATCH_NAME = "scratch";
inline constexpr char SCRATCH_SEPARATOR = ',';
inline constexpr char SCRATCH_QUOTE = '\'';

// The longest record of the report's layout; the bytes of one are made with
// room after it for a value text's spill (digit_field.h).
inline constexpr std::size_t LONGEST_SCRATCH_RECORD = OBSERVATION_REPORT.longestRecord();
using ScratchRecordBytes = std::array<char, LONGEST_SCRATCH_RECORD + textio::FIXED_TEXT_SPILL>;

// The record of an observation whose id has no flaw, of the layout's
// fields, at record, which has room for layout.longestRecord() bytes and
// textio::FIXED_TEXT_SPILL after them: its
// length, or 0 when a value's data are not digits after leading blanks
// (judgeValues then says which).
std::size_t writeScratchRecord(const ReportLayout &layout, const LineMeaning &observation,
                               const GsiLine &line, char *record);

} // namespace convert
