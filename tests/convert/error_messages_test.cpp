// The program's messages: one line for every error number the runtime stops
// with, none for the others, and the words chosen by a stop's cause.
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

// The words of a stop with this number and cause, and what they must say.
struct CauseWords {
  textio::ErrorNumber number;
  textio::FailureCause cause;
  std::string_view expected;
};

TEST(ErrorMessages, ACauseTheUserCanActOnHasItsOwnWords) {
  const CauseWords cases[] = {
      {textio::ErrorNumber::AccessDenied, textio::FailureCause::InUse,
       "the file is in use by another program - close it there and run again"},
      {textio::ErrorNumber::WriteRefused, textio::FailureCause::InUse,
       "the file is in use by another program - close it there and run again"},
  };
  for (const CauseWords &item : cases) {
    const textio::ErrorStop stop(item.number, textio::Statement::Open, "out.csv", item.cause);
    EXPECT_EQ(convert::errorReportMessage(stop), item.expected) << static_cast<int>(item.number);
  }
}

TEST(ErrorMessages, OtherCausesKeepTheUsualWordsOfTheirNumber) {
  for (const textio::FailureCause cause :
       {textio::FailureCause::None, textio::FailureCause::AccessDenied,
        textio::FailureCause::Other}) {
    const textio::ErrorStop stop(textio::ErrorNumber::AccessDenied, textio::Statement::Open,
                                 "out.csv", cause);
    EXPECT_EQ(convert::errorReportMessage(stop),
              convert::errorMessage(textio::ErrorNumber::AccessDenied));
  }
  // A cause's words belong to the numbers it is given with: a file in use
  // that failed to close keeps the words of the close.
  const textio::ErrorStop closing(textio::ErrorNumber::CloseFailed, textio::Statement::Close,
                                  "out.csv", textio::FailureCause::InUse);
  EXPECT_EQ(convert::errorReportMessage(closing),
            convert::errorMessage(textio::ErrorNumber::CloseFailed));
}

} // namespace
