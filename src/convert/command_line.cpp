// The command line's requests and their answers. Nothing here opens a file
// or reads the console: a request is answered before the run has a runtime,
// and the run that follows finds the arguments as they were, less a "--"
// that ended the options.
#include "convert/command_line.h"

#include <array>

#include "textio/console_channel.h"
#include "textio/runtime.h"
#include "textio/unit_names.h"

namespace convert {
namespace {

constexpr std::array HELP_OPTIONS = std::to_array<std::string_view>({"--help", "-h"});
constexpr std::array VERSION_OPTIONS = std::to_array<std::string_view>({"--version", "-V"});

// The texts end their lines in LF; the console layer writes each line end
// as the system ends lines of text. The usage text of each platform has the
// same words, with the examples in the forms of its shells and the manual
// where it is found there.
constexpr std::string_view USAGE_INTRO =
    "Usage: gsi2csv [--] [GSI-FILE [REPORT-FILE]]\n"
    "       gsi2csv --help | -h | --version | -V\n"
    "\n"
    "Converts a GSI-8 or GSI-16 measurement file into a comma-separated report:\n"
    "one line per observation with the point id, the horizontal and vertical\n"
    "angles, the slope distance and the target height; station, coordinate and\n"
    "code lines are counted on standard error and left out. The intermediate\n"
    "file \"scratch\" is written in the current folder.\n"
    "\n"
    "It asks two questions on the console: \"Nome do ficheiro de input:\" for the\n"
    "GSI file and \"Nome do ficheiro de output:\" for the report. Type the answers,\n"
    "or pipe them in, one per line. A blank answer (a lone comma) takes the next\n"
    "name from the command line; when standard input holds no answer at all\n"
    "(empty or closed), every answer is blank, so both names come from there:\n"
    "\n";

constexpr std::string_view POSIX_EXAMPLES =
    "  printf 'station.gsi\\nstation.csv\\n' | gsi2csv\n"
    "  printf ',\\n,\\n' | gsi2csv station.gsi station.csv\n"
    "  gsi2csv station.gsi station.csv </dev/null\n"
    "\n";

constexpr std::string_view WINDOWS_EXAMPLES =
    "  gsi2csv < answers.txt                    (cmd; the names one per line)\n"
    "  type answers.txt | gsi2csv               (cmd)\n"
    "  Get-Content answers.txt | .\\gsi2csv      (PowerShell)\n"
    "  gsi2csv station.gsi station.csv < nul    (cmd)\n"
    "  \",\", \",\" | .\\gsi2csv station.gsi station.csv    (PowerShell)\n"
    "\n";

constexpr std::string_view USAGE_RULES =
    "With two names the second is the report. A report never replaces a GSI\n"
    "file: gsi2csv *.gsi in a folder of two GSI files is refused (error 6413)\n"
    "with nothing written. Any other file of the report's name is replaced.\n"
    "-- before the names ends the options, so that a name may begin with '-'.\n"
    "\n"
    "Reserved names are devices, not files, in any letter case: con and user\n"
    "(the console), err (standard error), nul (discards the report), aux, line\n"
    "and com1 to com4 (serial ports), prn and lpt1 to lpt4 (printer ports). On\n"
    "Windows con, nul, aux, prn and com1 to com4 are devices with an extension\n"
    "too, as nul.csv; elsewhere a name with an extension is a file.\n"
    "\n"
    "Exit status: 0 when the whole GSI file was converted and every byte reached\n"
    "its file; 1 after a failure, reported on standard error with its number;\n"
    "2 for a command line that cannot be run (more than two names, or an empty\n"
    "one).\n"
    "\n";

constexpr std::string_view POSIX_MANUAL =
    "The manual: man gsi2csv, and the README (README.txt beside gsi2csv.exe).\n";

constexpr std::string_view WINDOWS_MANUAL =
    "The manual: MANUAL.txt and README.txt, beside gsi2csv.exe.\n";

constexpr std::string_view VERSION_TEXT = "gsi2csv " GSI2CSV_VERSION "\n";

constexpr std::string_view USAGE_LINE =
    "Usage: gsi2csv [--] [GSI-FILE [REPORT-FILE]]; gsi2csv --help tells more\n";

constexpr std::string_view TOO_MANY_NAMES_LINE =
    "gsi2csv: at most two names can be given, the GSI file and the report file\n";

constexpr std::string_view OPTIONS_END = "--";

template <std::size_t Count>
bool isOneOf(const std::string &argument, const std::array<std::string_view, Count> &options) {
  for (const std::string_view option : options) {
    if (argument == option)
      return true;
  }
  return false;
}

// Status 0 only when the answer was written whole, as for a conversion; a
// text that could not be shown says so in one line where errors go.
int answerOnStandardOutput(textio::Platform &platform, std::string_view text,
                           std::string_view what) {
  if (textio::writeTextLines(platform, textio::StandardStream::Output, text))
    return textio::EXIT_NORMAL;
  const std::string line = "gsi2csv: " + std::string(what) + " could not be written\n";
  textio::writeTextLines(platform, textio::StandardStream::Error, line);
  return textio::EXIT_AFTER_ERROR_STOP;
}

// The first name, counted from 1, that is empty or blanks only: no file has
// such a name, and it is most often a script's unset variable.
std::size_t firstEmptyName(textio::Platform &platform) {
  for (std::size_t index = 1; index < platform.argumentCount(); ++index) {
    if (textio::withoutOuterBlanks(platform.argument(index)).empty())
      return index;
  }
  return 0;
}

} // namespace

CommandLineRequest readCommandLine(textio::Platform &platform) {
  // "--" ends the options: it is no name, and what follows it is a name
  // whatever it looks like. The console then takes the names from the
  // arguments that are left.
  const bool optionsEnded = platform.argumentCount() > 1 && platform.argument(1) == OPTIONS_END;
  if (optionsEnded)
    platform.dropArgument(1);
  // Argument 0 is the program itself, when the system gave it at all.
  const std::size_t count = platform.argumentCount();
  const std::size_t names = count == 0 ? 0 : count - 1;
  if (names > MOST_NAMES)
    return CommandLineRequest::TooManyNames;
  if (firstEmptyName(platform) != 0)
    return CommandLineRequest::EmptyName;
  if (names != 1 || optionsEnded)
    return CommandLineRequest::Convert;
  const std::string only = platform.argument(1);
  if (isOneOf(only, HELP_OPTIONS))
    return CommandLineRequest::Help;
  if (isOneOf(only, VERSION_OPTIONS))
    return CommandLineRequest::Version;
  return CommandLineRequest::Convert;
}

int answerCommandLine(textio::Platform &platform, CommandLineRequest request) {
  switch (request) {
  case CommandLineRequest::Help:
    return answerOnStandardOutput(platform, usageText(), "the usage text");
  case CommandLineRequest::Version:
    return answerOnStandardOutput(platform, VERSION_TEXT, "the version");
  case CommandLineRequest::TooManyNames:
    // The status says it whether or not standard error shows the words.
    textio::writeTextLines(platform, textio::StandardStream::Error, tooManyNamesText());
    return EXIT_WRONG_COMMAND_LINE;
  case CommandLineRequest::EmptyName:
    textio::writeTextLines(platform, textio::StandardStream::Error,
                           emptyNameText(firstEmptyName(platform)));
    return EXIT_WRONG_COMMAND_LINE;
  case CommandLineRequest::Convert:
    break;
  }
  return textio::EXIT_NORMAL;
}

std::string_view usageText(textio::NameRules rules) {
  const auto text = [](std::string_view examples, std::string_view manual) {
    return std::string(USAGE_INTRO) + std::string(examples) + std::string(USAGE_RULES) +
           std::string(manual);
  };
  static const std::string posix = text(POSIX_EXAMPLES, POSIX_MANUAL);
  static const std::string windows = text(WINDOWS_EXAMPLES, WINDOWS_MANUAL);
  return rules == textio::NameRules::Windows ? windows : posix;
}

std::string_view versionText() {
  return VERSION_TEXT;
}

std::string tooManyNamesText() {
  return std::string(TOO_MANY_NAMES_LINE) + std::string(USAGE_LINE);
}

std::string emptyNameText(std::size_t index) {
  return "gsi2csv: argument " + std::to_string(index) +
         " is empty - a file name was expected there (an unset variable?)\n" +
         std::string(USAGE_LINE);
}

} // namespace convert
