// The command line's requests and their answers. Nothing here opens a file
// or reads the console: a request is answered before the run has a runtime,
// and the run that follows finds the arguments as they were, less a "--"
// that ended the options.
#include "convert/command_line.h"

#include <array>
#include <optional>
#include <utility>

#include "textio/console_channel.h"
#include "textio/runtime.h"
#include "textio/unit_names.h"

namespace convert {
namespace {

constexpr std::string_view HELP_OPTION = "--help";
constexpr std::string_view VERSION_OPTION = "--version";
constexpr std::string_view OBSERVATIONS_OPTION = "--observations";
constexpr std::string_view POINTS_OPTION = "--points";
constexpr std::string_view PLAN_OPTION = "--plan";
constexpr std::string_view BATCH_OPTION = "--batch";
// Requests only as the one argument, as they always were.
constexpr std::string_view SHORT_HELP_OPTION = "-h";
constexpr std::string_view SHORT_VERSION_OPTION = "-V";

// The texts end their lines in LF; the console layer writes each line end
// as the system ends lines of text. The usage text of each platform has the
// same words, with the examples in the forms of its shells and the manual
// where it is found there.
constexpr std::string_view USAGE_INTRO =
    "Usage: gsi2csv [--] [GSI-FILE [REPORT-FILE]]\n"
    "       gsi2csv --help | -h | --version | -V\n"
    "       gsi2csv [--observations FILE] [--points FILE] [--] GSI-FILE ...\n"
    "       gsi2csv --batch [--observations] [--points] [--plan] [--] GSI-FILE...\n"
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
    "Options, before the names (--observations=FILE and --points=FILE too):\n"
    "  --observations FILE  also write a table of every observation: its set-up,\n"
    "                       every value as the GSI file holds it, its units and\n"
    "                       its codes\n"
    "  --points FILE        also write a table of every point with coordinates:\n"
    "                       stations, coordinate points and measured points\n"
    "  --plan FILE.svg      also draw those points as a plan, an SVG picture\n"
    "The tables are CSV with a header row and CR LF line ends, replaced as the\n"
    "report is, and so is the plan. Any other argument that begins with -- before\n"
    "the names is refused: a file of such a name is given as ./--name, or after --.\n"
    "\n"
    "--batch converts each GSI file named by a run of its own, asking nothing and\n"
    "writing nothing on standard output: NAME.gsi gives the report NAME.csv in its\n"
    "folder, and --observations, --points and --plan (no file name) give\n"
    "NAME.observations.csv, NAME.points.csv and NAME.svg beside it. An existing\n"
    "file of such a name is replaced only when it is empty or one of this\n"
    "program's; else, and for a name used twice in the batch, that GSI file\n"
    "fails with error 6413. One line on standard error per GSI file as it ends:\n"
    "its report lines and the lines left out, or its error. Status 1 when any\n"
    "file failed; the batch goes on to the next.\n"
    "\n"
    "Reserved names are devices, not files, in any letter case: con and user\n"
    "(the console), err (standard error), nul (discards the report), aux, line\n"
    "and com1 to com4 (serial ports), prn and lpt1 to lpt4 (printer ports). On\n"
    "Windows con, nul, aux, prn and com1 to com4 are devices with an extension\n"
    "too, as nul.csv; elsewhere a name with an extension is a file.\n"
    "\n"
    "Exit status: 0 when the whole GSI file was converted and every byte reached\n"
    "its file; 1 after a failure, reported on standard error with its number;\n"
    "2 for a command line that cannot be run (more than two names, an empty\n"
    "one, an unknown option, an option without its file, or --batch without\n"
    "a name).\n"
    "\n";

constexpr std::string_view POSIX_MANUAL =
    "The manual: man gsi2csv, and the README (README.txt beside gsi2csv.exe).\n";

constexpr std::string_view WINDOWS_MANUAL =
    "The manual: MANUAL.txt and README.txt, beside gsi2csv.exe.\n";

constexpr std::string_view VERSION_TEXT = "gsi2csv " GSI2CSV_VERSION "\n";

constexpr std::string_view USAGE_LINE =
    "Usage: gsi2csv [OPTION]... [--] [GSI-FILE [REPORT-FILE]]; gsi2csv --help tells more\n";

constexpr std::string_view TOO_MANY_NAMES_LINE =
    "gsi2csv: at most two names can be given, the GSI file and the report file\n";

constexpr std::string_view OPTIONS_END = "--";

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

// The first name, counted from 1 among all the arguments, that is empty or
// blanks only: no file has such a name, and it is most often a script's
// unset variable.
std::size_t firstEmptyName(textio::Platform &platform, std::size_t firstName) {
  for (std::size_t index = firstName; index < platform.argumentCount(); ++index) {
    if (textio::withoutOuterBlanks(platform.argument(index)).empty())
      return index;
  }
  return 0;
}

// Reads the options from argument 1 on, up to the first name, into the
// command line: its tables, or the request or usage error of the first
// option that decides the run.
class OptionReader {
public:
  OptionReader(textio::Platform &platform, CommandLine &commandLine)
      : platform_(platform), commandLine_(commandLine) {}

  // The index of the first name, or the argument count when there is none;
  // the options stand before it.
  std::size_t readOptions() {
    commandLine_.batch = batchAmongLeadingOptions();
    std::size_t index = 1;
    while (index < platform_.argumentCount()) {
      const std::string argument = platform_.argument(index);
      if (argument == OPTIONS_END) {
        ended_ = true;
        return index + 1;
      }
      if (!argument.starts_with(OPTIONS_END))
        return index;
      index = readOption(argument, index);
      if (commandLine_.request != CommandLineRequest::Convert)
        return index;
    }
    return index;
  }
  // Whether "--" ended the options.
  bool ended() const { return ended_; }

private:
  // Whether "--batch" stands among the options before anything that is
  // not one: a batch's output options take no file, so this is known
  // before any of them is read.
  bool batchAmongLeadingOptions() const {
    for (std::size_t index = 1; index < platform_.argumentCount(); ++index) {
      const std::string argument = platform_.argument(index);
      if (argument == OPTIONS_END || !argument.starts_with(OPTIONS_END))
        return false;
      if (argument == BATCH_OPTION)
        return true;
    }
    return false;
  }

  // The option at index, which begins with "--"; the index after it and
  // its file.
  std::size_t readOption(const std::string &argument, std::size_t index) {
    const std::size_t equals = argument.find('=');
    const std::string_view name = std::string_view(argument).substr(0, equals);
    if (equals == std::string::npos && (name == HELP_OPTION || name == VERSION_OPTION)) {
      commandLine_.request =
          name == HELP_OPTION ? CommandLineRequest::Help : CommandLineRequest::Version;
      return index + 1;
    }
    if (equals == std::string::npos && name == BATCH_OPTION)
      return readBatchOption(index);
    std::string *file = name == OBSERVATIONS_OPTION ? &commandLine_.tables.observations
                        : name == POINTS_OPTION     ? &commandLine_.tables.points
                        : name == PLAN_OPTION       ? &commandLine_.tables.plan
                                                    : nullptr;
    if (file == nullptr) {
      return refuse(index + 1, "unknown option " + argument + "; a file of that name is ./" +
                                   argument + ", or a name after --");
    }
    if (commandLine_.batch)
      return readBatchOutputOption(name, equals != std::string::npos, index);
    std::size_t next = index + 1;
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (next < platform_.argumentCount()) {
      value = platform_.argument(next);
      // An option in the file's place is the file forgotten, not its name.
      if (value.starts_with(OPTIONS_END))
        value.clear();
      else
        ++next;
    }
    if (!file->empty())
      return refuse(next, std::string(name) + " is given twice");
    if (textio::withoutOuterBlanks(value).empty()) {
      return refuse(next, std::string(name) + " needs a file name: " + std::string(name) +
                              " FILE or " + std::string(name) + "=FILE");
    }
    *file = value;
    return next;
  }
  // "--batch": once, and before any option that would take a file.
  std::size_t readBatchOption(std::size_t index) {
    if (!commandLine_.batch) {
      return refuse(index + 1, std::string(BATCH_OPTION) +
                                   " comes before the other options: in a batch they take no "
                                   "file name");
    }
    if (batchSeen_)
      return refuse(index + 1, std::string(BATCH_OPTION) + " is given twice");
    batchSeen_ = true;
    return index + 1;
  }
  // In a batch an output option is a choice alone: each output's name
  // comes from its GSI file's.
  std::size_t readBatchOutputOption(std::string_view name, bool withFile, std::size_t index) {
    if (withFile) {
      return refuse(index + 1, "in a batch " + std::string(name) +
                                   " takes no file name: each GSI file's is written beside it");
    }
    bool &chosen = name == OBSERVATIONS_OPTION ? commandLine_.batchOutputs.observations
                   : name == POINTS_OPTION     ? commandLine_.batchOutputs.points
                                               : commandLine_.batchOutputs.plan;
    if (chosen)
      return refuse(index + 1, std::string(name) + " is given twice");
    chosen = true;
    return index + 1;
  }
  std::size_t refuse(std::size_t next, std::string fault) {
    commandLine_.request = CommandLineRequest::WrongOption;
    commandLine_.fault = std::move(fault);
    return next;
  }

  textio::Platform &platform_;
  CommandLine &commandLine_;
  bool ended_ = false;
  bool batchSeen_ = false;
};

// The fault of two options that name one file, or nothing.
std::optional<std::string> sameFileTwice(const TableNames &tables) {
  const std::pair<std::string_view, const std::string *> files[] = {
      {OBSERVATIONS_OPTION, &tables.observations},
      {POINTS_OPTION, &tables.points},
      {PLAN_OPTION, &tables.plan}};
  for (std::size_t first = 0; first < std::size(files); ++first) {
    for (std::size_t second = first + 1; second < std::size(files); ++second) {
      const std::string &name = *files[first].second;
      if (!name.empty() && name == *files[second].second)
        return std::string(files[first].first) + " and " + std::string(files[second].first) +
               " name the same file, " + name;
    }
  }
  return std::nullopt;
}

} // namespace

CommandLine readCommandLine(textio::Platform &platform) {
  CommandLine commandLine;
  OptionReader options(platform, commandLine);
  const std::size_t firstName = options.readOptions();
  if (commandLine.request != CommandLineRequest::Convert)
    return commandLine;
  if (const std::optional<std::string> fault = sameFileTwice(commandLine.tables)) {
    commandLine.request = CommandLineRequest::WrongOption;
    commandLine.fault = *fault;
    return commandLine;
  }
  // Argument 0 is the program itself, when the system gave it at all.
  const std::size_t count = platform.argumentCount();
  const std::size_t names = count > firstName ? count - firstName : 0;
  if (commandLine.batch && names == 0) {
    commandLine.request = CommandLineRequest::WrongOption;
    commandLine.fault = std::string(BATCH_OPTION) +
                        " needs the GSI files to convert: " + std::string(BATCH_OPTION) +
                        " FILE...";
    return commandLine;
  }
  if (!commandLine.batch && names > MOST_NAMES) {
    commandLine.request = CommandLineRequest::TooManyNames;
    return commandLine;
  }
  const std::size_t empty = firstEmptyName(platform, firstName);
  if (empty != 0) {
    commandLine.request = CommandLineRequest::EmptyName;
    commandLine.fault = emptyNameText(empty);
    return commandLine;
  }
  if (names == 1 && firstName == 1 && !options.ended() && !commandLine.batch) {
    const std::string only = platform.argument(1);
    if (only == SHORT_HELP_OPTION)
      commandLine.request = CommandLineRequest::Help;
    else if (only == SHORT_VERSION_OPTION)
      commandLine.request = CommandLineRequest::Version;
  }
  // The names are all that the run reads of the arguments from now on.
  for (std::size_t option = 1; option < firstName; ++option)
    platform.dropArgument(1);
  return commandLine;
}

int answerCommandLine(textio::Platform &platform, const CommandLine &commandLine) {
  switch (commandLine.request) {
  case CommandLineRequest::Help:
    return answerOnStandardOutput(platform, usageText(), "the usage text");
  case CommandLineRequest::Version:
    return answerOnStandardOutput(platform, VERSION_TEXT, "the version");
  case CommandLineRequest::TooManyNames:
    // The status says it whether or not standard error shows the words.
    textio::writeTextLines(platform, textio::StandardStream::Error, tooManyNamesText());
    return EXIT_WRONG_COMMAND_LINE;
  case CommandLineRequest::EmptyName:
    textio::writeTextLines(platform, textio::StandardStream::Error, commandLine.fault);
    return EXIT_WRONG_COMMAND_LINE;
  case CommandLineRequest::WrongOption:
    textio::writeTextLines(platform, textio::StandardStream::Error,
                           wrongOptionText(commandLine.fault));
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

std::string wrongOptionText(std::string_view fault) {
  return "gsi2csv: " + std::string(fault) + "\n" + std::string(USAGE_LINE);
}

std::string emptyNameText(std::size_t index) {
  return "gsi2csv: argument " + std::to_string(index) +
         " is empty - a file name was expected there (an unset variable?)\n" +
         std::string(USAGE_LINE);
}

} // namespace convert
