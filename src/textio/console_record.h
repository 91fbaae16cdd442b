// How a record becomes bytes on a console-like device: its first character
// is a carriage-control character that is never shown, and its line end is
// owed until something later needs it. And where a record that such a
// device delivers ends: at its first CR or LF, the record end running on
// through the next LF. The console channel and the device connections of
// the unit table both follow these rules, each with a state of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textio {

struct ConsoleRecordState {
  // The text of a record has been written and its line end is still owed.
  bool lineEndPending = false;
  // The next record is written whole, with nothing before it.
  bool skipCarriageControl = false;
};

// Where the record at the start of bytes ends: its first CR or LF, or
// bytes.size() when none is among them.
std::size_t consoleRecordEnd(std::string_view bytes);

// Appends to output the bytes that show record, and updates state.
void renderConsoleRecord(std::string_view record, bool endedByBackslash, ConsoleRecordState &state,
                         std::string &output);

} // namespace textio
