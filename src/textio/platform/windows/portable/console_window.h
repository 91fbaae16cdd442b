// Whether the console window of a run waits for Enter before it closes,
// decided portably so that every build tests it. A program started from
// Explorer gets a console window of its own, which closes the moment the
// program ends, so that an error report flashes and is gone. Started from
// cmd, PowerShell or a script, the program shares the console of the
// process that started it, which stays: there nothing changes.
#pragma once

#include <cstddef>
#include <string_view>

namespace textio {

// processesOnConsole is how many processes the console holds, this one
// included (0 when the process has none). Only a console made for this
// process alone waits, and only when Enter can be read from it: a run whose
// input is a file or pipe is not watched by anyone who could press it.
inline bool waitsForEnterBeforeClosing(std::size_t processesOnConsole, bool inputIsConsole) {
  return processesOnConsole == 1 && inputIsConsole;
}

// Written to the console window, not to standard output, after the end of
// run; the run's last line end has put the cursor at the start of a line.
constexpr std::string_view CLOSING_PROMPT = "Press Enter to close this window. ";

} // namespace textio
