// The command line, read before the banner: a request for the usage text or
// the version, answered with nothing opened, or too many names, refused with
// nothing opened; otherwise the arguments stay for the blank answers.
#pragma once

#include <string>
#include <string_view>

#include "textio/platform/platform.h"
#include "textio/unit_names.h"

namespace convert {

// The usage convention's status for a command line that cannot be run.
inline constexpr int EXIT_WRONG_COMMAND_LINE = 2;

// At most two names can ever be taken: one per blank answer.
inline constexpr std::size_t MOST_NAMES = 2;

enum class CommandLineRequest { Convert, Help, Version, TooManyNames, EmptyName };

// What the arguments ask for. "--help", "-h", "--version" and "-V" count
// only as the one argument; beside a name, or after "--", they are names
// like any other. A first argument "--" is taken out of the command line.
CommandLineRequest readCommandLine(textio::Platform &platform);

// Answers a request other than Convert: the usage text or the version on
// standard output, or the usage message on standard error. The exit status.
int answerCommandLine(textio::Platform &platform, CommandLineRequest request);

// The texts, with lines ending in LF; the system's line end replaces each
// LF as they are written.
// The usage text shows the examples and the manual of the platform whose
// name rules are given.
std::string_view usageText(textio::NameRules rules = textio::NATIVE_NAME_RULES);
std::string_view versionText();
std::string tooManyNamesText();
// The words for an empty name at argument index.
std::string emptyNameText(std::size_t index);

} // namespace convert
