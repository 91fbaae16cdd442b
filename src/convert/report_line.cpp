// The report line's fields. The point id is a text field; the four numbers
// are the numeric layer's fixed-point fields, of widths and places known
// here, so that their first tier is made inline.
#include "convert/report_line.h"

#include <algorithm>
#include <cstring>

#include "convert/scratch_record.h"
#include "textio/numeric/fixed_field.h"

namespace convert {
namespace {

constexpr std::size_t POINT_ID_WIDTH = 12;
constexpr std::size_t ANGLE_WIDTH = 12;
constexpr int ANGLE_DECIMALS = REPORT_ANGLE_DECIMALS;
constexpr std::size_t LENGTH_WIDTH = 9;
constexpr int LENGTH_DECIMALS = REPORT_LENGTH_DECIMALS;
static_assert(POINT_ID_WIDTH + 2 * ANGLE_WIDTH + 2 * LENGTH_WIDTH + 4 == REPORT_LINE_LENGTH);

// writeTextField for the point id. One of a scratch record's length is
// right-aligned behind blanks, which copies of lengths known here make in a
// few moves; any other length goes through writeTextField.
constexpr std::size_t POINT_ID_LENGTH = ScratchRecord::TEXT_LENGTH;
static_assert(POINT_ID_LENGTH < POINT_ID_WIDTH);

void writeReportPointId(std::string_view pointId, char *field) {
  if (pointId.size() != POINT_ID_LENGTH) {
    writeTextField(pointId, {field, POINT_ID_WIDTH});
    return;
  }
  std::memset(field, ' ', POINT_ID_WIDTH - POINT_ID_LENGTH);
  std::memcpy(field + POINT_ID_WIDTH - POINT_ID_LENGTH, pointId.data(), POINT_ID_LENGTH);
}

// The line: the point id, then each number after a comma, written by
// writeNumber.template operator()<Decimals, Width>(number, field).
template <typename Numbers, typename WriteNumber>
[[gnu::always_inline]] inline void layOutReportLine(std::string_view pointId,
                                                    const Numbers &numbers, WriteNumber writeNumber,
                                                    char *line) {
  char *field = line;
  writeReportPointId(pointId, field);
  field += POINT_ID_WIDTH;
  *field++ = ',';
  writeNumber.template operator()<ANGLE_DECIMALS, ANGLE_WIDTH>(numbers[0], field);
  field += ANGLE_WIDTH;
  *field++ = ',';
  writeNumber.template operator()<ANGLE_DECIMALS, ANGLE_WIDTH>(numbers[1], field);
  field += ANGLE_WIDTH;
  *field++ = ',';
  writeNumber.template operator()<LENGTH_DECIMALS, LENGTH_WIDTH>(numbers[2], field);
  field += LENGTH_WIDTH;
  *field++ = ',';
  writeNumber.template operator()<LENGTH_DECIMALS, LENGTH_WIDTH>(numbers[3], field);
}

} // namespace

void writeTextField(std::string_view value, std::span<char> field) {
  if (value.size() >= field.size()) {
    std::copy_n(value.begin(), field.size(), field.begin());
    return;
  }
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
  ReportLine line;
  layOutReportLine(
      pointId, numbers,
      []<int Decimals, std::size_t Width>(double value, char *field) {
        textio::writeFixedFieldOfWidth<Decimals, Width>(value, field);
      },
      line.data());
  return line;
}

void writeReportLineOfQuotientDigits(std::string_view pointId,
                                     const std::array<std::uint64_t, 4> &digits, char *line) {
  layOutReportLine(
      pointId, digits,
      []<int Decimals, std::size_t Width>(std::uint64_t numberDigits, char *field) {
        textio::writeFixedFieldOfQuotientDigits<Decimals, Width>(numberDigits, field);
      },
      line);
}

ReportLine formatReportLineOfQuotientDigits(std::string_view pointId,
                                            const std::array<std::uint64_t, 4> &digits) {
  ReportLine line;
  writeReportLineOfQuotientDigits(pointId, digits, line.data());
  return line;
}

} // namespace convert
