// Where an open with a blank file name gets its name from. The console is
// the program's supplier; tests put a plain list in its place.
#pragma once

#include <string>

namespace textio {

class FileNameSupplier {
public:
  virtual ~FileNameSupplier() = default;
  // A non-empty name, trimmed of blanks, for the open of unit.
  virtual std::string askFileName(int unit) = 0;
};

} // namespace textio
