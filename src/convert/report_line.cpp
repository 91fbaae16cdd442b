// The report line of numbers and the text field; the layout of the line is
// in the header, for the line of quotient digits made inline.
#include "convert/report_line.h"

#include <algorithm>

namespace convert {

void writeTextField(std::string_view value, std::span<char> field) {
  // Returning here also keeps the unsigned subtraction below from wrapping.
  if (value.size() >= field.size()) {
    std::copy_n(value.begin(), field.size(), field.begin());
    return;
  }
  // The copy starts where the blanks stop, so the value ends at the field's last column: 5 bytes
  // in 12 columns get 7 blanks.
  const auto start = std::fill_n(field.begin(), field.size() - value.size(), ' ');
  std::copy(value.begin(), value.end(), start);
}

std::string formatTextField(std::string_view value, std::size_t width) {
  std::string field(width, ' ');
  writeTextField(value, field);
  return field;
}

ReportLine formatReportLine(std::string_view pointId, double hz, double v, double slopeDistance,
                            double targetHeight) {
  const std::array<double, 4> numbers = {hz, v, slopeDistance, targetHeight};
  // Starts uninitialized: the id, four commas and four number fields cover it, 12 + 4 + 24 + 18 =
  // 58 bytes.
  ReportLine line;
  // The layout calls this writer twice, for numbers 0 and 1 with 5 decimals in 12 columns, then
  // for 2 and 3 with 3 decimals in 9, so the array's order must stay as it is.
  report_layout::layOutReportLine(
      pointId, numbers,
      []<int Decimals, std::size_t Width>(double first, double second, char *firstField,
                                          char *secondField) {
        textio::writeFixedFieldOfWidth<Decimals, Width>(first, firstField);
        textio::writeFixedFieldOfWidth<Decimals, Width>(second, secondField);
      },
      line.data());
  return line;
}

ReportLine formatReportLineOfQuotientDigits(std::string_view pointId,
                                            const std::array<std::uint64_t, 4> &digits) {
  ReportLine line;
  writeReportLineOfQuotientDigits(pointId, digits, line.data());
  return line;
}

} // namespace convert
