// The command line's requests and what each writes on standard output: one
// table for the tests over the fake platform and for those of the built
// program.
#pragma once

#include <string>
#include <vector>

#include "convert/command_line.h"
#include "textio/platform/process.h"

namespace testing_support {

struct CommandLineRequestCase {
  std::string argument;
  std::string standardOutput;
};

// text with each LF as this system ends lines of text.
inline std::string withSystemLineEnds(std::string_view text) {
  std::string lines;
  for (const char byte : text) {
    if (byte == '\n')
      lines += textio::textLineEnd();
    else
      lines += byte;
  }
  return lines;
}

inline std::vector<CommandLineRequestCase> commandLineRequestCases() {
  const std::string version = withSystemLineEnds("gsi2csv " GSI2CSV_VERSION "\n");
  const std::string usage = withSystemLineEnds(convert::usageText());
  return {
      {"--help", usage},
      {"-h", usage},
      {"--version", version},
      {"-V", version},
  };
}

} // namespace testing_support
