// The program's own error numbers, beside the runtime's: faults in the GSI
// file that only the program can see. The runtime reports them as any other
// stop; their words are in convert/error_messages.cpp.
#pragma once

#include "textio/error_stop.h"

namespace convert {

// A GSI line that is not a row of GSI words, or a value that is not a
// number; also a record of "scratch" that is not one of this program's.
inline constexpr textio::ErrorNumber MALFORMED_LINE = static_cast<textio::ErrorNumber>(6103);
// A GSI-16 point id longer than the report shows: never cut.
inline constexpr textio::ErrorNumber POINT_ID_TOO_LONG = static_cast<textio::ErrorNumber>(6104);
// Lines were read, but none of them an observation.
inline constexpr textio::ErrorNumber NO_OBSERVATION_LINE = static_cast<textio::ErrorNumber>(6105);

} // namespace convert
