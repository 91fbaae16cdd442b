// What tells a survey from a report: whether a file's first bytes begin as
// a GSI file does. The program keeps such a file from ever being replaced by
// a report, so that a slip of the names (gsi2csv *.gsi) cannot lose a survey.
#pragma once

#include <string_view>

namespace convert {

// Whether the first line of bytes that carries anything, after a UTF-8
// byte-order mark and past empty and blank lines, begins as a GSI line: a
// GSI-8 word (two ASCII digits, four information characters, then '+' or
// '-'), or '*' and such a word, as a GSI-16 line begins. Bytes that are
// blank to their end carry nothing.
bool beginsAsGsiFile(std::string_view firstBytes);

} // namespace convert
