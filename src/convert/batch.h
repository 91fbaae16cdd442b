// A batch: each GSI file named converted by a run of its own, one after the
// other, on the one platform; its outputs named after it, beside it; one
// line on standard error for each as it ends.
#pragma once

#include <string>
#include <string_view>

#include "convert/command_line.h"
#include "textio/platform/platform.h"
#include "textio/unit_names.h"

namespace convert {

// The names of a GSI file's outputs in a batch, in its folder: the name with
// its extension (the last '.' of its last part, if not that part's first
// byte) replaced, or with one added where it has none: NAME.csv, and where
// asked for NAME.observations.csv, NAME.points.csv and NAME.svg; empty for
// one not asked for.
struct BatchFileNames {
  std::string report;
  TableNames tables;
};
BatchFileNames batchFileNames(std::string_view gsiFile, BatchOutputs outputs,
                              textio::NameRules rules = textio::NATIVE_NAME_RULES);

// Runs the batch of the command line, whose arguments from 1 on are the GSI
// files. Each run has a runtime and a program of its own; processRuntime
// makes each the one a floating-point trap ends. The exit status: 0 when
// every file was converted, 1 when any failed.
int runBatch(textio::Platform &platform, const CommandLine &commandLine, bool processRuntime);

} // namespace convert
