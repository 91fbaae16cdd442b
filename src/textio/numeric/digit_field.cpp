// The digit field: the byte-by-byte rules, and the paths for the fields of
// eight and sixteen bytes that a GSI word's data fill, which judge every
// byte of a word at once.
#include "textio/numeric/digit_field.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "textio/numeric/byte_words.h"

namespace textio {
namespace {

using detail::ALL_BIT7S;
using detail::firstInWord;
using detail::judged;
using detail::JudgedWord;

bool isDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

bool isWholeWords(std::string_view field) {
  return std::endian::native == std::endian::little &&
         (field.size() == WORD_BYTES || field.size() == 2 * WORD_BYTES);
}

// The kind of a field of the words from field, each judged.
DigitFieldKind kindOfJudgedWords(const JudgedWord *words, std::size_t count) {
  const JudgedWord &last = words[count - 1];
  if (count == 2 && words[0].blanks == ALL_BIT7S) {
    if (last.blanks == ALL_BIT7S)
      return DigitFieldKind::Blanks;
    return firstInWord(last.blanks) && (last.nonDigits & ~last.blanks) == 0
               ? DigitFieldKind::Digits
               : DigitFieldKind::NotDigits;
  }
  const JudgedWord &first = words[0];
  if (count == 1 && first.blanks == ALL_BIT7S)
    return DigitFieldKind::Blanks;
  // The first word holds a byte that is no blank: blanks may stand only in
  // front of it, and from it on every byte is a digit.
  if (!firstInWord(first.blanks) || (first.nonDigits & ~first.blanks) != 0)
    return DigitFieldKind::NotDigits;
  if (count == 2 && last.nonDigits != 0)
    return DigitFieldKind::NotDigits;
  return DigitFieldKind::Digits;
}

// The bytes of a field of one or two words from byte first on, as a word.
std::uint64_t bytesFrom(const JudgedWord *words, std::size_t count, std::size_t first) {
  if (first >= WORD_BYTES)
    return words[count - 1].bytes >> (8 * (first - WORD_BYTES));
  if (first == 0)
    return words[0].bytes;
  const std::uint64_t next = count == 2 ? words[1].bytes : 0;
  return (words[0].bytes >> (8 * first)) | (next << (8 * (WORD_BYTES - first)));
}

char *writeDecimalOfWholeWordsField(std::string_view field, std::size_t decimals, bool negative,
                                    char *out) {
  const std::size_t count = field.size() / WORD_BYTES;
  JudgedWord words[2];
  for (std::size_t word = 0; word < count; ++word)
    words[word] = judged(field.data() + word * WORD_BYTES);
  if (kindOfJudgedWords(words, count) != DigitFieldKind::Digits)
    return nullptr;
  const std::size_t integerEnd = field.size() - decimals;
  // The first byte that is neither a blank nor a zero, or the field's end.
  std::size_t first = field.size();
  for (std::size_t word = 0; word < count; ++word) {
    const std::uint64_t significant = ~words[word].padding & ALL_BIT7S;
    if (significant != 0) {
      first = word * WORD_BYTES + static_cast<std::size_t>(std::countr_zero(significant)) / 8;
      break;
    }
  }
  const std::size_t integerStart = first < integerEnd ? first : integerEnd;

  *out = '-';
  out += negative ? 1 : 0;
  // The integer digits, at most fifteen, in two words from their first.
  const std::uint64_t integerHead = bytesFrom(words, count, integerStart);
  const std::uint64_t integerTail = integerStart + WORD_BYTES < field.size()
                                        ? bytesFrom(words, count, integerStart + WORD_BYTES)
                                        : 0;
  std::memcpy(out, &integerHead, WORD_BYTES);
  std::memcpy(out + WORD_BYTES, &integerTail, WORD_BYTES);
  out += integerEnd - integerStart;
  *out++ = '.';
  // A blank is a zero made 0x10 smaller; a digit has that bit already.
  const std::uint64_t decimalsHead = bytesFrom(words, count, integerEnd) | (EACH_BYTE * 0x10);
  const std::uint64_t decimalsTail =
      integerEnd + WORD_BYTES < field.size()
          ? bytesFrom(words, count, integerEnd + WORD_BYTES) | (EACH_BYTE * 0x10)
          : 0;
  std::memcpy(out, &decimalsHead, WORD_BYTES);
  std::memcpy(out + WORD_BYTES, &decimalsTail, WORD_BYTES);
  return out + decimals;
}

} // namespace

// Only a flawed line asks for the kind alone; the writing of a value judges
// its field as it writes it.
DigitFieldKind kindOfDigitField(std::string_view field) {
  return detail::kindOfDigitFieldGeneral(field);
}

char *detail::writeDecimalOfOtherDigitField(std::string_view field, std::size_t decimals,
                                            bool negative, char *out) {
  assert(decimals >= 1 && decimals < field.size());
  if (isWholeWords(field))
    return writeDecimalOfWholeWordsField(field, decimals, negative, out);
  return writeDecimalOfDigitFieldGeneral(field, decimals, negative, out);
}

DigitFieldKind detail::kindOfDigitFieldGeneral(std::string_view field) {
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ')
    ++at;
  if (at == field.size())
    return DigitFieldKind::Blanks;
  for (; at < field.size(); ++at) {
    if (!isDigit(field[at]))
      return DigitFieldKind::NotDigits;
  }
  return DigitFieldKind::Digits;
}

char *detail::writeDecimalOfDigitFieldGeneral(std::string_view field, std::size_t decimals,
                                              bool negative, char *out) {
  if (kindOfDigitFieldGeneral(field) != DigitFieldKind::Digits)
    return nullptr;
  const std::size_t integerEnd = field.size() - decimals;
  std::size_t first = 0;
  while (first < integerEnd && (field[first] == ' ' || field[first] == '0'))
    ++first;
  if (negative)
    *out++ = '-';
  for (std::size_t at = first; at < integerEnd; ++at)
    *out++ = field[at];
  *out++ = '.';
  for (std::size_t at = integerEnd; at < field.size(); ++at)
    *out++ = field[at] == ' ' ? '0' : field[at];
  return out;
}

} // namespace textio
