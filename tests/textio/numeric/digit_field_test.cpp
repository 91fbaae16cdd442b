// The digit field: its kind on a table, and the fixed-point text of its
// number on tables of the edges: a rounding at the first dropped digit,
// half away from zero on both signs, a carry across the point and into a
// new integer digit, no sign on a value shown as zero, no zero before the
// point, the longest text that fits and asterisks at one past it, eight and
// sixteen digits, decimals made up with zeros. And the bytes and widths
// that a field's text may have.
#include "textio/numeric/digit_field.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using textio::DigitFieldKind;

TEST(DigitField, JudgesDigitsAWordAtATimeAndFindsTheFirstThatIsNotZero) {
  struct Case {
    std::string_view bytes;
    bool allDigits;
    std::size_t firstNonZero;
  };
  const Case cases[] = {
      {"", true, 0},
      {"0", true, 1},
      {"7", true, 0},
      {"00000000", true, 8},
      {"00000001", true, 7},
      {"0000000000000000", true, 16},
      {"0000000000000009", true, 15},
      {"0000000010000000", true, 8},
      {"000000000", true, 9},
      {"000000001", true, 8},
      {"1234567/", false, 0},
      {"1234567:", false, 0},
      {"123456789012345 ", false, 0},
      {"0000000000000000\x80", false, 16},
      {"/0000000", false, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(textio::areAllDigits(c.bytes.data(), c.bytes.size()), c.allDigits) << c.bytes;
    if (c.allDigits) {
      EXPECT_EQ(textio::firstNonZeroDigit(c.bytes.data(), c.bytes.size()), c.firstNonZero)
          << c.bytes;
    }
  }
}

TEST(DigitField, TellsItsKind) {
  const std::pair<std::string, DigitFieldKind> cases[] = {
      {"12345678", DigitFieldKind::Digits},
      {"  123456", DigitFieldKind::Digits},
      {"       0", DigitFieldKind::Digits},
      {"0000000004212300", DigitFieldKind::Digits},
      {"        ", DigitFieldKind::Blanks},
      {"", DigitFieldKind::Blanks},
      {"                ", DigitFieldKind::Blanks},
      {"0012 345", DigitFieldKind::NotDigits},
      {"1234567 ", DigitFieldKind::NotDigits},
      {"-0001500", DigitFieldKind::NotDigits},
      {"0000000x", DigitFieldKind::NotDigits},
      {"/0000000", DigitFieldKind::NotDigits},
      {":0000000", DigitFieldKind::NotDigits},
      {"000000000000000\xff", DigitFieldKind::NotDigits},
  };
  for (const auto &[field, kind] : cases)
    EXPECT_EQ(textio::kindOfDigitField(field), kind) << '[' << field << ']';
}

std::string fixedTextOf(const std::string &field, std::size_t places, bool negative,
                        std::size_t width, std::size_t decimals) {
  std::string out(width + textio::FIXED_TEXT_SPILL, '?');
  const char *const end =
      textio::writeFixedTextOfDigitField(field, places, negative, {width, decimals}, out.data());
  if (end == nullptr)
    return "<none>";
  return out.substr(0, static_cast<std::size_t>(end - out.data()));
}

TEST(DigitField, ShowsItsNumberRoundedHalfAwayFromZero) {
  struct Case {
    std::string field;
    std::size_t places;
    bool negative;
    std::size_t width;
    std::size_t decimals;
    std::string text;
  };
  const Case cases[] = {
      // Every decimal shown: the digits as they stand, less leading zeros.
      {"12345678", 5, false, 12, 5, "123.45678"},
      {"09012345", 5, false, 12, 5, "90.12345"},
      {"00000000", 5, false, 12, 5, ".00000"},
      {"00000000", 5, true, 12, 5, ".00000"},
      {"00000001", 5, true, 12, 5, "-.00001"},
      {"  123456", 5, false, 12, 5, "1.23456"},
      {"       1", 5, false, 12, 5, ".00001"},
      {"       1", 3, false, 9, 3, ".001"},
      // Fewer places than the field: zeros make up the decimals.
      {"44394205", 4, false, 12, 5, "4439.42050"},
      {"00000000", 4, false, 12, 5, ".00000"},
      // More places than the field: the first dropped digit decides.
      {"00073493", 4, false, 9, 3, "7.349"},
      {"00073495", 4, false, 9, 3, "7.350"},
      {"00073495", 4, true, 9, 3, "-7.350"},
      {"00073494", 4, true, 9, 3, "-7.349"},
      {"00734949", 5, false, 9, 3, "7.349"},
      {"00099949", 5, false, 9, 3, ".999"},
      {"00009995", 4, false, 9, 3, "1.000"},
      {"00999995", 5, false, 9, 3, "10.000"},
      {"99999995", 5, false, 9, 3, "1000.000"},
      {"99999995", 5, true, 9, 3, "-1000.000"},
      {"00999999", 4, false, 9, 3, "100.000"},
      {"09999995", 6, false, 12, 5, "10.00000"},
      // Shown as zero: no sign; a half rounds away from zero on both signs.
      {"00000004", 4, true, 9, 3, ".000"},
      {"00000005", 4, true, 9, 3, "-.001"},
      {"00000005", 4, false, 9, 3, ".001"},
      {"00000049", 5, true, 9, 3, ".000"},
      {"       2", 4, true, 9, 3, ".000"},
      // Blanks that reach beyond the kept decimals, into the dropped ones.
      {"       0", 5, true, 9, 3, ".000"},
      {"      00", 5, true, 9, 3, ".000"},
      {"       4", 5, true, 9, 3, ".000"},
      {"               0", 5, true, 9, 3, ".000"},
      {"       6", 4, true, 9, 3, "-.001"},
      {"             002", 5, true, 12, 5, "-.00002"},
      {"00000050", 5, true, 9, 3, "-.001"},
      // The width: the longest text that fits, and one more.
      {"99999999", 3, false, 9, 3, "99999.999"},
      {"09999999", 3, true, 9, 3, "-9999.999"},
      {"10000000", 3, true, 9, 3, "*********"},
      {"99999999", 5, true, 9, 3, "-1000.000"},
      {"0000000100000000", 3, false, 9, 3, "*********"},
      {"0000000999999994", 4, false, 9, 3, "99999.999"},
      {"0000000999999995", 4, false, 9, 3, "*********"},
      // Sixteen digits, beyond what a double holds.
      {"0000000004212300", 5, false, 12, 5, "42.12300"},
      {"0000000000073493", 4, false, 9, 3, "7.349"},
      {"9999999999999999", 5, false, 12, 5, "************"},
      {"0000012345678900", 5, false, 12, 5, "123456.78900"},
      {"0000123456789012", 5, true, 12, 5, "************"},
      {"0000001234567891", 5, true, 12, 5, "-12345.67891"},
      {"1234567890123456", 5, false, 64, 5, "12345678901.23456"},
      {"9999999999999999", 5, false, 64, 3, "100000000000.000"},
      {"          000001", 4, false, 12, 5, ".00010"},
      {"0000000000999999", 5, false, 12, 5, "9.99999"},
      {"0000000000999999", 5, false, 9, 3, "10.000"},
      // Not a number: nothing is shown.
      {"        ", 5, false, 12, 5, "<none>"},
      {"0012 345", 5, false, 12, 5, "<none>"},
      {"000000000000000x", 3, false, 9, 3, "<none>"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(fixedTextOf(c.field, c.places, c.negative, c.width, c.decimals), c.text)
        << (c.negative ? "-" : "") << '[' << c.field << "] at " << c.places << " places in "
        << c.width << ',' << c.decimals;
  }
}

TEST(DigitField, KnowsTheTextsAFieldCanHold) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},          {"123.45678", true},   {"-.00001", true},
      {"*********", true}, {"99999.999", true},   {"9999.9999", true},
      {"1-.2.", true},     {"999999.999", false}, {"1.0e3", false},
      {"+1.000", false},   {" 1.000", false},     {"1,000", false},
      {"1.000\r", false},  {"'1.000'", false},    {std::string(10, '*'), false},
  };
  for (const auto &[text, holds] : cases)
    EXPECT_EQ(textio::isFixedTextOfWidth(text, {9, 3}), holds) << '[' << text << ']';
}

// The value writer judges a field of 8 or 16 bytes a word at a time: it
// takes a field exactly when the byte-by-byte judge calls it digits, for
// every byte value at every place, after no blanks and after some.
TEST(DigitField, TheWordAtATimeJudgeIsTheByteByByteOne) {
  for (const std::size_t size : {std::size_t{8}, std::size_t{16}}) {
    for (std::size_t blanks = 0; blanks < size; blanks += 3) {
      const std::string plain = std::string(blanks, ' ') + std::string(size - blanks, '7');
      for (std::size_t place = 0; place < size; ++place) {
        for (int value = 0; value < 256; ++value) {
          std::string field = plain;
          field[place] = static_cast<char>(value);
          std::string out(12 + textio::FIXED_TEXT_SPILL, '?');
          const bool written =
              textio::writeFixedTextOfDigitField(field, 5, false, {12, 5}, out.data()) != nullptr;
          ASSERT_EQ(written, textio::kindOfDigitField(field) == textio::DigitFieldKind::Digits)
              << value << " at " << place << " of " << size << " after " << blanks << " blanks";
        }
      }
    }
  }
}

} // namespace
