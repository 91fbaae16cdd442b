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

TEST(ConsoleReadWasInterrupted, OnlyAnEmptyConsoleReadIsAnInterrupt) {
  struct Case {
    bool fromConsoleInput;
    bool succeeded;
    bool aborted;
    std::size_t received;
    bool expected;
  };
  const Case cases[] = {
      {true, true, false, 0, true},   // Ctrl-C: no bytes, as a success
      {true, false, true, 0, true},   // Ctrl-C: no bytes, the read aborted
      {true, true, false, 2, false},  // Enter alone: CR LF
      {true, true, false, 3, false},  // Ctrl-Z, Enter
      {true, false, false, 0, false}, // a console read that failed otherwise
      {false, true, false, 0, false}, // a file or pipe at its end
      {false, false, true, 0, false}, // a pipe read aborted by another cause
  };
  for (const Case &example : cases)
    EXPECT_EQ(textio::consoleReadWasInterrupted(example.fromConsoleInput, example.succeeded,
                                                example.aborted, example.received),
              example.expected)
        << example.fromConsoleInput << example.succeeded << example.aborted << " "
        << example.received;
}

} // namespace
