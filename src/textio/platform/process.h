// What the process itself needs of the platform at start-up, apart from
// files and streams.
#pragma once

#include <memory>
#include <string_view>

#include "textio/platform/platform.h"

namespace textio {

// The platform layer of this build, over the process's own command line.
// A standard stream that is closed is kept so, but no file opened later can
// take its place.
std::unique_ptr<Platform> makeProcessPlatform(int argumentCount, char **arguments);

// How this system ends a line of plain text, such as the usage text: LF on
// POSIX, CR LF on Windows. The console's records keep their own rules.
std::string_view textLineEnd();

// Called when a floating-point trap fires; it must end the process.
using MathTrapHandler = void (*)(MathFault fault);

// Double precision with rounding to nearest, the traps for invalid
// operation, division by zero and overflow enabled, and a write to a closed
// pipe made a failed write rather than a killed process.
void prepareProcess(MathTrapHandler handler);

// Ends the process at once with status, running nothing more; on Windows a
// console window made for the process alone first waits for Enter, as it
// does after a normal end.
[[noreturn]] void exitProcessNow(int status);

} // namespace textio
