// The run's dealings with a Windows console beyond its bytes: the control
// handler of Ctrl-C and Ctrl-Break, the wait of a console read that an
// interrupt cut short, and the wait for Enter before a window of the run's
// own closes.
#pragma once

namespace textio {

// Installs the handler once, at start-up, before the first console read.
void installConsoleControlHandler();

// Called after a console read that came back with no bytes. When an
// interrupt cut it short, the handler is ending the process: this waits for
// it and never returns. Otherwise it returns, and the read stands.
void awaitTheInterruptHandler();

// After the end of run: when the console was made for this process alone
// and its input is that console, asks for Enter and waits for it. Ctrl-C
// or Ctrl-Break there ends the wait; the run's status stands.
void waitForEnterIfTheWindowIsOurs();

} // namespace textio
