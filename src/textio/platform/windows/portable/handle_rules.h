// What an open Windows handle turned out to be, by the file type the
// system reports for it. Nothing here calls the system, so the rules are
// built and tested on every platform; the values are those of the system's
// headers, which the Windows layer checks against them.
#pragma once

#include <cstdint>

#include "textio/platform/platform.h"

namespace textio::windows_rules {

inline constexpr std::uint32_t FILE_TYPE_UNKNOWN_VALUE = 0x0000;
inline constexpr std::uint32_t FILE_TYPE_DISK_VALUE = 0x0001;
inline constexpr std::uint32_t FILE_TYPE_CHAR_VALUE = 0x0002;
inline constexpr std::uint32_t FILE_TYPE_PIPE_VALUE = 0x0003;
inline constexpr std::uint32_t FILE_TYPE_REMOTE_VALUE = 0x8000;

// A disk file is a file; a pipe is a stream; a character device (a serial
// port, the null device, a console, under whatever name it was reached) is
// a device. A type the system cannot tell is taken as a file, which is what
// the name said before the open.
OpenedKind openedKindOfFileType(std::uint32_t fileType);

} // namespace textio::windows_rules
