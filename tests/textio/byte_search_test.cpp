// The search for the first of two bytes: on a table of texts where the
// byte found stands in each lane of a word, in the last few bytes past the
// words, after a start that is not a word's, and nowhere.
#include "textio/byte_search.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(ByteSearch, FindsTheFirstOfEitherByteFromTheStart) {
  struct Case {
    std::string_view text;
    std::size_t from;
    std::size_t expected;
  };
  const Case cases[] = {
      {"", 0, 0},
      {",", 0, 0},
      {";", 0, 0},
      {"abc", 0, 3},
      {"abc", 3, 3},
      {"1234567,", 0, 7},
      {"12345678", 0, 8},
      {"12345678;", 0, 8},
      {"12345678abcdefg;", 0, 15},
      {"12345678abcdefgh", 0, 16},
      {"12345678abcdefgh,", 0, 16},
      {"a;b,c", 0, 1},
      {"a,b;c", 0, 1},
      {"a,bcdefghijk;", 2, 12},
      {"a,bcdefghijk;", 1, 1},
      {"abcdefgh,ijklmnop", 9, 17},
      // Bytes one off the two, and the high bytes, are no match.
      {"+-:<\x80\xac\xbb\xff", 0, 8},
  };
  for (const Case &c : cases)
    EXPECT_EQ(textio::firstOfEither(c.text, c.from, ',', ';'), c.expected)
        << '"' << c.text << "\" from " << c.from;
}

} // namespace
