// The line rewritten in place on standard error (textio/status_line.h).
#include "textio/status_line.h"

#include <string>

namespace textio {

bool StatusLine::available() {
  // onOneTerminal of a stream with itself is whether it is a terminal, as
  // the platform tells a terminal from other character devices (the null
  // device, a serial port), which would take the rewrites as data.
  if (!available_)
    available_ = platform_.onOneTerminal(StandardStream::Error, StandardStream::Error);
  return *available_;
}

void StatusLine::writeToStandardError(std::string_view bytes) {
  // A line that cannot be shown changes nothing of the run.
  platform_.write(platform_.standardStream(StandardStream::Error), bytes.data(), bytes.size());
}

void StatusLine::show(std::string_view text) {
  if (!shown_)
    screen_.startLineFor(StandardStream::Error);
  std::string line = "\r";
  line += text;
  if (text.size() < width_)
    line.append(width_ - text.size(), ' ');
  writeToStandardError(line);
  shown_ = true;
  width_ = text.size();
}

void StatusLine::clear() {
  if (!shown_)
    return;
  std::string blanks = "\r";
  blanks.append(width_, ' ');
  blanks += '\r';
  writeToStandardError(blanks);
  shown_ = false;
  width_ = 0;
}

} // namespace textio
