// What Ctrl-C and Ctrl-Break do to a run on a Windows console, decided
// portably so that every build tests it. The console ends a read that an
// interrupt cut short with no bytes while it runs the control handler on a
// thread of its own; a run that took those no bytes for the end of its input
// would stop with an error report before the handler ends it. So the handler
// ends the run at once, as the interrupt does on Linux, and a console read
// that came back empty waits for it instead of ending the input.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textio {

// The console's control events, as far as the run tells them apart.
enum class ConsoleControlEvent { Interrupt, Break, Other };

// Where the process is when the event arrives.
enum class ProcessPhase {
  Running,         // the run, from start-up to its end of run
  PausingAtTheEnd, // the run is over and its window waits for Enter
};

enum class ControlAction {
  EndTheRunAtOnce, // no end of run, no report: as Linux ends it
  EndThePause,     // the wait for Enter ends; the run's own status stands
  LeaveToSystem,   // closing the window, logging off: the system's way
};

inline ControlAction controlActionFor(ConsoleControlEvent event, ProcessPhase phase) {
  if (event == ConsoleControlEvent::Other)
    return ControlAction::LeaveToSystem;
  return phase == ProcessPhase::Running ? ControlAction::EndTheRunAtOnce
                                        : ControlAction::EndThePause;
}

// The status of a run that an interrupt ended: the one the system's own
// handler gives, which cmd and PowerShell show as a run ended by Ctrl-C.
constexpr std::uint32_t INTERRUPTED_EXIT_STATUS = 0xC000013AU;

// A console read in line input mode delivers at least the line end of the
// Enter that finished the line, with two exceptions, both no bytes. A line
// that begins with Ctrl-Z is handed over as no bytes at all, as a success:
// the end of the input, typed. A read that an interrupt cut short comes back
// with no bytes too, but with the operation aborted, whether the call itself
// failed or reported success with that last error. Only the second is an
// interrupt; a file or pipe at its end gives no bytes, and that is its end.
inline bool consoleReadWasInterrupted(bool fromConsoleInput, bool aborted, std::size_t received) {
  return fromConsoleInput && received == 0 && aborted;
}

} // namespace textio
