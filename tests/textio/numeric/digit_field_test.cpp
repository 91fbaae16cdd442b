// The digit field: its kind and its decimal by the byte-by-byte rules, on
// a table, and the word-at-a-time writing of fields of eight and sixteen
// bytes, which judges them as it writes, against those rules for every
// shape at every place: leading blanks, zeros and digits, and one odd
// byte anywhere.
#include "textio/numeric/digit_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using textio::DigitFieldKind;

std::string decimalOf(std::string_view field, std::size_t decimals, bool negative, bool general) {
  std::string out(field.size() + 2 + textio::DIGIT_FIELD_SLACK, '?');
  char *const end =
      general
          ? textio::detail::writeDecimalOfDigitFieldGeneral(field, decimals, negative, out.data())
          : textio::writeDecimalOfDigitField(field, decimals, negative, out.data());
  if (end == nullptr)
    return "<none>";
  return out.substr(0, static_cast<std::size_t>(end - out.data()));
}

TEST(DigitField, TheRulesOnChosenFields) {
  struct Case {
    std::string field;
    DigitFieldKind kind;
    std::size_t decimals;
    std::string decimal;
  };
  const Case cases[] = {
      {"12345678", DigitFieldKind::Digits, 5, "123.45678"},
      {"00001500", DigitFieldKind::Digits, 3, "1.500"},
      {"00000000", DigitFieldKind::Digits, 3, ".000"},
      {"  123456", DigitFieldKind::Digits, 5, "1.23456"},
      {"       1", DigitFieldKind::Digits, 5, ".00001"},
      {"        ", DigitFieldKind::Blanks, 3, "<none>"},
      {"0012 345", DigitFieldKind::NotDigits, 3, "<none>"},
      {"1234567 ", DigitFieldKind::NotDigits, 3, "<none>"},
      {"-0001500", DigitFieldKind::NotDigits, 3, "<none>"},
      {"0000000x", DigitFieldKind::NotDigits, 3, "<none>"},
      {"0000000004212300", DigitFieldKind::Digits, 5, "42.12300"},
      {"9999999999999999", DigitFieldKind::Digits, 3, "9999999999999.999"},
      {"          000001", DigitFieldKind::Digits, 4, ".0001"},
      {"", DigitFieldKind::Blanks, 0, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(textio::detail::kindOfDigitFieldGeneral(c.field), c.kind) << c.field;
    if (c.decimals == 0)
      continue;
    EXPECT_EQ(decimalOf(c.field, c.decimals, false, true), c.decimal) << c.field;
    EXPECT_EQ(decimalOf(c.field, c.decimals, false, false), c.decimal) << c.field;
  }
  EXPECT_EQ(decimalOf("00001500", 3, true, false), "-1.500");
}

// Fields of blanks, then zeros, then digits, of every split, each with
// every odd byte at every place.
std::vector<std::string> fieldsOfLength(std::size_t length) {
  std::vector<std::string> fields;
  for (std::size_t blanks = 0; blanks <= length; ++blanks) {
    for (std::size_t zeros = 0; blanks + zeros <= length; ++zeros) {
      std::string field = std::string(blanks, ' ') + std::string(zeros, '0');
      for (std::size_t at = field.size(); at < length; ++at)
        field += static_cast<char>('1' + at % 9);
      fields.push_back(field);
      for (std::size_t at = 0; at < length; ++at) {
        for (const char odd : {' ', '0', '9', '/', ':', '+', '-', '.', '\0', '\x80', '\xff'}) {
          std::string changed = field;
          changed[at] = odd;
          fields.push_back(changed);
        }
      }
    }
  }
  return fields;
}

TEST(DigitField, TheWordPathsAreTheRulesForEveryShapeAtEveryPlace) {
  for (const std::size_t length : {std::size_t{8}, std::size_t{16}}) {
    for (const std::string &field : fieldsOfLength(length)) {
      for (std::size_t decimals = 1; decimals < length; ++decimals) {
        for (const bool negative : {false, true}) {
          ASSERT_EQ(decimalOf(field, decimals, negative, false),
                    decimalOf(field, decimals, negative, true))
              << '[' << field << "] with " << decimals << " decimals";
        }
      }
    }
  }
}

} // namespace
