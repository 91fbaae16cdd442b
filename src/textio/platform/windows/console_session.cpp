// The input mode of a console read, the console control handler, what the
// run does around it, and the wait for Enter at the end
// (textio/platform/windows/portable/console_input_mode.h, console_interrupts.h and
// console_window.h decide; this calls Win32).
#include "textio/platform/windows/console_session.h"

#include <atomic>

#include "textio/platform/interrupt_cuts.h"
#include "textio/platform/windows/win32.h"

#include "textio/platform/windows/portable/console_input_mode.h"
#include "textio/platform/windows/portable/console_interrupts.h"
#include "textio/platform/windows/portable/console_window.h"

namespace textio {
namespace {

static_assert(CONSOLE_PROCESSED_INPUT == ENABLE_PROCESSED_INPUT);
static_assert(CONSOLE_LINE_INPUT == ENABLE_LINE_INPUT);
static_assert(CONSOLE_ECHO_INPUT == ENABLE_ECHO_INPUT);

// How long a console read that came back empty waits for the handler. The
// console starts the handler's thread as it ends the read, so it comes at
// once; the bound only keeps an empty read of another cause from hanging.
constexpr DWORD HANDLER_GRACE_MILLISECONDS = 2000;

std::atomic<ProcessPhase> phase{ProcessPhase::Running};
// The console input whose mode a read changed, and the mode to put back,
// for the handler that ends the process during that read.
std::atomic<HANDLE> changedConsole{nullptr};
std::atomic<DWORD> modeToRestore{0};

// Set by the handler before it ends the process; manual reset, so that a
// read that comes back after the handler ran still sees it.
HANDLE interruptSeen = nullptr;

// The files the handler cuts, each with its length, and the thread that
// writes them. Handles as integers, so that the table's atomics are those
// of an integer; 0 (a null HANDLE) names no file.
InterruptCuts<std::uintptr_t, 0> filesToCut;
HANDLE writingThread = nullptr;

std::uintptr_t handleNumber(void *handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

// The writing thread is stopped for good before the cut; GetThreadContext
// returns only once the suspension has taken effect, so the table is read
// as that thread left it.
void cutTheFilesOfTheRun() {
  bool any = false;
  filesToCut.cutEach([&](std::uintptr_t, std::uint64_t) { any = true; });
  if (!any)
    return;
  if (writingThread != nullptr && SuspendThread(writingThread) != static_cast<DWORD>(-1)) {
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(writingThread, &context);
  }
  filesToCut.cutEach([](std::uintptr_t file, std::uint64_t length) {
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    SetFileInformationByHandle(reinterpret_cast<HANDLE>(file), FileEndOfFileInfo, &end, sizeof end);
  });
}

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
  const ControlAction action = controlActionFor(eventOf(type), phase.load());
  // The console closing, a log-off or a shut-down ends the run too, in the
  // system's way once the file is cut.
  if (phase.load() == ProcessPhase::Running)
    cutTheFilesOfTheRun();
  switch (action) {
  case ControlAction::EndTheRunAtOnce:
    if (HANDLE console = changedConsole.load(); console != nullptr)
      SetConsoleMode(console, modeToRestore.load());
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

ConsoleReadMode::ConsoleReadMode(void *handle) : handle_(handle) {
  DWORD mode = 0;
  isConsoleInput_ = GetConsoleMode(handle_, &mode) != FALSE;
  if (!isConsoleInput_)
    return;
  previous_ = mode;
  const DWORD wanted = consoleModeForReading(mode);
  if (wanted == mode)
    return;
  modeToRestore.store(mode);
  changedConsole.store(handle_);
  changed_ = SetConsoleMode(handle_, wanted) != FALSE;
  if (!changed_)
    changedConsole.store(nullptr);
}

ConsoleReadMode::~ConsoleReadMode() {
  if (!changed_)
    return;
  changedConsole.store(nullptr);
  SetConsoleMode(handle_, previous_);
}

void installConsoleControlHandler() {
  interruptSeen = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void cutFileAtControlEvent(void *handle, std::uint64_t length) {
  if (writingThread == nullptr)
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &writingThread,
                    THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, 0);
  (void)filesToCut.cut(handleNumber(handle), length);
}

void stopCutAtControlEvent(void *handle) {
  filesToCut.stop(handleNumber(handle));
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

void waitForEnterIfTheWindowIsOurs() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  const bool inputIsConsole = GetConsoleMode(input, &mode) != FALSE;
  // Room for two: whether there is another process is all that counts.
  DWORD processes[2];
  const DWORD processesOnConsole = GetConsoleProcessList(processes, 2);
  if (!waitsForEnterBeforeClosing(processesOnConsole, inputIsConsole))
    return;
  phase.store(ProcessPhase::PausingAtTheEnd);
  HANDLE window =
      CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (window != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(window, CLOSING_PROMPT.data(), static_cast<DWORD>(CLOSING_PROMPT.size()), &written,
              nullptr);
    CloseHandle(window);
  }
  // Keys typed during the run must not close the window unseen.
  const ConsoleReadMode lineInput(input);
  FlushConsoleInputBuffer(input);
  char line[256];
  DWORD received = 0;
  while (ReadFile(input, line, sizeof line, &received, nullptr) && received > 0 &&
         line[received - 1] != '\n') {
  }
}

} // namespace textio
