// The one line on standard error that a long run rewrites in place to show
// how far it is: a carriage return, the text, and blanks over what the
// line showed before, so that the cursor never leaves the line. It is
// cleared before anything else is written there, so that a notice or an
// error report starts on a clean line. Only a terminal shows it: a file or
// pipe of standard error would keep every rewrite as text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "textio/console_screen.h"
#include "textio/platform/platform.h"

namespace textio {

class StatusLine {
public:
  StatusLine(Platform &platform, ConsoleScreen &screen) : platform_(platform), screen_(screen) {}

  StatusLine(const StatusLine &) = delete;
  StatusLine &operator=(const StatusLine &) = delete;

  // Whether standard error is a terminal; asked once, on the first call.
  bool available();
  // The line now shows text. The first line starts where the console's
  // dialogue left a line open on the same screen only after ending it.
  void show(std::string_view text);
  // Blanks over the line and the cursor back at its start; nothing when no
  // line is shown.
  void clear();
  bool shown() const { return shown_; }

private:
  void writeToStandardError(std::string_view bytes);

  Platform &platform_;
  ConsoleScreen &screen_;
  std::optional<bool> available_;
  bool shown_ = false;
  // The characters the line shows, blanks of its padding not counted:
  // what the next rewrite or the clear must cover.
  std::size_t width_ = 0;
};

} // namespace textio
