// The console's record rules, shared by the console channel and devices.
#include "textio/console_record.h"

namespace textio {
namespace {

void appendCarriageControl(char control, bool lineEndPending, std::string &output) {
  switch (control) {
  case '0':
    output += lineEndPending ? "\r\n\r\n" : "\r\n";
    return;
  case '1':
    output += "\r\n\f\r \r";
    return;
  case '+':
    output += '\r';
    return;
  default: // a blank, and every other character, acts as a blank
    if (lineEndPending)
      output += "\r\n";
    return;
  }
}

} // namespace

void renderConsoleRecord(std::string_view record, FormatEnd formatEnd, ConsoleRecordState &state,
                         std::string &output) {
  if (state.skipCarriageControl) {
    output += record;
  } else if (!record.empty()) {
    appendCarriageControl(record.front(), state.lineEndPending, output);
    output += record.substr(1);
  } else if (state.lineEndPending) {
    // A record without characters has no control character; it acts as a blank.
    output += "\r\n";
  }
  state.lineEndPending = true;
  state.skipCarriageControl = formatEnd == FormatEnd::Backslash;
}

} // namespace textio
