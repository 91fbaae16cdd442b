// The words that say what is wrong with one GSI line, for the error report
// of the stop at it: which word, of which line, and what of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/gsi_line.h"
#include "convert/line_meaning.h"

namespace convert {

// "word 4 of GSI line 17 is cut short"
std::string lineFlawWords(const GsiLine &gsiLine, std::uint64_t line);
// "word 31 (word 4) of GSI line 17 is not a number: ..."
std::string observationFlawWords(const LineMeaning &observation, std::uint64_t line);
// A line that holds more than blanks after the end-of-file mark of
// markLine: "GSI line 6 holds more than blanks after the end-of-file mark
// (Ctrl-Z) of GSI line 4"; when it is the mark's own line, the mark's
// column is named.
std::string afterEndOfFileMarkWords(std::uint64_t line, std::uint64_t markLine,
                                    std::size_t markColumn = 0);

} // namespace convert
