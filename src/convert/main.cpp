// The entry point: one platform; the command line, answered at once when it
// asks for no conversion; else one runtime, one program, one run; or a
// batch of runs, each with a runtime and a program of its own.
#include "convert/batch.h"
#include "convert/command_line.h"
#include "convert/error_messages.h"
#include "convert/program.h"
#include "textio/platform/process.h"

int main(int argumentCount, char **arguments) {
  std::unique_ptr<textio::Platform> platform =
      textio::makeProcessPlatform(argumentCount, arguments);
  const convert::CommandLine commandLine = convert::readCommandLine(*platform);
  if (commandLine.request != convert::CommandLineRequest::Convert)
    return convert::answerCommandLine(*platform, commandLine);
  if (commandLine.batch) {
    textio::prepareProcess(textio::Runtime::onMathTrap);
    return convert::runBatch(*platform, commandLine, true);
  }
  textio::Runtime runtime(*platform, convert::errorReportMessage, convert::mathFaultMessage);
  runtime.becomeProcessRuntime();
  textio::prepareProcess(textio::Runtime::onMathTrap);
  convert::Program program(runtime, commandLine.tables);
  return runtime.run([&program] { program.run(); });
}
