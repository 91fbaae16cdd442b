// The program's messages: one line for every error number the runtime stops
// with, none for the others.
#include "convert/error_messages.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorMessages, EveryErrorNumberHasAMessageOfOneLine) {
  for (int number = 6000; number < 7000; ++number) {
    std::string_view message = convert::errorMessage(static_cast<textio::ErrorNumber>(number));
    EXPECT_EQ(message.find_first_of("\r\n"), std::string_view::npos) << number;
  }
  for (const textio::ErrorNumber number :
       {textio::ErrorNumber::RepeatCountTooLarge, textio::ErrorNumber::InvalidName,
        textio::ErrorNumber::DelimitedValueForNumber})
    EXPECT_FALSE(convert::errorMessage(number).empty()) << static_cast<int>(number);
  EXPECT_TRUE(convert::errorMessage(static_cast<textio::ErrorNumber>(6999)).empty());
}

} // namespace
