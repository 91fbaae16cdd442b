// The console control handler and what the run does around it
// (textio/platform/console_interrupts.h decides; this calls Win32).
#include "textio/platform/windows/console_session.h"

#include <atomic>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "textio/platform/console_interrupts.h"

namespace textio {
namespace {

// How long a console read that came back empty waits for the handler. The
// console starts the handler's thread as it ends the read, so it comes at
// once; the bound only keeps an empty read of another cause from hanging.
constexpr DWORD HANDLER_GRACE_MILLISECONDS = 2000;

std::atomic<ProcessPhase> phase{ProcessPhase::Running};
// Set by the handler before it ends the process; manual reset, so that a
// read that comes back after the handler ran still sees it.
HANDLE interruptSeen = nullptr;

ConsoleControlEvent eventOf(DWORD type) {
  switch (type) {
  case CTRL_C_EVENT:
    return ConsoleControlEvent::Interrupt;
  case CTRL_BREAK_EVENT:
    return ConsoleControlEvent::Break;
  default:
    return ConsoleControlEvent::Other;
  }
}

BOOL WINAPI onConsoleControl(DWORD type) {
  switch (controlActionFor(eventOf(type), phase.load())) {
  case ControlAction::EndTheRunAtOnce:
    if (interruptSeen != nullptr)
      SetEvent(interruptSeen);
    ExitProcess(INTERRUPTED_EXIT_STATUS);
  case ControlAction::EndThePause:
    return TRUE;
  case ControlAction::LeaveToSystem:
    return FALSE;
  }
  return FALSE;
}

} // namespace

void installConsoleControlHandler() {
  interruptSeen = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void awaitTheInterruptHandler() {
  if (interruptSeen == nullptr)
    return;
  if (WaitForSingleObject(interruptSeen, HANDLER_GRACE_MILLISECONDS) != WAIT_OBJECT_0)
    return;
  // The handler is ending the process; nothing of the run may go on.
  for (;;)
    Sleep(INFINITE);
}

} // namespace textio
