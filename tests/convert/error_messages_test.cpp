// The program's messages: one line for every error number the runtime stops
// with, none for the others, and words that name the cause where the user
// can act on it, chosen by the stop's occasion or its platform cause.
#include "convert/error_messages.h"

#include <gtest/gtest.h>

namespace {

// The sweep casts plain integers, so errorMessage must also take numbers that have no enumerator;
// it answers those with an empty text, as 6999 shows. An empty text passes the one-line check,
// which is why some known numbers are then tested for having words at all.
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

// The M reports of the floating-point traps, in the program's words.
TEST(ErrorMessages, EveryFloatingPointTrapHasItsReport) {
  struct Case {
    textio::MathFault fault;
    std::string report;
  };
  const Case cases[] = {
      {textio::MathFault::InvalidOperation,
       "\r\nrun-time error M6201: MATH\r\n- invalid floating-point operation\r\n"},
      {textio::MathFault::DivisionByZero,
       "\r\nrun-time error M6202: MATH\r\n- floating-point division by zero\r\n"},
      {textio::MathFault::Overflow,
       "\r\nrun-time error M6203: MATH\r\n- floating-point overflow\r\n"},
  };
  // formatMathReport builds the frame of the report and gets the words through the function passed
  // to it, so this checks the frame and the program's words together.
  for (const Case &example : cases)
    EXPECT_EQ(textio::formatMathReport(example.fault, convert::mathFaultMessage), example.report);
}

// Each stop is built directly from its four parts, with no run behind it. Rows with special words
// stand beside rows that differ in one part and fall back to the usual words, which shows the part
// that makes the choice.
TEST(ErrorMessages, TheWordsNameTheCauseWhereTheUserCanActOnIt) {
  using textio::ErrorNumber;
  using textio::FailureCause;
  using textio::Statement;
  struct Case {
    ErrorNumber number;
    Statement statement;
    std::string unit;
    FailureCause cause;
    std::string_view expected; // empty: the number's usual words
  };
  // These words go with the cause LinkToNothing under two numbers, FileAppeared and FileNotFound,
  // and whatever the unit is called, "scratch" included.
  const std::string_view linkToNothing =
      "the name is a symbolic link to nothing - the file it points to does not exist";
  // Three parts must agree for these words: the number AccessDenied, the unit exactly "scratch"
  // and the cause AccessDenied. "sub/scratch" or "r.csv" with the same cause keeps the usual
  // words.
  const std::string_view scratchRefused = "access denied to \"scratch\" - the current folder may "
                                          "not be writable (or \"scratch\" is a folder)";
  // The cause BrokenPipe selects these words, at a Write as well as at a Close, where output still
  // held back may be written. WriteFailed with the cause Other keeps the usual words.
  const std::string_view readerGone =
      "the pipe's reader has gone - nothing reads what is written to it any more";
  // End of input has no platform cause to go by, so the unit decides: the console, here as "CON",
  // or the empty name in an Open. A Read from "scratch" that ends early is no question and keeps
  // the usual words.
  const std::string_view atAQuestion = "end of input at a question - to take the names from the "
                                       "command line, answer ',' to each question, or give no "
                                       "input at all";
  const Case cases[] = {
      {ErrorNumber::FileAppeared, Statement::Open, "r.csv", FailureCause::LinkToNothing,
       linkToNothing},
      {ErrorNumber::FileAppeared, Statement::Open, "scratch", FailureCause::LinkToNothing,
       linkToNothing},
      {ErrorNumber::FileAppeared, Statement::Open, "r.csv", FailureCause::AlreadyExists, {}},
      {ErrorNumber::FileNotFound, Statement::Open, "in.gsi", FailureCause::LinkToNothing,
       linkToNothing},
      {ErrorNumber::FileNotFound, Statement::Open, "in.gsi", FailureCause::None, {}},
      {ErrorNumber::AccessDenied, Statement::Open, "scratch", FailureCause::AccessDenied,
       scratchRefused},
      // A pipe named "scratch" is refused for what it is, with no platform cause.
      {ErrorNumber::AccessDenied, Statement::Open, "scratch", FailureCause::None, {}},
      {ErrorNumber::AccessDenied, Statement::Open, "sub/scratch", FailureCause::AccessDenied, {}},
      {ErrorNumber::AccessDenied, Statement::Open, "r.csv", FailureCause::AccessDenied, {}},
      {ErrorNumber::WriteFailed, Statement::Write, "con", FailureCause::BrokenPipe, readerGone},
      {ErrorNumber::WriteFailed, Statement::Close, "fifo.csv", FailureCause::BrokenPipe,
       readerGone},
      {ErrorNumber::WriteFailed, Statement::Write, "con", FailureCause::Other, {}},
      {ErrorNumber::EndOfInput, Statement::Read, "CON", FailureCause::None, atAQuestion},
      {ErrorNumber::EndOfInput, Statement::Open, "", FailureCause::None, atAQuestion},
      {ErrorNumber::EndOfInput, Statement::Read, "scratch", FailureCause::None, {}},
  };
  for (const Case &example : cases) {
    const std::string words = convert::errorReportMessage(
        textio::ErrorStop(example.number, example.statement, example.unit, example.cause));
    // An empty expected text stands for the words of errorMessage, so a change to the usual
    // wording needs no change in this table.
    const std::string_view expected =
        example.expected.empty() ? convert::errorMessage(example.number) : example.expected;
    EXPECT_EQ(words, expected) << static_cast<int>(example.number) << " " << example.unit;
    // The sweep over the numbers sees only errorMessage; the words chosen by cause must keep to
    // one line as well, since they take the same place in the report.
    EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos);
  }
}

// The words of a stop with this number and cause, and what they must say.
struct CauseWords {
  // The number and the cause select the words together; neither is enough alone, as the
  // CloseFailed stop further down shows with the cause InUse.
  textio::ErrorNumber number;
  textio::FailureCause cause;
  std::string_view expected;
};

// A file in use can surface as AccessDenied or as WriteRefused, and the user has the same thing to
// do in both cases, so the words must be identical.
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

// The counterpart of the test above: the number stays AccessDenied and the unit is an ordinary
// report name, so none of these three causes may change the words. Even the cause AccessDenied
// adds nothing here, because its special words are for the unit "scratch" alone.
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
