// The wording of the error reports: one short line per error number, saying
// what the failure most likely means for the program's files. The runtime
// fixes the report's layout and asks here for the words.
#pragma once

#include <string_view>

#include "textio/error_stop.h"

namespace convert {

// The message for number, or empty for a number the runtime never stops with.
std::string_view errorMessage(textio::ErrorNumber number);

} // namespace convert
