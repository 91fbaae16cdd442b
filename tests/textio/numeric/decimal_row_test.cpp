// The row of decimal texts: where it takes a row, its fields are those that
// each text's own field gives (blanks for an empty one), byte for byte; and
// it declines every row that is not of one text after each separator, each
// its field's text as it stands.
#include "textio/numeric/decimal_row.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "textio/numeric/decimal_field.h"

namespace {

using textio::RowField;

constexpr std::array<RowField, 4> FIELDS = {{{1, 12, 5}, {14, 12, 5}, {27, 9, 3}, {37, 9, 3}}};
constexpr std::size_t LINE = 46;

// The row's bytes followed by the zeros that must be readable after it.
std::string readable(const std::string &row) {
  return row + std::string(textio::LONGEST_DECIMAL_ROW, '\0');
}

// The fields of each text on its own, as the caller's general reading
// writes them.
std::string fieldsOneByOne(const std::vector<std::string> &texts) {
  std::string line(LINE + textio::DECIMAL_FIELD_SLACK, '?');
  for (std::size_t at = 0; at < FIELDS.size(); ++at) {
    const RowField &field = FIELDS[at];
    if (texts[at].empty())
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(field.at), field.width, ' ');
    else
      textio::writeDecimalFieldOfText(texts[at], field.decimals, field.width,
                                      line.data() + field.at);
  }
  std::string fields;
  for (const RowField &field : FIELDS)
    fields += line.substr(field.at, field.width) + "|";
  return fields;
}

std::string fieldsOfRow(const std::string &row, bool &taken) {
  const std::string bytes = readable(row);
  std::string line(LINE + textio::DECIMAL_FIELD_SLACK, '?');
  taken = textio::writeFieldsOfDecimalRow(std::string_view(bytes.data(), row.size()), ',', FIELDS,
                                          line.data());
  std::string fields;
  for (const RowField &field : FIELDS)
    fields += line.substr(field.at, field.width) + "|";
  return fields;
}

TEST(DecimalRow, TakesRowsOfFieldTextsAndGivesTheirFields) {
  const std::vector<std::vector<std::string>> rows = {
      {"123.45678", "90.12345", "12.345", "1.500"},
      {".00001", "359.99999", "99999.999", ".000"},
      {"", "", "", ""},
      {"1.00000", "", "7.349", ""},
      {"12345.67891", "123456.12345", "1.000", "12345.123"},
  };
  for (const std::vector<std::string> &texts : rows) {
    const std::string row = "," + texts[0] + "," + texts[1] + "," + texts[2] + "," + texts[3];
    bool taken = false;
    const std::string fields = fieldsOfRow(row, taken);
    EXPECT_TRUE(taken) << row;
    EXPECT_EQ(fields, fieldsOneByOne(texts)) << row;
  }
}

TEST(DecimalRow, DeclinesWhatIsNotARowOfFieldTexts) {
  const std::string declined[] = {
      // Not the field's text: a sign, a zero before the point, other places.
      ",-1.50000,1.00000,1.000,1.000",
      ",0.50000,1.00000,1.000,1.000",
      ",1.5000,1.00000,1.000,1.000",
      ",1.000000,1.00000,1.000,1.000",
      ",1.00000,1.00000,1.0000,1.000",
      // Too wide for its field, or not a number.
      ",1.00000,1.00000,123456.000,1.000",
      ",1234567.12345,1.00000,1.000,1.000",
      ",1x00000,1.00000,1.000,1.000",
      ",1.0.000,1.00000,1.000,1.000",
      ",1.00000,1.00000,1.000,1.00 ",
      // Shifted by a text before the first separator: the second field's
      // text has the places of a length.
      "1.00000,1.00000,1.000,1.000,",
      // Not one text after each separator.
      ",1.00000,1.00000,1.000",
      ",1.00000,1.00000,1.000,1.000,",
      // A text before the first separator, each text after one its field's.
      "1.00000,1.00000,1.00000,1.000,1.000",
      "",
      // Longer than a row may be.
      "," + std::string(70, '1') + ".00000,1.00000,1.000,1.000",
  };
  for (const std::string &row : declined) {
    bool taken = true;
    fieldsOfRow(row, taken);
    EXPECT_FALSE(taken) << row;
  }
}

} // namespace
