// The report line and its text field: the renderings of the worked example,
// the commas in place whatever the fields, and the text field's justification
// and cut. The number fields' own rules are tested with the numeric layer.
#include "convert/report_line.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

using convert::formatReportLine;
using convert::formatTextField;

std::string blanks(std::size_t count) {
  // The parentheses matter: braces would select the initializer-list constructor and treat the
  // count as a character.
  return std::string(count, ' ');
}

// ---------------------------------------------------------------------------
// The text field: value, width -> exact text.

TEST(TextField, RightJustifiesOrCutsAndCopiesBytesUnchanged) {
  using namespace std::string_literals;
  struct Case {
    std::string value;
    std::size_t width;
    std::string expected;
  };
  // A short value is padded on the left, so eight bytes in a width of 12 get four blanks; a long
  // one keeps its leftmost bytes. The s suffix keeps the NUL in the value, where a plain literal
  // would end at it and give an empty string.
  const Case cases[] = {
      {"00001001", 12, "    00001001"},
      {"        ", 12, blanks(12)},
      {"AB-+ \t\x01\x7f", 12, "    AB-+ \t\x01\x7f"},
      {"\0\r\n\x1a"s, 6, "  \0\r\n\x1a"s},
      {"ABCDEFGH", 8, "ABCDEFGH"},
      {"ABCDEFGH", 5, "ABCDE"},
      {"ABCDEFGH", 0, ""},
      {"", 3, "   "},
  };
  for (const Case &c : cases)
    EXPECT_EQ(formatTextField(c.value, c.width), c.expected) << '[' << c.value << ']';
}

// ---------------------------------------------------------------------------
// The report line.

std::string lineText(const convert::ReportLine &line) {
  return {line.begin(), line.end()};
}

TEST(ReportLine, RendersTheWorkedExample) {
  // The divisions match the scaling of GSI fields, 100000 for angles and 1000 for lengths.
  const convert::ReportLine line = formatReportLine(
      "00001001", 12345678.0 / 100000, 9012345.0 / 100000, 12345.0 / 1000, 1500.0 / 1000);
  EXPECT_EQ(lineText(line), "    00001001,   123.45678,    90.12345,   12.345,    1.500");
}

TEST(ReportLine, KeepsItsCommasInPlaceWhateverTheFields) {
  struct Case {
    std::string pointId;
    double hz, v, slopeDistance, targetHeight;
    std::string expected;
  };
  // A number too wide for its field becomes asterisks: 1e7 with five decimals needs 14 columns and
  // has 12. Negative zero prints without a sign, and -1234.567 just fits nine columns. One literal
  // is split because \x7f would otherwise take the digits 34 into its escape.
  const Case cases[] = {
      {"ABCDEFGH", 1e7, -1e7, 1e6, -DBL_MAX,
       "    ABCDEFGH,************,************,*********,*********"},
      {"        ", 0.0, -0.0, 0.0, -0.0,
       blanks(12) + ",      .00000,      .00000,     .000,     .000"},
      {"99999999", 999.99999, 999.99999, 99999.999, 9.999,
       "    99999999,   999.99999,   999.99999,99999.999,    9.999"},
      {"-1\t2\x01\x7f"
       "34",
       -12.34567, 0.5, -1234.567, 0.001,
       "    -1\t2\x01\x7f"
       "34,   -12.34567,      .50000,-1234.567,     .001"},
  };
  for (const Case &c : cases) {
    const std::string text =
        lineText(formatReportLine(c.pointId, c.hz, c.v, c.slopeDistance, c.targetHeight));
    EXPECT_EQ(text, c.expected);
    // Columns count from 1 and follow from the widths 12, 12, 12, 9 and 9 with a comma between
    // fields: 13, 26, 39 and 49.
    for (const std::size_t column : {13u, 26u, 39u, 49u})
      EXPECT_EQ(text[column - 1], ',') << "column " << column << " of [" << text << ']';
  }
}

} // namespace
