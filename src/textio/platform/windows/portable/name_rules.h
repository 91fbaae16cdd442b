// What a Windows file name says before anything is opened: whether it
// names a pipe, which must not be touched before its open, and whether it
// has a colon that would name a hidden stream of another file. Nothing here
// calls the system, so the rules are built and tested on every platform.
#pragma once

#include <string>
#include <string_view>

namespace textio::windows_rules {

// A name of a pipe namespace followed by the pipe's name, in every spelling
// the system takes: "\\.\pipe\" and "\\?\pipe\" for this computer's pipes,
// "\\SERVER\pipe\" and "\\?\UNC\SERVER\pipe\" for a server's (localhost and
// "." among them), and "\\.\GLOBALROOT\Device\NamedPipe\"; every part in any
// letter case, with either slash. Opening such a name connects to the pipe
// and takes a server's instance, so nothing may open one but its open.
bool isPipeName(std::string_view name);

// Whether only the name's open can tell what it leads to: a pipe in any of
// the spellings above, or any name in the system's own namespaces ("\\.\",
// "\\?\" or "\??\" before anything but a drive letter's path or a
// share's), where "Global\pipe\NAME", "GLOBALROOT\..." or a device stands as
// well as a pipe. Asking after such a name opens it, and a pipe's server
// would serve its one client to the question: the name is opened once, by
// the open that uses it, and the handle's type says what it is.
bool isToldOnlyByItsOpen(std::string_view name);

// Whether a colon stands anywhere but right after a leading drive letter
// (also behind a "\\?\" or "\\.\" prefix). On NTFS "out.csv:x" or
// "obs10:30.csv" is a hidden stream of another file: a report written there
// would leave an older file of the visible name on view as this run's.
bool hasStreamColon(std::string_view name);

// The longest full path the system's calls take in their usual form.
inline constexpr std::size_t LONGEST_USUAL_PATH = 259;

// The form in which the system takes a full path (as GetFullPathName gives
// it: backslashes, no "." or ".." parts): unchanged up to
// LONGEST_USUAL_PATH characters, else "\\?\C:\..." or, for a share,
// "\\?\UNC\server\share\...", which no length limit applies to. A
// path that already has a device prefix stays as it is.
std::u16string longPathForm(std::u16string_view fullPath);

} // namespace textio::windows_rules
