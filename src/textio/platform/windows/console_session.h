// The run's dealings with a Windows console beyond its bytes: the control
// handler of Ctrl-C and Ctrl-Break, and the wait of a console read that an
// interrupt cut short.
#pragma once

namespace textio {

// Installs the handler once, at start-up, before the first console read.
void installConsoleControlHandler();

// Called after a console read that came back with no bytes. When an
// interrupt cut it short, the handler is ending the process: this waits for
// it and never returns. Otherwise it returns, and the read stands.
void awaitTheInterruptHandler();

} // namespace textio
