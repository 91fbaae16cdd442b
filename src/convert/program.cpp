// The order of the run: the names checked, the dialogue, the two passes,
// the plan; in a batch the names given and no dialogue.
#include "convert/program.h"

namespace convert {

void Program::run() {
  checkNamesBeforeTheBanner();
  runDialogue();
  runExtractionPass();
  runConversionPass();
  writePlan();
}

void Program::runInBatch(std::string_view gsiFile, std::string_view report) {
  inBatch_ = true;
  nameBatchFiles(gsiFile, report);
  runExtractionPass();
  runConversionPass();
  writePlan();
}

} // namespace convert
