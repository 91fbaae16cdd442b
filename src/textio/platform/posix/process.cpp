// The process's start-up on POSIX: the standard streams' descriptors, the
// floating-point environment, the trap handler, and the broken-pipe signal.
#include "textio/platform/process.h"

#include <cerrno>
#include <cfenv>
#include <csignal>
#include <fcntl.h>
#include <fenv.h>
#include <unistd.h>

#include "textio/platform/posix/posix_platform.h"

namespace textio {
namespace {

MathTrapHandler mathTrapHandler = nullptr;

MathFault faultOf(int code) {
  switch (code) {
  case FPE_FLTDIV:
  case FPE_INTDIV:
    return MathFault::DivisionByZero;
  case FPE_FLTOVF:
    return MathFault::Overflow;
  default:
    return MathFault::InvalidOperation;
  }
}

void onFloatingPointTrap(int, siginfo_t *information, void *) {
  // The trap is synchronous: it fires inside the program's own arithmetic,
  // between statements of the runtime, so the handler may end the run.
  if (mathTrapHandler != nullptr)
    mathTrapHandler(faultOf(information->si_code));
  _exit(1);
}

// A standard stream that the caller closed would hand its descriptor to the
// first file opened, and the console's writes would then land in that
// file. The null device holds each closed one. A closed output is opened
// for reading only, so that its writes fail as those of the closed stream
// did; a closed input is opened for reading, where it has ended at once:
// a run started with no input at all is one that gets no answers.
void holdClosedStandardStreams() {
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF)
      continue;
    // The lowest free descriptor is this one.
    ::open("/dev/null", O_RDONLY | O_NOCTTY);
  }
}

} // namespace

std::unique_ptr<Platform> makeProcessPlatform(int argumentCount, char **arguments) {
  holdClosedStandardStreams();
  return std::make_unique<PosixPlatform>(argumentCount, arguments);
}

std::string_view textLineEnd() {
  return "\n";
}

void prepareProcess(MathTrapHandler handler) {
  mathTrapHandler = handler;
  struct sigaction action = {};
  action.sa_sigaction = onFloatingPointTrap;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // x86-64 arithmetic is already 53-bit; only rounding and traps need setting.
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

void exitProcessNow(int status) {
  _exit(status);
}

} // namespace textio
