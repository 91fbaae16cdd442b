// The order of the run: the names checked, the dialogue, the two passes.
#include "convert/program.h"

namespace convert {

void Program::run() {
  checkNamesBeforeTheBanner();
  runDialogue();
  runExtractionPass();
  runConversionPass();
}

} // namespace convert
