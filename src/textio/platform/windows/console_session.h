// The run's dealings with a Windows console beyond its bytes: the input
// mode of a read, the control handler of Ctrl-C and Ctrl-Break, the wait of
// a console read that an interrupt cut short, and the wait for Enter before
// a window of the run's own closes.
#pragma once

#include <cstdint>

namespace textio {

// Line input, echo and processed input set on a console input handle for
// the life of the object, and the console's mode put back at its end, also
// when an interrupt ends the process meanwhile. On a handle that is no
// console input it does nothing.
class ConsoleReadMode {
public:
  explicit ConsoleReadMode(void *handle);
  ~ConsoleReadMode();
  ConsoleReadMode(const ConsoleReadMode &) = delete;
  ConsoleReadMode &operator=(const ConsoleReadMode &) = delete;

  bool isConsoleInput() const { return isConsoleInput_; }

private:
  void *handle_;
  unsigned long previous_ = 0;
  bool isConsoleInput_ = false;
  bool changed_ = false;
};

// Installs the handler once, at start-up, before the first console read.
void installConsoleControlHandler();

// From now on the handler cuts the file of handle to length when a
// control event ends the process during the run, having first stopped the
// thread that calls this (the one that writes the files), so that no write
// lands after the cut. Called again for the same handle, it moves that
// file's length. Up to INTERRUPT_CUT_FILES files are cut.
void cutFileAtControlEvent(void *handle, std::uint64_t length);
// The file of handle is not cut any more: before the handle is closed.
void stopCutAtControlEvent(void *handle);

// Called after a console read that came back with no bytes. When an
// interrupt cut it short, the handler is ending the process: this waits for
// it and never returns. Otherwise it returns, and the read stands.
void awaitTheInterruptHandler();

// After the end of run: when the console was made for this process alone
// and its input is that console, asks for Enter and waits for it. Ctrl-C
// or Ctrl-Break there ends the wait; the run's status stands.
void waitForEnterIfTheWindowIsOurs();

} // namespace textio
