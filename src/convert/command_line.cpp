// The command line's requests and their answers. Nothing here opens a file
// or touches the console channel: a request is answered before the run has
// a runtime, and the run that follows finds the arguments untouched.
#include "convert/command_line.h"

#include <array>

#include "textio/runtime.h"

namespace convert {
namespace {

constexpr std::array HELP_OPTIONS = std::to_array<std::string_view>({"--help", "-h"});
constexpr std::array VERSION_OPTIONS = std::to_array<std::string_view>({"--version", "-V"});

// Every text ends its lines with CR LF, as every other line the program
// writes to the standard streams does.
constexpr std::string_view USAGE_TEXT =
    "Usage: gsi2csv [GSI-FILE [REPORT-FILE]]\r\n"
    "       gsi2csv --help | -h | --version | -V\r\n"
    "\r\n"
    "Converts a GSI-8 measurement file into a comma-separated report: one line\r\n"
    "per observation with the point id, the horizontal and vertical angles, the\r\n"
    "slope distance and the target height. The intermediate file \"scratch\" is\r\n"
    "written in the current folder.\r\n"
    "\r\n"
    "It asks two questions on the console: \"Nome do ficheiro de input:\" for the\r\n"
    "GSI file and \"Nome do ficheiro de output:\" for the report. Type the answers,\r\n"
    "or pipe them in, one per line. A blank answer (a lone comma) takes the next\r\n"
    "name from the command line; when standard input holds no answer at all\r\n"
    "(empty or closed), every answer is blank, so both names come from there:\r\n"
    "\r\n"
    "  printf 'station.gsi\\nstation.csv\\n' | gsi2csv\r\n"
    "  printf ',\\n,\\n' | gsi2csv station.gsi station.csv\r\n"
    "  gsi2csv station.gsi station.csv </dev/null\r\n"
    "\r\n"
    "With two names the second is the report, and it is replaced: gsi2csv *.gsi\r\n"
    "in a folder of two GSI files overwrites the second.\r\n"
    "\r\n"
    "Reserved names are devices, not files, in any letter case: con and user\r\n"
    "(the console), err (standard error), nul (discards the report), aux, line\r\n"
    "and com1 to com4 (serial ports), prn and lpt1 to lpt4 (printer ports); con,\r\n"
    "nul, aux, prn and com1 to com4 also with an extension, as nul.csv.\r\n"
    "\r\n"
    "Exit status: 0 when the whole GSI file was converted and every byte reached\r\n"
    "its file; 1 after a failure, reported on standard error with its number;\r\n"
    "2 for a command line that cannot be run (more than two names).\r\n"
    "\r\n"
    "The manual: man gsi2csv, and the README (README.txt beside gsi2csv.exe).\r\n";

constexpr std::string_view VERSION_TEXT = "gsi2csv " GSI2CSV_VERSION "\r\n";

constexpr std::string_view TOO_MANY_NAMES_TEXT =
    "gsi2csv: at most two names can be given, the GSI file and the report file\r\n"
    "Usage: gsi2csv [GSI-FILE [REPORT-FILE]]; gsi2csv --help tells more\r\n";

template <std::size_t Count>
bool isOneOf(const std::string &argument, const std::array<std::string_view, Count> &options) {
  for (const std::string_view option : options) {
    if (argument == option)
      return true;
  }
  return false;
}

// Whether every byte of text reached the stream.
bool writeWhole(textio::Platform &platform, textio::StandardStream stream, std::string_view text) {
  const textio::Outcome<std::size_t> written =
      platform.write(platform.standardStream(stream), text.data(), text.size());
  return written.succeeded() && written.value == text.size();
}

// Status 0 only when the answer was written whole, as for a conversion.
int answerOnStandardOutput(textio::Platform &platform, std::string_view text) {
  return writeWhole(platform, textio::StandardStream::Output, text) ? textio::EXIT_NORMAL
                                                                    : textio::EXIT_AFTER_ERROR_STOP;
}

} // namespace

CommandLineRequest readCommandLine(textio::Platform &platform) {
  // Argument 0 is the program itself, when the system gave it at all.
  const std::size_t count = platform.argumentCount();
  const std::size_t names = count == 0 ? 0 : count - 1;
  if (names > MOST_NAMES)
    return CommandLineRequest::TooManyNames;
  if (names != 1)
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
    return answerOnStandardOutput(platform, USAGE_TEXT);
  case CommandLineRequest::Version:
    return answerOnStandardOutput(platform, VERSION_TEXT);
  case CommandLineRequest::TooManyNames:
    // The status says it whether or not standard error shows the words.
    writeWhole(platform, textio::StandardStream::Error, TOO_MANY_NAMES_TEXT);
    return EXIT_WRONG_COMMAND_LINE;
  case CommandLineRequest::Convert:
    break;
  }
  return textio::EXIT_NORMAL;
}

std::string_view usageText() {
  return USAGE_TEXT;
}

std::string_view versionText() {
  return VERSION_TEXT;
}

std::string_view tooManyNamesText() {
  return TOO_MANY_NAMES_TEXT;
}

} // namespace convert
