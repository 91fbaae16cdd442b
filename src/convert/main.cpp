// The entry point: one platform, one runtime, one program, one run.
#include "convert/error_messages.h"
#include "convert/program.h"
#include "textio/platform/process.h"

int main(int argumentCount, char **arguments) {
  std::unique_ptr<textio::Platform> platform =
      textio::makeProcessPlatform(argumentCount, arguments);
  textio::Runtime runtime(*platform, convert::errorReportMessage);
  runtime.becomeProcessRuntime();
  textio::prepareProcess(textio::Runtime::onMathTrap);
  convert::Program program(runtime);
  return runtime.run([&program] { program.run(); });
}
