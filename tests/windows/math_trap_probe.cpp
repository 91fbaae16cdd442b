// A Windows program that starts as gsi2csv does and then does one piece of
// arithmetic named by its argument, so that the Wine tests can see what a
// floating-point trap does to a run: the "M" report and exit status 1.
#include <string>

#include "convert/error_messages.h"
#include "textio/platform/process.h"
#include "textio/runtime.h"

namespace {

volatile double zero = 0.0;
volatile double one = 1.0;
volatile double largest = 1e308;
volatile double result = 0.0;

void calculate(const std::string &kind) {
  if (kind == "invalid")
    result = zero / zero;
  if (kind == "divide")
    result = one / zero;
  if (kind == "overflow")
    result = largest * largest;
  // Inexact and underflowing results stay masked: they must not trap.
  if (kind == "quiet")
    result = one / 3.0 * 1e-310;
}

} // namespace

int main(int argumentCount, char **arguments) {
  std::unique_ptr<textio::Platform> platform =
      textio::makeProcessPlatform(argumentCount, arguments);
  textio::Runtime runtime(*platform, convert::errorReportMessage, convert::mathFaultMessage);
  runtime.becomeProcessRuntime();
  textio::prepareProcess(textio::Runtime::onMathTrap);
  const std::string kind = argumentCount > 1 ? arguments[1] : "";
  return runtime.run([&kind] { calculate(kind); });
}
