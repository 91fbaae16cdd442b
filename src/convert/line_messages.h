// The words that say what is wrong with one GSI line, for the error report
// of the stop at it: which word, of which line, and what of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/gsi_line.h"
#include "convert/observation.h"

namespace convert {

// "word 4 of GSI line 17 is cut short"
std::string lineFlawWords(const GsiLine &gsiLine, std::uint64_t line);
// "word 31 (word 4) of GSI line 17 is not a number: ..."
std::string observationFlawWords(const Observation &observation, std::uint64_t line);
std::string endOfFileMarkWords(std::uint64_t line);

} // namespace convert
