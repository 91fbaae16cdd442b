// Ctrl-C and Ctrl-Break on a Windows console: what the handler does in each
// phase of the process, and which empty console read an interrupt cut short.
#include "textio/platform/windows/portable/console_interrupts.h"

#include <gtest/gtest.h>

namespace {

using textio::ConsoleControlEvent;
using textio::ControlAction;
using textio::ProcessPhase;

TEST(ControlAction, InterruptsEndTheRunAtOnceAndOnlyThePauseAfterIt) {
  struct Case {
    ConsoleControlEvent event;
    ProcessPhase phase;
    ControlAction expected;
  };
  const Case cases[] = {
      {ConsoleControlEvent::Interrupt, ProcessPhase::Running, ControlAction::EndTheRunAtOnce},
      {ConsoleControlEvent::Break, ProcessPhase::Running, ControlAction::EndTheRunAtOnce},
      {ConsoleControlEvent::Interrupt, ProcessPhase::PausingAtTheEnd, ControlAction::EndThePause},
      {ConsoleControlEvent::Break, ProcessPhase::PausingAtTheEnd, ControlAction::EndThePause},
      {ConsoleControlEvent::Other, ProcessPhase::Running, ControlAction::LeaveToSystem},
      {ConsoleControlEvent::Other, ProcessPhase::PausingAtTheEnd, ControlAction::LeaveToSystem},
  };
  for (const Case &example : cases)
    EXPECT_EQ(textio::controlActionFor(example.event, example.phase), example.expected)
        << static_cast<int>(example.event) << " " << static_cast<int>(example.phase);
}

TEST(ConsoleReadWasInterrupted, OnlyAnEmptyConsoleReadThatWasAbortedIsAnInterrupt) {
  struct Case {
    bool fromConsoleInput;
    bool aborted;
    std::size_t received;
    bool expected;
  };
  const Case cases[] = {
      {true, true, 0, true},    // Ctrl-C: no bytes, the operation aborted
      {true, false, 0, false},  // Ctrl-Z, Enter: no bytes, the end of the input
      {true, false, 2, false},  // Enter alone: CR LF
      {true, false, 5, false},  // a Ctrl-Z after other keys comes as bytes
      {true, true, 3, false},   // bytes are bytes, whatever the last error says
      {false, false, 0, false}, // a file or pipe at its end
      {false, true, 0, false},  // a pipe read aborted by another cause
  };
  for (const Case &example : cases)
    EXPECT_EQ(textio::consoleReadWasInterrupted(example.fromConsoleInput, example.aborted,
                                                example.received),
              example.expected)
        << example.fromConsoleInput << example.aborted << " " << example.received;
}

} // namespace
