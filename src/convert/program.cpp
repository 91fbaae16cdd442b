/*
 * Runs dialogue, extraction and conversion in order, each needing the one before.
 */
#include "convert/program.h"

namespace convert {

void Program::run() {
  runDialogue();
  runExtractionPass();
  runConversionPass();
}

} // namespace convert
