// The report line's fields. The point id is a text field; the four numbers
// are fixed-point fields, each written by a tier for values of at most eight
// digits at their places, and otherwise by the numeric layer's writeFixedField,
// whose rules it follows byte for byte.
#include "convert/report_line.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "convert/scratch_record.h"
#include "textio/numeric/byte_words.h"
#include "textio/numeric/fixed_field.h"
#include "textio/numeric/ieee_double.h"
#include "textio/numeric/powers_of_ten.h"

namespace convert {
namespace {

using textio::EACH_BYTE;
using textio::WORD_BYTES;

constexpr std::size_t POINT_ID_WIDTH = 12;
constexpr std::size_t ANGLE_WIDTH = 12;
constexpr int ANGLE_DECIMALS = 5;
constexpr std::size_t LENGTH_WIDTH = 9;
constexpr int LENGTH_DECIMALS = 3;
static_assert(POINT_ID_WIDTH + 2 * ANGLE_WIDTH + 2 * LENGTH_WIDTH + 4 == REPORT_LINE_LENGTH);

// ---------------------------------------------------------------------------
// The report's number fields for values that round to at most eight digits
// at their places, as the data of a GSI-8 file always do: all eight digits
// are made at once, and the field is put together in a word.

constexpr std::uint32_t EIGHT_DIGIT_LIMIT = 100'000'000;
// The near-whole reasoning of the fixed field holds for products below its
// limit, and so for these.
static_assert(EIGHT_DIGIT_LIMIT <= textio::NEAR_WHOLE_LIMIT);

// value * 10^Decimals rounded to a whole number.
// Takes: values of magnitude up to 99999999 / 10^Decimals whose product in
// doubles lies within NEAR_WHOLE_DISTANCE of a whole number.
// Declines: every other value, NaN and the infinities among them, false
// with nothing decided.
// Equivalent to the field's two roundings, by the fixed field's near-whole
// reasoning: the product in doubles is off by at most 10^8 * 2^-53 <
// 0.000000012, and the first rounding, to 17 significant digits, moves it by
// at most 0.0000000005 there, so both roundings end on that whole number,
// for any magnitude within the limit.
template <int Decimals>
[[gnu::always_inline]] inline bool roundedEightDigitsNearWhole(double value,
                                                               std::int64_t &rounded) {
  constexpr double SCALE = textio::DOUBLE_POWERS_OF_TEN[Decimals];
  // The largest eight digits at the places, 99999999 / 10^Decimals, in the
  // nearest double. A product of a magnitude up to it is at most
  // 99999999 * (1 + 2^-53), which rounds to 99999999 at the most; the limit
  // is compared before the multiplication, so that it cannot overflow, and
  // NaN fails here too.
  constexpr double MAGNITUDE_LIMIT = static_cast<double>(EIGHT_DIGIT_LIMIT - 1) / SCALE;
  if (!(std::fabs(value) <= MAGNITUDE_LIMIT))
    return false;
  const double scaled = value * SCALE;
  const double shifted = scaled + textio::ROUNDING_SHIFT;
  if (!(std::fabs(scaled - (shifted - textio::ROUNDING_SHIFT)) <= textio::NEAR_WHOLE_DISTANCE))
    return false;
  rounded =
      std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(textio::ROUNDING_SHIFT);
  return true;
}

// The field of Width characters with Decimals places.
// Takes: values that roundedEightDigitsNearWhole takes, when the field holds
// them with their sign.
// Declines: every other value, false with nothing written; a negative value
// too long for the field among them, for which writeFixedField writes the
// asterisks.
// Equivalent to writeFixedField: the same whole number of units of the last
// place, and from it the same bytes: blanks, the sign of a value that does
// not round to zero, the integer digits without leading zeros (none below
// 1), the point, the decimals.
//
// They are made in two words, first byte lowest: the integer places end the
// first word, with blanks for the leading zeros among them and for the bytes
// before them; the second starts with the point and the decimals. The sign
// goes on the last blank, which must lie in the field.
template <int Decimals, std::size_t Width>
[[gnu::always_inline]] inline bool writeEightDigitNumberField(double value, char *field) {
  constexpr int INTEGER_PLACES = 8 - Decimals;
  constexpr std::size_t FIELD_START = 9 + Decimals - Width;
  static_assert(Decimals >= 1 && Decimals < 8 && Width >= 9 && Width <= 9 + Decimals);
  std::int64_t rounded = 0;
  if (!roundedEightDigitsNearWhole<Decimals>(value, rounded))
    return false;
  const bool negative = rounded < 0;
  const std::uint64_t digits =
      textio::eightDigitOffsets(static_cast<std::uint32_t>(negative ? -rounded : rounded));

  // The integer places at the top of the first word; below them zeros.
  const std::uint64_t integerDigits = digits << (8 * Decimals);
  // The bits below the lowest set one: every byte before the first nonzero
  // digit whole, and at most three low bits of that digit's byte, which
  // taking only the high bits drops. All bytes when no digit is nonzero.
  const std::uint64_t below = (integerDigits & (0 - integerDigits)) - 1;
  const std::uint64_t blanks = ((below & (EACH_BYTE * 0x80)) >> 7) * 0xff;
  // Blanks are zeros made 0x10 smaller, which no byte borrows from.
  std::uint64_t first = (integerDigits | (EACH_BYTE * '0')) - (blanks & (EACH_BYTE * ('0' - ' ')));
  if (negative) {
    if ((blanks >> (8 * FIELD_START)) == 0)
      return false;
    const std::uint64_t lastBlank = blanks ^ (blanks >> 8);
    first ^= lastBlank & (EACH_BYTE * (' ' ^ '-'));
  }
  const std::uint64_t second = '.' | ((digits >> (8 * INTEGER_PLACES)) | (EACH_BYTE * '0')) << 8;

  // The field is the two words from byte FIELD_START on.
  const std::uint64_t head =
      (first >> (8 * FIELD_START)) | (second << (8 * (WORD_BYTES - FIELD_START)));
  const std::uint64_t tail = second >> (8 * FIELD_START);
  std::memcpy(field, &head, WORD_BYTES);
  std::memcpy(field + WORD_BYTES, &tail, Width - WORD_BYTES);
  return true;
}

// The fields the eight-digit tier declines, out of the report line's way.
[[gnu::cold, gnu::noinline]] void writeDeclinedNumberField(double value, int decimals,
                                                           std::span<char> field) {
  textio::writeFixedField(value, decimals, field);
}

template <int Decimals, std::size_t Width>
[[gnu::always_inline]] inline void writeReportNumberField(double value, char *field) {
  if (std::endian::native == std::endian::little &&
      writeEightDigitNumberField<Decimals, Width>(value, field))
    return;
  writeDeclinedNumberField(value, Decimals, {field, Width});
}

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
  ReportLine line;
  char *field = line.data();
  writeReportPointId(pointId, field);
  field += POINT_ID_WIDTH;
  *field++ = ',';
  writeReportNumberField<ANGLE_DECIMALS, ANGLE_WIDTH>(hz, field);
  field += ANGLE_WIDTH;
  *field++ = ',';
  writeReportNumberField<ANGLE_DECIMALS, ANGLE_WIDTH>(v, field);
  field += ANGLE_WIDTH;
  *field++ = ',';
  writeReportNumberField<LENGTH_DECIMALS, LENGTH_WIDTH>(slopeDistance, field);
  field += LENGTH_WIDTH;
  *field++ = ',';
  writeReportNumberField<LENGTH_DECIMALS, LENGTH_WIDTH>(targetHeight, field);
  return line;
}

} // namespace convert
