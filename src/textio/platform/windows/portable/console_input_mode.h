// The input mode that a read of a Windows console needs, decided portably
// so that every build tests it. A console that an earlier program left
// without line input hands over single keystrokes, so that a typed name
// would arrive as its first letter; without echo the answer is typed blind;
// and without processed input Ctrl-C arrives as a byte instead of ending the
// run. The read sets these for itself and puts the console's mode back.
#pragma once

#include <cstdint>

namespace textio {

// The console's own bits for them (ENABLE_PROCESSED_INPUT,
// ENABLE_LINE_INPUT and ENABLE_ECHO_INPUT); the Windows layer checks that
// they match.
constexpr std::uint32_t CONSOLE_PROCESSED_INPUT = 0x0001;
constexpr std::uint32_t CONSOLE_LINE_INPUT = 0x0002;
constexpr std::uint32_t CONSOLE_ECHO_INPUT = 0x0004;

// The mode for one read: the three set, every other bit (mouse, window and
// virtual-terminal input, insert and quick-edit mode) as the user has it.
inline std::uint32_t consoleModeForReading(std::uint32_t current) {
  return current | CONSOLE_PROCESSED_INPUT | CONSOLE_LINE_INPUT | CONSOLE_ECHO_INPUT;
}

} // namespace textio
