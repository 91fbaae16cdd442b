// What tells this program's own outputs from any other file: a report of
// its fixed-width lines, one of its survey tables, or one of its plans. A
// batch names its outputs after its GSI files, so it replaces only a file
// that is one of these (or empty): a file that merely bears such a name,
// say notes.csv beside notes.gsi, is kept.
#pragma once

#include <string_view>

#include "textio/unit_table.h"

namespace convert {

// Whether the bytes, a file's first ones, begin as one of this program's
// outputs: whole report lines (every line among them that ends within the
// bytes), the header row of a table, or the opening lines of a plan. The
// bytes may end anywhere.
bool beginsAsOwnOutput(std::string_view bytes);

// The keep rule of a batch: a file is kept unless its first bytes begin as
// one of this program's outputs.
bool keptFromBatch(const textio::ReadNextBytes &readNext);

} // namespace convert
