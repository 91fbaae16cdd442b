// The process's start-up on Windows: the standard handles that are not
// valid held by the null device, the floating-point control word, the
// exception handler that turns a floating-point trap into the run's math
// error, the system's error boxes kept off, the console control handler,
// the wait for Enter in a window of the run's own, and the immediate exit.
#include "textio/platform/process.h"

#include <cstdlib>
#include <float.h>
#include <optional>

#include "textio/platform/windows/win32.h"

#include "textio/platform/windows/console_session.h"
#include "textio/platform/windows/windows_platform.h"

namespace textio {
namespace {

MathTrapHandler mathTrapHandler = nullptr;

// The exception flags of the SSE control and status register. A trap of
// scalar SSE arithmetic arrives as STATUS_FLOAT_MULTIPLE_TRAPS, and these
// flags in the trapping thread's context say which kind it was.
constexpr DWORD MXCSR_INVALID = 0x01;
constexpr DWORD MXCSR_ZERO_DIVIDE = 0x04;
constexpr DWORD MXCSR_OVERFLOW = 0x08;

// Only these kinds are unmasked; the others never trap.
constexpr unsigned int TRAPPED_EXCEPTIONS = _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW;

MathFault faultOfFlags(const CONTEXT &context) {
#if defined(_M_X64) || defined(__x86_64__)
  if (context.MxCsr & MXCSR_INVALID)
    return MathFault::InvalidOperation;
  if (context.MxCsr & MXCSR_ZERO_DIVIDE)
    return MathFault::DivisionByZero;
  if (context.MxCsr & MXCSR_OVERFLOW)
    return MathFault::Overflow;
#else
  (void)context;
#endif
  return MathFault::InvalidOperation;
}

std::optional<MathFault> faultOf(const EXCEPTION_POINTERS &exception) {
  switch (exception.ExceptionRecord->ExceptionCode) {
  case STATUS_FLOAT_INVALID_OPERATION:
  case STATUS_FLOAT_STACK_CHECK:
    return MathFault::InvalidOperation;
  case STATUS_FLOAT_DIVIDE_BY_ZERO:
    return MathFault::DivisionByZero;
  case STATUS_FLOAT_OVERFLOW:
    return MathFault::Overflow;
  case STATUS_FLOAT_MULTIPLE_TRAPS:
  case STATUS_FLOAT_MULTIPLE_FAULTS:
    return faultOfFlags(*exception.ContextRecord);
  default:
    return std::nullopt;
  }
}

LONG CALLBACK onException(EXCEPTION_POINTERS *exception) {
  const std::optional<MathFault> fault = faultOf(*exception);
  if (!fault)
    return EXCEPTION_CONTINUE_SEARCH;
  // The trap is synchronous: it fires inside the program's own arithmetic,
  // between statements of the runtime, so the handler may end the run. The
  // end of run must not trap again on the flags the fault left behind.
  unsigned int control = 0;
  _clearfp();
  _controlfp_s(&control, _MCW_EM, _MCW_EM);
  if (mathTrapHandler != nullptr)
    mathTrapHandler(*fault);
  ExitProcess(1);
}

} // namespace

std::unique_ptr<Platform> makeProcessPlatform(int argumentCount, char **arguments) {
  auto platform = std::make_unique<WindowsPlatform>(argumentCount, arguments);
  platform->holdMissingStandardStreams();
  return platform;
}

std::string_view textLineEnd() {
  return "\r\n";
}

void prepareProcess(MathTrapHandler handler) {
  mathTrapHandler = handler;
  // A drive without its medium fails the call that touched it instead of
  // waiting for an answer in a message box.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  // Ctrl-C and Ctrl-Break end the run at once, with no report.
  installConsoleControlHandler();
  // A window made for the run alone stays until its user has read it; the
  // runtime returns from main after its end of run.
  std::atexit(waitForEnterIfTheWindowIsOurs);
  AddVectoredExceptionHandler(1, onException);
  unsigned int control = 0;
  _clearfp();
  _controlfp_s(&control, _RC_NEAR | (_MCW_EM & ~TRAPPED_EXCEPTIONS), _MCW_RC | _MCW_EM);
#if !defined(_WIN64)
  // x64 arithmetic is SSE2 and already 53-bit, and its runtime refuses a
  // change of the precision; the x87 of 32-bit Windows needs it set.
  _controlfp_s(&control, _PC_53, _MCW_PC);
#endif
  // A write to a pipe without a reader already fails with ERROR_NO_DATA
  // here; no signal needs to be kept off.
}

void exitProcessNow(int status) {
  waitForEnterIfTheWindowIsOurs();
  ExitProcess(static_cast<UINT>(status));
}

} // namespace textio
