// How a record of the console's dialogue becomes bytes on the screen: its
// first character is a carriage-control character that is never shown, and
// its line end is owed until something later needs it. Where a record
// that a console-like device delivers ends is record_end.h's, as for every
// reader; what is dropped with it runs on through the next LF. A device's
// own records are written whole (device_connection.h): none of their
// characters is taken for carriage control.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textio {

// The bytes of one console read, and of one record of a device's input
// kept at once; a typed line fits with its CR LF.
inline constexpr std::size_t CONSOLE_LINE_SIZE = 132;
inline constexpr std::size_t LONGEST_TYPED_LINE = CONSOLE_LINE_SIZE - 2;

// How the format of a write statement ends: plainly, or with "\", which
// keeps the cursor behind the record.
enum class FormatEnd { Plain, Backslash };

struct ConsoleRecordState {
  // The text of a record has been written and its line end is still owed.
  bool lineEndPending = false;
  // The next record is written whole, with nothing before it.
  bool skipCarriageControl = false;
};

// Appends to output the bytes that show record, and updates state.
void renderConsoleRecord(std::string_view record, FormatEnd formatEnd, ConsoleRecordState &state,
                         std::string &output);

} // namespace textio
