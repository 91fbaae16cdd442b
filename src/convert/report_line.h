// The report line, made from a record of "scratch" (convert/scratch_record.h)
// where it is written: the record checked field by field as each field of
// the layout is right-justified into the line. Nothing is read as a number
// here: a record's values are already their fields' texts.
#pragma once

#include <string_view>

#include "convert/report_layout.h"

namespace convert {

// The report line of a record, layout.lineLength() bytes written at line:
// the id right-justified in its field, each value right-justified in its
// field after its comma, blanks for an empty one. False when the bytes are
// not such a record, with the bytes at line then undefined: an id of more
// than its width or without its closing apostrophe, a comma missing or one
// too many, or a value of more than its width or of bytes that no value's
// text holds.
bool writeReportLineOfRecord(const ReportLayout &layout, std::string_view record, char *line);

} // namespace convert
