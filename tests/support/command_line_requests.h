// The command line's requests and what each writes on standard output: one
// table for the tests over the fake platform and for those of the built
// program.
#pragma once

#include <string>
#include <vector>

#include "convert/command_line.h"

namespace testing_support {

struct CommandLineRequestCase {
  std::string argument;
  std::string standardOutput;
};

inline std::vector<CommandLineRequestCase> commandLineRequestCases() {
  const std::string version = "gsi2csv " GSI2CSV_VERSION "\r\n";
  return {
      {"--help", std::string(convert::usageText())},
      {"-h", std::string(convert::usageText())},
      {"--version", version},
      {"-V", version},
  };
}

} // namespace testing_support
