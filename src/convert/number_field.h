// The rule for a number field of a GSI line as pass 1 copies it: what no
// instrument writes is refused rather than read by the whole free-format
// grammar, which would take a repeat count, a sign, a point, an exponent or
// a separator inside the field and give values with no error.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "textio/numeric/byte_words.h"

namespace convert {

// Whether field is blanks only (left to the read, which then finds the value
// missing) or leading blanks followed by the digits 0 to 9 up to its last
// column: the defining rule, byte by byte.
bool isNumberFieldGeneral(std::string_view field);

// The high bit of each byte of a field of at most eight bytes that is not a
// digit: the field's bytes go into a word of '0's, which are digits and so
// add none. A longer field has them all.
[[gnu::always_inline]] inline std::uint64_t nonDigitBytesOf(std::string_view field) {
  if (field.size() > textio::WORD_BYTES)
    return textio::EACH_BYTE * 0x80;
  char word[textio::WORD_BYTES] = {'0', '0', '0', '0', '0', '0', '0', '0'};
  std::memcpy(word, field.data(), field.size());
  return textio::nonDigitBytes(textio::offsetsAt(word));
}

// Whether every field obeys the rule. Takes: fields of at most eight bytes
// that are all digits, the usual line, in one test of their words together.
// Declines everything else to the general rule, field by field.
template <typename... Fields>
[[gnu::always_inline]] inline bool areNumberFields(const Fields &...fields) {
  if ((nonDigitBytesOf(std::string_view(fields.data(), fields.size())) | ...) == 0)
    return true;
  return (isNumberFieldGeneral(std::string_view(fields.data(), fields.size())) && ...);
}

} // namespace convert
