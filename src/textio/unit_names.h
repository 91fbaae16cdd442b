// What a file name given to an open denotes: the name cut at its first NUL
// and trimmed of blanks, and whether it is one of the reserved device names
// (the console, standard error, the null device, serial and printer ports)
// or an ordinary disk file name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "textio/platform/platform.h"

namespace textio {

inline constexpr std::size_t MAX_FILE_NAME_LENGTH = 259;

// text without its leading and trailing blanks; only the blank counts.
std::string_view withoutOuterBlanks(std::string_view text);

// The bytes before the first NUL, without leading and trailing blanks. Only
// the blank is trimmed; case and every other byte stay. Nothing is cut: the
// open refuses a name longer than MAX_FILE_NAME_LENGTH.
std::string prepareFileName(std::string_view name);

struct NameMeaning {
  // The connection's name: the prepared name, "CON" for USER, and for a
  // device the name without its dot and what follows it.
  std::string name;
  // Set when the name denotes a device rather than a disk file.
  std::optional<DeviceName> device;
};

// Classifies a prepared, non-empty name. A stem (the part before the last
// dot) of 3 or 4 characters that is a reserved name denotes the device,
// except that a stem beginning with E, L or U followed by a dot and at least
// one more character is an ordinary file name: con.txt is the console,
// err.txt and line.dat are files.
NameMeaning classifyFileName(std::string prepared);

} // namespace textio
