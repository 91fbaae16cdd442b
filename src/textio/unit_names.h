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

// Whose rules tell a reserved name with an extension from a file name.
enum class NameRules { Posix, Windows };

#ifdef _WIN32
inline constexpr NameRules NATIVE_NAME_RULES = NameRules::Windows;
#else
inline constexpr NameRules NATIVE_NAME_RULES = NameRules::Posix;
#endif

// Classifies a prepared, non-empty name. A reserved name alone, in any
// letter case, denotes its device. Followed by a dot, with or without more
// characters (nul. too), it is a file name on POSIX; on Windows, which drops
// a trailing dot, con. is con, and con, nul, aux, prn and
// com1 to com4 stay devices so (con.txt is the console) while err.txt,
// line.dat, user.gsi and lpt1.txt are files.
NameMeaning classifyFileName(std::string prepared, NameRules rules = NATIVE_NAME_RULES);

// Whether Windows takes the name for a serial or printer port of its own,
// whatever the folder or extension: COM or LPT and one digit (COM5,
// lpt1.txt, dir\com9.csv). Such a name that is not there is a missing
// device, not a missing file. No name is one under POSIX rules.
bool isSystemPortSpelling(std::string_view name, NameRules rules = NATIVE_NAME_RULES);

} // namespace textio
