// The whole program run once in memory over a fake platform, as the
// process runs it: the command line, then a fresh runtime, the program, the
// end of run and the exit status. Shared by the reliability tests and the
// whole-run fuzz target, so it needs nothing of GoogleTest.
#pragma once

#include <string>

#include "convert/batch.h"
#include "convert/command_line.h"
#include "convert/error_messages.h"
#include "convert/program.h"
#include "support/fake_platform.h"
#include "textio/runtime.h"

namespace testing_support {

struct ProgramRun {
  int exitStatus = 0;
  std::string standardOutput;
  std::string standardError;
};

inline ProgramRun runProgram(FakePlatform &platform) {
  const convert::CommandLine commandLine = convert::readCommandLine(platform);
  if (commandLine.request != convert::CommandLineRequest::Convert) {
    const int status = convert::answerCommandLine(platform, commandLine);
    return {status, platform.standardOutput(), platform.standardError()};
  }
  if (commandLine.batch) {
    const int status = convert::runBatch(platform, commandLine, false);
    return {status, platform.standardOutput(), platform.standardError()};
  }
  textio::Runtime runtime(platform, convert::errorReportMessage);
  convert::Program program(runtime, commandLine.tables);
  const int status = runtime.run([&] { program.run(); });
  return {status, platform.standardOutput(), platform.standardError()};
}

// One GSI-8 block of seven 16-column words, 112 characters, from the data of
// the five words the program uses.
inline std::string gsiBlock(const std::string &point, const std::string &hz, const std::string &v,
                            const std::string &distance, const std::string &height) {
  return "110001+" + point + " 21.324+" + hz + " 22.324+" + v + " 31..00+" + distance +
         " 51..1.+00000000 87..10+0000" + height + " 88..10+00001450 ";
}

// count GSI lines, each ending in CR LF, whose fields all differ from line
// to line, so that a lost, doubled or shifted line shows in the report.
inline std::string gsiLines(int count) {
  std::string lines;
  for (int line = 1; line <= count; ++line) {
    const std::string number = std::to_string(10000000 + line).substr(1);
    const std::string height = std::to_string(1000 + line).substr(0, 4);
    lines += gsiBlock("0" + number, "1" + number, "0" + number, "2" + number, height) + "\r\n";
  }
  return lines;
}

} // namespace testing_support
