// What a Windows file name says before anything is opened: whether it
// names a pipe, which must not be touched before its open. Nothing here
// calls the system, so the rules are built and tested on every platform.
#pragma once

#include <string_view>

namespace textio::windows_rules {

// A name of the pipe namespace, "\\.\pipe\" followed by the pipe's name:
// the system takes the prefix in any letter case, with either slash.
bool isPipeName(std::string_view name);

} // namespace textio::windows_rules
