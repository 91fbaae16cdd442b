// When a run's console window waits for Enter before it closes: only a
// window made for the run alone, and only when Enter can be read from it.
#include "textio/platform/windows/portable/console_window.h"

#include <gtest/gtest.h>

namespace {

TEST(WaitsForEnterBeforeClosing, OnlyAConsoleOfTheRunsOwnThatItsInputComesFrom) {
  struct Case {
    std::size_t processesOnConsole;
    bool inputIsConsole;
    bool expected;
  };
  const Case cases[] = {
      {1, true, true},   // started from Explorer: the window is the run's
      {2, true, false},  // typed in cmd or PowerShell, which keep the window
      {3, true, false},  // from a script run by cmd
      {1, false, false}, // a window of its own, but answers from a file or pipe
      {2, false, false}, // piped in cmd
      {0, false, false}, // no console at all: a service or a scheduled task
      {0, true, false},  // no console list to be had
  };
  for (const Case &example : cases)
    EXPECT_EQ(
        textio::waitsForEnterBeforeClosing(example.processesOnConsole, example.inputIsConsole),
        example.expected)
        << example.processesOnConsole << " " << example.inputIsConsole;
}

TEST(ClosingPrompt, IsOneLineThatLeavesTheCursorBehindIt) {
  // It follows the run's last line end and must not scroll an error report
  // out of a small window.
  EXPECT_EQ(textio::CLOSING_PROMPT.find_first_of("\r\n"), std::string_view::npos);
  EXPECT_TRUE(textio::CLOSING_PROMPT.ends_with(' '));
}

} // namespace
