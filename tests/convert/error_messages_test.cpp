// The program's messages: one line for every error number the runtime stops
// with, none for the others, and words that name the cause where the user
// can act on it, chosen by the stop's occasion or its platform cause. What
// the table must hold is tested, not its words, which are its own to say.
#include "convert/error_messages.h"
#include "convert/program_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(ErrorMessages, EveryErrorNumberHasAMessageOfOneLine) {
  for (int number = 6000; number < 7000; ++number) {
    std::string_view message = convert::errorMessage(static_cast<textio::ErrorNumber>(number));
    EXPECT_EQ(message.find_first_of("\r\n"), std::string_view::npos) << number;
  }
  for (const textio::ErrorNumber number :
       {textio::ErrorNumber::RepeatCountTooLarge, textio::ErrorNumber::InvalidName,
        textio::ErrorNumber::SecondRepeatCount})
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

using convert::ANY_OCCASION;
using convert::MessageTableEntry;
using textio::ErrorNumber;
using textio::FailureCause;

bool isUsual(const MessageTableEntry &entry) {
  return entry.occasion == ANY_OCCASION && entry.cause == FailureCause::None;
}

std::string describe(const MessageTableEntry &entry) {
  return std::to_string(static_cast<int>(entry.number)) + " at " + std::string(entry.occasion) +
         " with cause " + std::to_string(static_cast<int>(entry.cause)) + ": " +
         std::string(entry.words);
}

// The words of the table's entry for number at occasion with cause.
std::string_view wordsOf(ErrorNumber number, std::string_view occasion, FailureCause cause) {
  for (const MessageTableEntry &entry : convert::messageTable()) {
    if (entry.number == number && entry.occasion == occasion && entry.cause == cause)
      return entry.words;
  }
  ADD_FAILURE() << "no entry for " << static_cast<int>(number) << " at " << occasion;
  return {};
}

// Each number of the table has its usual words, once: one line, and what
// errorMessage gives; a number that is not in the table has none.
TEST(ErrorMessages, EveryNumberOfTheTableHasItsUsualWords) {
  const std::vector<MessageTableEntry> table = convert::messageTable();
  ASSERT_FALSE(table.empty());
  for (int number = 6000; number < 7000; ++number) {
    const auto errorNumber = static_cast<ErrorNumber>(number);
    const auto ofNumber = [&](const MessageTableEntry &entry) {
      return entry.number == errorNumber;
    };
    const auto usual = [&](const MessageTableEntry &entry) {
      return ofNumber(entry) && isUsual(entry);
    };
    if (std::none_of(table.begin(), table.end(), ofNumber)) {
      EXPECT_TRUE(convert::errorMessage(errorNumber).empty()) << number;
      continue;
    }
    ASSERT_EQ(std::count_if(table.begin(), table.end(), usual), 1) << number;
    const MessageTableEntry &entry = *std::find_if(table.begin(), table.end(), usual);
    EXPECT_FALSE(entry.words.empty()) << number;
    EXPECT_EQ(convert::errorMessage(errorNumber), entry.words) << number;
  }
  for (const MessageTableEntry &entry : table)
    EXPECT_EQ(entry.words.find_first_of("\r\n"), std::string_view::npos) << describe(entry);
}

// Words that two entries share say the same: for one occasion and one
// cause, given with several numbers. The usual words of two numbers, which
// are two causes, differ.
TEST(ErrorMessages, NoWordsRepeatForDifferentCauses) {
  const std::vector<MessageTableEntry> table = convert::messageTable();
  for (std::size_t first = 0; first < table.size(); ++first) {
    for (std::size_t second = first + 1; second < table.size(); ++second) {
      const MessageTableEntry &one = table[first];
      const MessageTableEntry &other = table[second];
      if (one.words != other.words)
        continue;
      EXPECT_EQ(one.occasion, other.occasion) << describe(one) << " and " << describe(other);
      EXPECT_EQ(one.cause, other.cause) << describe(one) << " and " << describe(other);
      EXPECT_FALSE(isUsual(one) && isUsual(other)) << describe(one) << " and " << describe(other);
    }
  }
}

// An entry names the occasion and the cause its words are for. Words for
// a particular occasion or cause are their own, not the usual ones of
// their number, and come before those, so that they are found first; no
// two entries are for the same number, occasion and cause, as the second
// could never be found; and a stop of a cause that an entry names gets
// that entry's words.
TEST(ErrorMessages, TheOccasionAndTheCauseAreBothNamed) {
  const std::vector<MessageTableEntry> table = convert::messageTable();
  for (std::size_t index = 0; index < table.size(); ++index) {
    const MessageTableEntry &entry = table[index];
    EXPECT_FALSE(entry.occasion.empty()) << describe(entry);
    for (std::size_t later = index + 1; later < table.size(); ++later) {
      const MessageTableEntry &other = table[later];
      EXPECT_FALSE(other.number == entry.number && other.occasion == entry.occasion &&
                   other.cause == entry.cause)
          << describe(entry) << " and " << describe(other);
    }
    if (isUsual(entry))
      continue;
    EXPECT_NE(entry.words, convert::errorMessage(entry.number)) << describe(entry);
    const auto usual = std::find_if(table.begin(), table.end(), [&](const auto &other) {
      return other.number == entry.number && isUsual(other);
    });
    EXPECT_GT(usual - table.begin(), static_cast<std::ptrdiff_t>(index)) << describe(entry);
    if (entry.occasion != ANY_OCCASION)
      continue;
    const textio::ErrorStop stop(entry.number, textio::Statement::Write, "out.csv", entry.cause);
    EXPECT_EQ(convert::errorReportMessage(stop), entry.words) << describe(entry);
  }
}

// The stops that are at an occasion with words of its own, and some like
// them that are not: each gets the words of the occasion it is at.
TEST(ErrorMessages, AStopGetsTheWordsOfItsOccasion) {
  using textio::Statement;
  struct Case {
    ErrorNumber number;
    Statement statement;
    std::string unit;
    FailureCause cause;
    std::string_view occasion;
  };
  const std::string_view linkToNothing = "a symbolic link to nothing";
  const std::string_view scratchRefused = "\"scratch\" itself refused";
  const std::string_view readerGone = "the pipe's reader gone";
  const std::string_view atAQuestion = "at a question";
  const Case cases[] = {
      {ErrorNumber::FileAppeared, Statement::Open, "r.csv", FailureCause::LinkToNothing,
       linkToNothing},
      {ErrorNumber::FileAppeared, Statement::Open, "scratch", FailureCause::LinkToNothing,
       linkToNothing},
      {ErrorNumber::FileAppeared, Statement::Open, "r.csv", FailureCause::AlreadyExists,
       ANY_OCCASION},
      {ErrorNumber::FileNotFound, Statement::Open, "in.gsi", FailureCause::LinkToNothing,
       linkToNothing},
      {ErrorNumber::FileNotFound, Statement::Open, "in.gsi", FailureCause::None, ANY_OCCASION},
      {ErrorNumber::AccessDenied, Statement::Open, "scratch", FailureCause::AccessDenied,
       scratchRefused},
      // A pipe named "scratch" is refused for what it is, with no platform cause.
      {ErrorNumber::AccessDenied, Statement::Open, "scratch", FailureCause::None, ANY_OCCASION},
      {ErrorNumber::AccessDenied, Statement::Open, "sub/scratch", FailureCause::AccessDenied,
       ANY_OCCASION},
      {ErrorNumber::AccessDenied, Statement::Open, "r.csv", FailureCause::AccessDenied,
       ANY_OCCASION},
      {ErrorNumber::WriteFailed, Statement::Write, "con", FailureCause::BrokenPipe, readerGone},
      {ErrorNumber::WriteFailed, Statement::Close, "fifo.csv", FailureCause::BrokenPipe,
       readerGone},
      {ErrorNumber::WriteFailed, Statement::Write, "con", FailureCause::Other, ANY_OCCASION},
      {ErrorNumber::EndOfInput, Statement::Read, "CON", FailureCause::None, atAQuestion},
      {ErrorNumber::EndOfInput, Statement::Open, "", FailureCause::None, atAQuestion},
      {ErrorNumber::EndOfInput, Statement::Read, "scratch", FailureCause::None, ANY_OCCASION},
  };
  for (const Case &example : cases) {
    const std::string words = convert::errorReportMessage(
        textio::ErrorStop(example.number, example.statement, example.unit, example.cause));
    EXPECT_EQ(words, wordsOf(example.number, example.occasion, FailureCause::None))
        << static_cast<int>(example.number) << " " << example.unit;
  }
}

// "scratch" refused at its open: what stands under its name, and what to do.
TEST(ErrorMessages, AScratchOfAnotherFileOrASurveySaysWhatToDo) {
  struct Case {
    ErrorNumber number;
    std::string unit;
    FailureCause cause;
    std::string words;
  };
  const Case cases[] = {
      {ErrorNumber::AccessDenied, "scratch", FailureCause::LinkedFile,
       "scratch is a link to another file - remove the name scratch (the file it links to stays) "
       "and run again"},
      {ErrorNumber::FileAlreadyConnected, "scratch", FailureCause::KeptFile,
       "scratch holds GSI lines and is never emptied - a survey named scratch? Rename it and run "
       "again"},
      {ErrorNumber::FileAlreadyConnected, "r.csv", FailureCause::KeptFile,
       "this file holds GSI lines and is never replaced by a report - name the report with a "
       "name of its own, such as station.csv"},
  };
  for (const Case &example : cases) {
    const textio::ErrorStop stop(example.number, textio::Statement::Open, example.unit,
                                 example.cause);
    EXPECT_EQ(convert::errorReportMessage(stop), example.words) << example.unit;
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
  // A report with the read-only attribute keeps its number, 6414, and says why.
  const textio::ErrorStop readOnly(textio::ErrorNumber::AccessDenied, textio::Statement::Open,
                                   "out.csv", textio::FailureCause::ReadOnly);
  EXPECT_EQ(convert::errorReportMessage(readOnly),
            "the file is read-only - clear its read-only attribute, or choose another name");
  // A cause's words belong to the numbers it is given with: a file in use
  // that failed to close keeps the words of the close.
  const textio::ErrorStop closing(textio::ErrorNumber::CloseFailed, textio::Statement::Close,
                                  "out.csv", textio::FailureCause::InUse);
  EXPECT_EQ(convert::errorReportMessage(closing),
            convert::errorMessage(textio::ErrorNumber::CloseFailed));
}

} // namespace

namespace {

// A stop at a record of "scratch" names its GSI line after what failed and
// before what it may mean, where the words hold a " - " of their own.
TEST(ErrorMessages, TheGsiLineStandsBeforeTheAdvice) {
  struct Case {
    textio::ErrorNumber number;
    std::uint64_t record;
    std::string words;
  };
  const Case cases[] = {
      {convert::MALFORMED_LINE, 7,
       "a GSI line is not a row of GSI words, or a measured value is not a number (GSI line 7) - "
       "often a file in another layout"},
      {convert::POINT_ID_TOO_LONG, 65536,
       "a GSI-16 point id is longer than 12 characters (GSI line 65536) - the report never cuts "
       "an id"},
      {textio::ErrorNumber::ReadFailed, 52, "the file could not be read (GSI line 52)"},
  };
  for (const Case &example : cases) {
    textio::ErrorStop stop(example.number, textio::Statement::Read, "scratch");
    stop.setRecordNumber(example.record);
    EXPECT_EQ(convert::errorReportMessage(stop), example.words) << example.record;
  }
}

} // namespace
