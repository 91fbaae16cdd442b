// The batch's runs, the names of their outputs and the line for each.
#include "convert/batch.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "convert/error_messages.h"
#include "convert/program.h"
#include "textio/runtime.h"

namespace convert {
namespace {

constexpr std::string_view LINE_END = "\r\n";

std::string countOf(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Where the last part of a name begins: after its last folder separator,
// or a Windows drive's colon.
std::size_t lastPartStart(std::string_view name, textio::NameRules rules) {
  const std::size_t separator =
      name.find_last_of(rules == textio::NameRules::Windows ? "/\\:" : "/");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// A name as a batch compares it with the names it has used: in one letter
// case where the system's names are.
std::string comparedName(std::string_view name, textio::NameRules rules) {
  std::string compared(name);
  if (rules == textio::NameRules::Windows)
    std::transform(compared.begin(), compared.end(), compared.begin(), [](unsigned char byte) {
      return static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    });
  return compared;
}

std::vector<std::string> outputsOf(const BatchFileNames &names) {
  std::vector<std::string> outputs = {names.report};
  for (const std::string *table :
       {&names.tables.observations, &names.tables.points, &names.tables.plan})
    if (!table->empty())
      outputs.push_back(*table);
  return outputs;
}

// The outputs of the batch's earlier files, by name and, where they were
// made, by the files they are, so that two spellings of one name are one.
class UsedNames {
public:
  UsedNames(textio::Platform &platform, textio::NameRules rules)
      : platform_(platform), rules_(rules) {}

  // The first output that an earlier file of the batch has used, and
  // that file's name.
  std::optional<std::pair<std::string, std::string>>
  firstUsed(const std::vector<std::string> &outputs) {
    for (const std::string &output : outputs) {
      const std::string compared = comparedName(output, rules_);
      for (const Used &used : used_) {
        if (used.name == compared)
          return std::pair(output, used.gsiFile);
      }
      const std::optional<textio::FileIdentity> identity = identityOf(output);
      for (const Used &used : used_) {
        if (identity && used.identity && *used.identity == *identity)
          return std::pair(output, used.gsiFile);
      }
    }
    return std::nullopt;
  }
  void add(const std::vector<std::string> &outputs, const std::string &gsiFile) {
    for (const std::string &output : outputs)
      used_.push_back({comparedName(output, rules_), identityOf(output), gsiFile});
  }

private:
  struct Used {
    std::string name;
    std::optional<textio::FileIdentity> identity;
    std::string gsiFile;
  };
  std::optional<textio::FileIdentity> identityOf(const std::string &name) {
    return platform_.probeIdentity(platform_.nameText(textio::prepareFileName(name)));
  }

  textio::Platform &platform_;
  textio::NameRules rules_;
  std::vector<Used> used_;
};

// Whether a name of the batch is the file that standard error goes to:
// then no line of the batch may be written there.
bool anyIsStandardError(textio::Platform &platform, const std::vector<std::string> &gsiFiles) {
  textio::Runtime checks(platform, errorReportMessage);
  for (const std::string &gsiFile : gsiFiles) {
    try {
      checks.units().checkNotStandardStreamFile(gsiFile, textio::UnitAction::Read);
    } catch (const textio::ErrorStop &stop) {
      if (stop.cause() == textio::FailureCause::ReadFileIsStandardError)
        return true;
    }
  }
  return false;
}

class BatchLines {
public:
  BatchLines(textio::Platform &platform, bool awayFromStandardError)
      : platform_(platform), away_(awayFromStandardError) {}

  void write(const std::string &line) {
    // A line that cannot be shown changes nothing of the batch.
    const std::string bytes = platform_.standardErrorText(line + std::string(LINE_END));
    textio::FileHandle handle = platform_.standardStream(textio::StandardStream::Error);
    if (away_) {
      // As the error report of a run whose GSI file is standard error's:
      // on a terminal that standard output is, else nowhere.
      handle = platform_.standardStream(textio::StandardStream::Output);
      if (handle == platform_.standardStream(textio::StandardStream::Error) ||
          !platform_.isCharacterDevice(handle))
        return;
    }
    platform_.write(handle, bytes.data(), bytes.size());
  }

private:
  textio::Platform &platform_;
  bool away_;
};

// The line for one file: what it converted, or why it failed, and what its
// notices said.
std::string lineOfRun(const std::string &gsiFile, int status, const Program &program,
                      const textio::Runtime &runtime) {
  std::string line = gsiFile + ": ";
  if (status == textio::EXIT_NORMAL) {
    line += countOf(program.reportLines(), "report line", "report lines") + ", " +
            countOf(program.linesLeftOut(), "line left out", "lines left out");
  } else {
    bool first = true;
    for (const std::string &error : runtime.keptErrors()) {
      line += (first ? "" : "; ") + error;
      first = false;
    }
  }
  for (const std::string &notice : runtime.keptNotices())
    line += "; " + notice;
  return line;
}

[[noreturn]] void stopAtNameUsed(const std::string &output, const std::string &earlier) {
  textio::ErrorStop stop(textio::ErrorNumber::FileAlreadyConnected, textio::Statement::Open, output,
                         textio::FailureCause::Other);
  stop.setDetail("this name is also an output of " + earlier +
                 ", earlier in the batch - convert one of the two on its own");
  throw stop;
}

} // namespace

BatchFileNames batchFileNames(std::string_view gsiFile, BatchOutputs outputs,
                              textio::NameRules rules) {
  const std::string name = textio::prepareFileName(gsiFile);
  const std::size_t partStart = lastPartStart(name, rules);
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot != std::string::npos && dot > partStart ? name.substr(0, dot) : name;
  BatchFileNames names;
  names.report = stem + ".csv";
  if (outputs.observations)
    names.tables.observations = stem + ".observations.csv";
  if (outputs.points)
    names.tables.points = stem + ".points.csv";
  if (outputs.plan)
    names.tables.plan = stem + ".svg";
  return names;
}

int runBatch(textio::Platform &platform, const CommandLine &commandLine, bool processRuntime) {
  std::vector<std::string> gsiFiles;
  for (std::size_t index = 1; index < platform.argumentCount(); ++index)
    gsiFiles.push_back(platform.argument(index));
  BatchLines lines(platform, anyIsStandardError(platform, gsiFiles));
  UsedNames used(platform, textio::NATIVE_NAME_RULES);
  int status = textio::EXIT_NORMAL;
  for (const std::string &gsiFile : gsiFiles) {
    const BatchFileNames names = batchFileNames(gsiFile, commandLine.batchOutputs);
    const std::vector<std::string> outputs = outputsOf(names);
    const auto nameUsed = used.firstUsed(outputs);
    textio::Runtime runtime(platform, errorReportMessage, mathFaultMessage);
    runtime.keepMessages();
    if (processRuntime)
      runtime.becomeProcessRuntime();
    Program program(runtime, names.tables);
    const int fileStatus = runtime.run([&] {
      if (nameUsed)
        stopAtNameUsed(nameUsed->first, nameUsed->second);
      program.runInBatch(gsiFile, names.report);
    });
    // A file refused for a name used before has changed none of its
    // outputs: they stay the earlier file's.
    if (!nameUsed)
      used.add(outputs, gsiFile);
    lines.write(lineOfRun(gsiFile, fileStatus, program, runtime));
    if (fileStatus != textio::EXIT_NORMAL)
      status = textio::EXIT_AFTER_ERROR_STOP;
  }
  return status;
}

} // namespace convert
