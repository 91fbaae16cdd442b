// The record of "scratch", defined here once: pass 1 writes one for each GSI
// line, pass 2 reads it back by free-format reading, and the variables that
// hold its fields take their lengths from it.
//   'PPPPPPPP' HHHHHHHH VVVVVVVV DDDDDDDD TTTT
// The point id between apostrophes, then the horizontal angle, the vertical
// angle, the slope distance and the target height as copied from the line,
// each after one blank: the format "(A1,A8,A1,1X,A8,1X,A8,1X,A8,1X,A4)". An
// apostrophe in the point id is written twice, which makes that record
// longer; every other record has SCRATCH_RECORD.LENGTH characters.
#pragma once

#include <cstddef>
#include <string_view>

#include "textio/record_shape.h"

namespace convert {

using ScratchRecord = textio::RecordShape<8, 8, 8, 8, 4>;
inline constexpr ScratchRecord SCRATCH_RECORD{};

// The four number fields in the order of their runs.
enum ScratchRun : std::size_t { HZ_RUN, V_RUN, DISTANCE_RUN, HEIGHT_RUN, SCRATCH_RUN_COUNT };
static_assert(SCRATCH_RUN_COUNT == ScratchRecord::RUN_COUNT);

inline constexpr std::string_view SCRATCH_NAME = "scratch";

} // namespace convert
