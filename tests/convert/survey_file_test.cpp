// The rule that tells a survey from a report by its first line.
#include "convert/survey_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SurveyFile, OnlyAFirstLineThatBeginsAsAGsiWordIsASurvey) {
  struct Case {
    std::string bytes;
    bool survey;
  };
  const Case cases[] = {
      {"110001+00001001 21.324+09000000 \r\n", true},
      {"*110001+0000000000001001 \r\n", true},
      {"410002-00000001\n", true},
      {"11ABCD+", true},
      {"\xEF\xBB\xBF"
       "110001+00001001\r\n",
       true},
      {"\r\n\r\n  \t \n\r110001+00001001\r\n", true},
      {"\xEF\xBB\xBF"
       "\n \n*110001+0000000000001001\n",
       true},
      // Not the start of a GSI line.
      {"    00000001,   100.00001,      .00001,20000.001,    1.001\r\n", false},
      {"  110001+00001001\r\n", false},
      {"110001 00001001\r\n", false},
      {"1A0001+00001001\r\n", false},
      {"1100\r\n01+00001001\r\n", false},
      {"110001", false},
      {"**110001+00001001\r\n", false},
      {"point,hz,v\r\n110001+00001001\r\n", false},
      // Nothing that carries anything.
      {"", false},
      {"\xEF\xBB\xBF", false},
      {" \r\n\t\n", false},
  };
  for (const Case &item : cases)
    EXPECT_EQ(convert::beginsAsGsiFile(item.bytes), item.survey) << item.bytes;
}

} // namespace
