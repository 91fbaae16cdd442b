// The end of run after a normal end, after an error stop and after a
// floating-point trap.
#include "textio/runtime.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "textio/platform/process.h"

namespace {

using testing_support::FakePlatform;

// The words a program gives its reports, here one text for every number.
std::string testMessage(const textio::ErrorStop &) {
  return "the test's message";
}
std::string_view testMathMessage(textio::MathFault) {
  return "the test's words";
}

TEST(Runtime, AnErrorStopIsReportedAndTheEndOfRunStillRuns) {
  FakePlatform platform;
  textio::Runtime runtime(platform, testMessage);
  int status = runtime.run([&] {
    runtime.console().writeConsoleRecord(" text", textio::FormatEnd::Plain);
    runtime.units().openUnit(200, "scratch");
    runtime.units().beginFileWrite(200);
    runtime.units().putChars(200, "kept");
    runtime.units().endRecord(200);
    textio::errorStop(textio::ErrorNumber::ReadFailed, textio::Statement::Read, "scratch");
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(platform.standardError(),
            "\r\nrun-time error F6500: READ(scratch)\r\n- the test's message\r\n");
  EXPECT_EQ(platform.contents("scratch"), "kept\r\n");
  EXPECT_EQ(platform.standardOutput(), "text\r\n");
  EXPECT_EQ(platform.openHandleCount(), 0u);
}

TEST(Runtime, ARunOfSeveralKeepsItsNoticesAndReportsAsLinesButTheNoticeOfAWait) {
  FakePlatform platform;
  textio::Runtime runtime(platform, testMessage);
  runtime.keepMessages();
  const int status = runtime.run([&] {
    runtime.writeNotice("3 lines left out");
    runtime.writeNoticeNow("waiting for the other run");
    textio::errorStop(textio::ErrorNumber::ReadFailed, textio::Statement::Read, "a.gsi");
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(platform.standardError(), "\r\nwaiting for the other run\r\n");
  EXPECT_EQ(runtime.keptNotices(), std::vector<std::string>{"3 lines left out"});
  EXPECT_EQ(runtime.keptErrors(),
            std::vector<std::string>{"run-time error F6500: READ(a.gsi) - the test's message"});
}

TEST(Runtime, AReportWithoutMessageEndsAfterTheParenthesis) {
  textio::ErrorStop unknown(static_cast<textio::ErrorNumber>(6999), textio::Statement::Close, "x");
  const textio::MessageLookup none = [](const textio::ErrorStop &) { return std::string(); };
  EXPECT_EQ(textio::formatErrorReport(unknown, none), "\r\nrun-time error F6999: CLOSE(x)\r\n");
  EXPECT_EQ(textio::formatErrorReport(unknown, nullptr), "\r\nrun-time error F6999: CLOSE(x)\r\n");
  EXPECT_EQ(textio::formatErrorLine(unknown, none), "run-time error F6999: CLOSE(x)");
}

TEST(Runtime, TheMathReportHasNoUnit) {
  EXPECT_EQ(textio::formatMathReport(textio::MathFault::Overflow, testMathMessage),
            "\r\nrun-time error M6203: MATH\r\n- the test's words\r\n");
  EXPECT_EQ(textio::formatMathReport(textio::MathFault::DivisionByZero, nullptr),
            "\r\nrun-time error M6202: MATH\r\n");
}

// A trap of each enabled kind (invalid operation, division by zero,
// overflow), in a child process with the real platform: the report in its M
// form, then the end of run, then status 1.
TEST(RuntimeDeathTest, EveryEnabledFloatingPointTrapEndsTheRunThroughTheErrorStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    double (*calculate)(double, double);
    double left;
    double right;
    std::string report;
  };
  const Case cases[] = {
      {[](double a, double b) { return a / b; }, 0.0, 0.0,
       "run-time error M6201: MATH\r\n- the test's words"},
      {[](double a, double b) { return a / b; }, 1.0, 0.0,
       "run-time error M6202: MATH\r\n- the test's words"},
      {[](double a, double b) { return a * b; }, 1e308, 10.0,
       "run-time error M6203: MATH\r\n- the test's words"},
  };
  for (const Case &item : cases) {
    EXPECT_EXIT(
        {
          std::unique_ptr<textio::Platform> platform = textio::makeProcessPlatform(0, nullptr);
          textio::Runtime runtime(*platform, testMessage, testMathMessage);
          runtime.becomeProcessRuntime();
          textio::prepareProcess(textio::Runtime::onMathTrap);
          runtime.run([&item] {
            volatile double left = item.left;
            volatile double right = item.right;
            volatile double result = item.calculate(left, right);
            (void)result;
          });
        },
        testing::ExitedWithCode(1), item.report);
  }
}

} // namespace
