// convertNumber's tier for texts of digits only against the general
// grammar and conversion: the same status and the same bits for every text.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "textio/numeric/decimal_number.h"

namespace {

void expectSameConversion(const std::string &text) {
  const textio::NumberConversion tier = textio::convertNumber(text);
  const textio::NumberConversion general = textio::detail::convertNumberGeneral(text);
  ASSERT_EQ(tier.status, general.status) << "text \"" << text << "\"";
  ASSERT_EQ(std::bit_cast<std::uint64_t>(tier.value), std::bit_cast<std::uint64_t>(general.value))
      << "text \"" << text << "\"";
}

std::string digitsOf(std::uint64_t value, std::size_t length) {
  std::string text(length, '0');
  for (std::size_t position = length; position-- > 0; value /= 10)
    text[position] = static_cast<char>('0' + value % 10);
  return text;
}

TEST(DecimalNumberTiers, DigitTextsOfEveryLengthWithAndWithoutSign) {
  std::mt19937_64 random(3);
  for (std::size_t length = 1; length <= 20; ++length) {
    for (int count = 0; count < 5000; ++count) {
      const std::string digits = digitsOf(random(), length);
      for (const char *sign : {"", "+", "-"})
        expectSameConversion(sign + digits);
    }
  }
  for (const char *text : {"", "+", "-", "0", "-0", "-00000000", "00000000", "99999999",
                           "999999999999999", "9999999999999999", "9007199254740993"})
    expectSameConversion(text);
}

// Every byte value at every place of an eight-character text: the digit test
// that looks at eight bytes at once must refuse exactly the non-digits.
TEST(DecimalNumberTiers, EveryByteAtEveryPlaceOfEightCharacters) {
  for (std::size_t place = 0; place < 8; ++place) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string text = "12345678";
      text[place] = static_cast<char>(byte);
      expectSameConversion(text);
      text[place ^ 1] = static_cast<char>(255 - byte);
      expectSameConversion(text);
    }
  }
}

TEST(DecimalNumberTiers, NumbersOfOtherShapesGoTheGeneralWay) {
  for (const char *text : {"1.5", "1E5", "12345678.", ".5", "1+5", "1d2", "0012/345", " 1500",
                           "15 00", "1,5", "12345e-3", "1234567e"})
    expectSameConversion(text);
}

} // namespace
