// The command line, read before the banner: the options before the first
// name (the survey tables' files, a request for the usage text or the
// version), answered or refused with nothing opened when they ask for no
// conversion; otherwise the names stay as the arguments, for the blank
// answers.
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

enum class CommandLineRequest {
  Convert,
  Help,
  Version,
  TooManyNames,
  EmptyName,
  // The usage errors of the options: an unknown "--word", an option whose
  // file is missing or given twice, two tables of one name.
  WrongOption,
};

// The files of the survey tables the options ask for; empty for a table
// not asked for.
struct TableNames {
  std::string observations;
  std::string points;
  // The plan of the points, an SVG picture.
  std::string plan;
};

// In a batch, the outputs beside each GSI file's report, each named after
// the GSI file.
struct BatchOutputs {
  bool observations = false;
  bool points = false;
  bool plan = false;
};

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::Convert;
  TableNames tables;
  // "--batch": every name is a GSI file, converted by a run of its own.
  bool batch = false;
  BatchOutputs batchOutputs;
  // For a command line that cannot be run: the line that says why.
  std::string fault;
};

// What the arguments ask for. An argument that begins with "--" before the
// first name is an option: "--observations FILE", "--observations=FILE",
// "--points FILE", "--points=FILE", "--plan FILE", "--plan=FILE",
// "--batch", "--help", "--version", and "--", which ends them; with
// "--batch" among the first options, "--observations", "--points" and
// "--plan" take no file; the first option that decides the run (a request or a usage
// error) is the one answered. "-h" and "-V" count only as the one argument.
// The options are taken out of the command line, so that the arguments
// left are the names.
CommandLine readCommandLine(textio::Platform &platform);

// Answers a command line whose request is not Convert: the usage text or
// the version on standard output, or the fault and the usage line on
// standard error. The exit status.
int answerCommandLine(textio::Platform &platform, const CommandLine &commandLine);

// The texts, with lines ending in LF; the system's line end replaces each
// LF as they are written.
// The usage text shows the examples and the manual of the platform whose
// name rules are given.
std::string_view usageText(textio::NameRules rules = textio::NATIVE_NAME_RULES);
std::string_view versionText();
std::string tooManyNamesText();
// The words for an empty name at argument index.
std::string emptyNameText(std::size_t index);
// The words for an option that cannot be run, from its fault line.
std::string wrongOptionText(std::string_view fault);

} // namespace convert
