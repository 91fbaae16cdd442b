// What a device that writes to a standard stream asks of the console before
// each of its records: that the record start on a line of its own on the
// screen, whatever line the console's dialogue left open there. The console
// is the program's screen; tests put a recorder in its place.
#pragma once

#include "textio/platform/platform.h"

namespace textio {

class ConsoleScreen {
public:
  virtual ~ConsoleScreen() = default;
  // Ends the console's line when its text stands open on the screen that
  // stream shows on; nothing when the line is ended, or stream shows
  // elsewhere.
  virtual void startLineFor(StandardStream stream) = 0;
};

} // namespace textio
