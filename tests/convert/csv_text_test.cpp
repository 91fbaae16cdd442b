// Fields and rows of comma-separated values: which fields are quoted and
// how, and the row's commas and CR LF.
#include "convert/csv_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvText, AFieldWithACommaQuoteCrOrLfIsQuotedWithQuotesDoubled) {
  struct Case {
    std::string_view field;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", ""},
      {"STN04", "STN04"},
      {"12.345", "12.345"},
      {"a b", "a b"},
      {"O'Neil", "O'Neil"},
      {"1,2", "\"1,2\""},
      {",", "\",\""},
      {"say \"x\"", "\"say \"\"x\"\"\""},
      {"\"", "\"\"\"\""},
      {"a\rb", "\"a\rb\""},
      {"a\nb", "\"a\nb\""},
      {"\r\n", "\"\r\n\""},
      // Every other byte stands as it is.
      {"\xe9;\t|", "\xe9;\t|"},
  };
  for (const auto &example : cases) {
    std::string row = "x,";
    convert::appendCsvField(row, example.field);
    EXPECT_EQ(row, "x," + std::string(example.expected)) << example.field;
  }
}

TEST(CsvText, ARowIsItsFieldsBetweenCommasEndedByCrLf) {
  EXPECT_EQ(convert::csvRow({}), "\r\n");
  EXPECT_EQ(convert::csvRow({""}), "\r\n");
  EXPECT_EQ(convert::csvRow({"", ""}), ",\r\n");
  EXPECT_EQ(convert::csvRow({"7", "P,1", "", "0.500"}), "7,\"P,1\",,0.500\r\n");
  EXPECT_EQ(convert::csvRow({"gsi_line", "point"}), "gsi_line,point\r\n");
}

} // namespace
