// The console input mode that a read sets for itself: line input, echo and
// processed input, whatever an earlier program left, and nothing else of
// the user's settings touched.
#include "textio/platform/windows/portable/console_input_mode.h"

#include <gtest/gtest.h>

namespace {

using textio::CONSOLE_ECHO_INPUT;
using textio::CONSOLE_LINE_INPUT;
using textio::CONSOLE_PROCESSED_INPUT;

constexpr std::uint32_t READ_BITS =
    CONSOLE_PROCESSED_INPUT | CONSOLE_LINE_INPUT | CONSOLE_ECHO_INPUT;
// The console's other input bits, as its own headers number them.
constexpr std::uint32_t WINDOW_INPUT = 0x0008;
constexpr std::uint32_t MOUSE_INPUT = 0x0010;
constexpr std::uint32_t INSERT_MODE = 0x0020;
constexpr std::uint32_t QUICK_EDIT_MODE = 0x0040;
constexpr std::uint32_t EXTENDED_FLAGS = 0x0080;
constexpr std::uint32_t VIRTUAL_TERMINAL_INPUT = 0x0200;

TEST(ConsoleModeForReading, SetsLineInputEchoAndInterruptsAndKeepsTheRest) {
  struct Case {
    std::uint32_t left;
    std::uint32_t expected;
  };
  const Case cases[] = {
      // A program that read single keystrokes left everything off.
      {0, READ_BITS},
      // Raw keystrokes with the user's quick edit still on.
      {QUICK_EDIT_MODE | EXTENDED_FLAGS, READ_BITS | QUICK_EDIT_MODE | EXTENDED_FLAGS},
      // Echo without line input, which the console refuses as it stands.
      {CONSOLE_ECHO_INPUT, READ_BITS},
      // Line input without processed input: Ctrl-C would arrive as a byte.
      {CONSOLE_LINE_INPUT | CONSOLE_ECHO_INPUT, READ_BITS},
      // A terminal program's virtual-terminal and mouse input stay its own.
      {VIRTUAL_TERMINAL_INPUT | MOUSE_INPUT | WINDOW_INPUT,
       READ_BITS | VIRTUAL_TERMINAL_INPUT | MOUSE_INPUT | WINDOW_INPUT},
  };
  for (const Case &example : cases)
    EXPECT_EQ(textio::consoleModeForReading(example.left), example.expected) << example.left;
}

TEST(ConsoleModeForReading, LeavesTheModeOfANewConsoleAsItIs) {
  // What a new console window starts with: nothing to set, nothing to put
  // back after the read.
  const std::uint32_t fresh = READ_BITS | INSERT_MODE | QUICK_EDIT_MODE | EXTENDED_FLAGS;
  EXPECT_EQ(textio::consoleModeForReading(fresh), fresh);
}

} // namespace
