// The rows of the survey tables as comma-separated values in the common
// form: fields between commas, a field that holds a comma, a double quote,
// CR or LF between double quotes with each double quote in it doubled, and
// every row ended by CR LF. Any other byte stands as it is, so that an id
// is shown by its bytes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace convert {

inline constexpr std::string_view CSV_ROW_END = "\r\n";

// Whether field must stand between double quotes.
bool csvFieldNeedsQuotes(std::string_view field);

// Appends field to row as a CSV field, quoted where it must be.
void appendCsvField(std::string &row, std::string_view field);

// The fields as one row, commas between them and CR LF after the last.
std::string csvRow(std::initializer_list<std::string_view> fields);

} // namespace convert
