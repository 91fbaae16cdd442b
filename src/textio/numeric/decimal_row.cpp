// The row of decimal texts: masks of the separators and of the bytes that
// are not digits, one bit a byte, from four loads of sixteen bytes; each
// text then lies between two separators, and is its field's text when the
// only non-digit in it is its point, at its decimals from its end.
#include "textio/numeric/decimal_row.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/numeric/decimal_field.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textio {

#if defined(__SSE2__)
namespace {

struct RowMasks {
  std::uint64_t separators = 0;
  std::uint64_t nonDigits = 0;
};

RowMasks masksOf(const char *row, char separator) {
  RowMasks masks;
  const __m128i separators = _mm_set1_epi8(separator);
  // A byte is a digit when, moved so that '0' is the lowest signed byte,
  // it is below what '9' then is.
  const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80 - '0'));
  const __m128i aboveNine = _mm_set1_epi8(static_cast<char>(0x80 - '0' + '9'));
  for (std::size_t chunk = 0; chunk < LONGEST_DECIMAL_ROW / 16; ++chunk) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + 16 * chunk));
    const auto separatorBits =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, separators)));
    const __m128i moved = _mm_add_epi8(bytes, shift);
    const auto nonDigitBits =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(moved, aboveNine)));
    masks.separators |= std::uint64_t{separatorBits} << (16 * chunk);
    masks.nonDigits |= std::uint64_t{nonDigitBits} << (16 * chunk);
  }
  return masks;
}

} // namespace
#endif

bool writeFieldsOfDecimalRow(std::string_view row, char separator, std::span<const RowField> fields,
                             char *line) {
#if defined(__SSE2__)
  if (row.size() > LONGEST_DECIMAL_ROW || fields.empty())
    return false;
  const RowMasks masks = masksOf(row.data(), separator);
  const std::uint64_t inRow =
      row.size() == LONGEST_DECIMAL_ROW ? ~std::uint64_t{0} : (std::uint64_t{1} << row.size()) - 1;
  std::uint64_t separators = masks.separators & inRow;
  // One separator before each text, the first at the row's start.
  if ((separators & 1) == 0 || static_cast<std::size_t>(std::popcount(separators)) != fields.size())
    return false;
  for (const RowField &field : fields) {
    const std::size_t start = static_cast<std::size_t>(std::countr_zero(separators)) + 1;
    separators &= separators - 1;
    const std::size_t end =
        separators == 0 ? row.size() : static_cast<std::size_t>(std::countr_zero(separators));
    const std::size_t length = end - start;
    char *const bytes = line + field.at;
    std::memset(bytes, ' ', DECIMAL_FIELD_SLACK);
    if (length == 0)
      continue;
    const std::size_t places = static_cast<std::size_t>(field.decimals);
    if (length <= places || length > field.width || field.width > DECIMAL_FIELD_SLACK)
      return false;
    // The text's non-digits: its point alone, where its decimals start.
    const std::uint64_t inText = ((std::uint64_t{1} << length) - 1) << start;
    const std::size_t point = end - 1 - places;
    if ((masks.nonDigits & inText) != std::uint64_t{1} << point || row[point] != '.' ||
        row[start] == '0')
      return false;
    detail::copyFewBytes(bytes + field.width - length, row.data() + start, length);
  }
  return true;
#else
  static_cast<void>(row);
  static_cast<void>(separator);
  static_cast<void>(fields);
  static_cast<void>(line);
  return false;
#endif
}

} // namespace textio
