// Pass 1 with its lines made into records in place, against the pass with
// every line through the variables: the same scratch file, the same platform
// calls, the same first line whose fields break the rule, and the same stop
// when any one read or write fails, over lines of every length around the
// fields' end and every place of a block's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/error_messages.h"
#include "convert/program.h"
#include "support/fake_platform.h"
#include "support/program_run.h"
#include "textio/runtime.h"

namespace {

using testing_support::CallKind;
using testing_support::FakePlatform;
using testing_support::gsiBlock;

struct PassOutcome {
  int status = 0;
  std::string scratch;
  std::string standardError;
  std::vector<std::string> calls;
  std::uint64_t firstLineWithNonNumberField = 0;
  bool operator==(const PassOutcome &) const = default;
};

template <std::size_t Length> void setName(std::array<char, Length> &variable, std::string name) {
  name.resize(Length, ' ');
  std::copy(name.begin(), name.end(), variable.begin());
}

struct Failure {
  CallKind kind;
  std::size_t nth;
};

PassOutcome runPassOne(const std::string &gsi, bool general, std::optional<Failure> failure) {
  FakePlatform platform;
  platform.addFile("in.gsi", gsi);
  textio::Runtime runtime(platform, convert::errorReportMessage);
  convert::Program program(runtime);
  setName(program.variables().inputName, "in.gsi");
  setName(program.variables().outputName, "out.csv");
  if (failure)
    platform.failCall(failure->kind, textio::FailureCause::Other, failure->nth);
  PassOutcome outcome;
  outcome.status = runtime.run([&] {
    if (general)
      program.runExtractionPassGeneral();
    else
      program.runExtractionPass();
  });
  outcome.scratch = platform.contents("scratch");
  outcome.standardError = platform.standardError();
  for (const testing_support::PlatformCall &call : platform.calls()) {
    outcome.calls.push_back(std::string(testing_support::callKindName(call.kind)) + " " +
                            call.target + " " + std::to_string(call.offset) + " " +
                            std::to_string(call.count) + " " + call.data);
  }
  outcome.firstLineWithNonNumberField = program.firstLineWithNonNumberField();
  return outcome;
}

// The pass on gsi as it stands and with each of its reads and writes
// failing in turn.
void expectSamePassOne(const std::string &gsi) {
  const PassOutcome expected = runPassOne(gsi, true, std::nullopt);
  ASSERT_EQ(expected.status, 0) << expected.standardError;
  ASSERT_EQ(runPassOne(gsi, false, std::nullopt), expected) << gsi;
  for (const CallKind kind : {CallKind::ReadAt, CallKind::WriteAt}) {
    const std::size_t calls = static_cast<std::size_t>(
        std::count_if(expected.calls.begin(), expected.calls.end(), [&](const std::string &call) {
          return call.starts_with(std::string(testing_support::callKindName(kind)) + " ");
        }));
    for (std::size_t nth = 1; nth <= calls; ++nth) {
      const PassOutcome failed = runPassOne(gsi, true, Failure{kind, nth});
      ASSERT_NE(failed.status, 0) << testing_support::callKindName(kind) << " " << nth;
      ASSERT_EQ(runPassOne(gsi, false, Failure{kind, nth}), failed)
          << testing_support::callKindName(kind) << " " << nth << " failing in\n"
          << gsi;
    }
  }
}

// A usual line cut to length, or padded with letters beyond its 112 bytes.
std::string lineOfLength(std::size_t length, int number) {
  std::string line = gsiBlock("0000" + std::to_string(1000 + number), "12345678", "09012345",
                              "00012345", std::to_string(1000 + number));
  line.resize(length, static_cast<char>('a' + number % 26));
  return line;
}

TEST(ExtractionTiers, UsualLinesAtEveryPlaceOfABlockEnd) {
  for (std::size_t first = 0; first < 120; first += 7)
    ASSERT_NO_FATAL_FAILURE(
        expectSamePassOne(lineOfLength(first, 0) + "\r\n" + testing_support::gsiLines(30)));
}

// Lines around the end of the last field (byte 95) and around a block,
// with each record end, an apostrophe in an id, fields that break the rule
// and blank ones, and a last line without a record end.
TEST(ExtractionTiers, LinesOfEveryKindMatchTheLinesThroughTheVariables) {
  std::vector<std::string> lines;
  int number = 0;
  for (const std::size_t length : {0u, 1u, 94u, 95u, 96u, 111u, 112u, 113u, 300u, 1030u, 2100u}) {
    for (const char *end : {"\r\n", "\n", "\r"})
      lines.push_back(lineOfLength(length, ++number) + end);
  }
  lines.push_back(gsiBlock("0000'100", "12345678", "09012345", "00012345", "1500") + "\r\n");
  lines.push_back(gsiBlock("''''''''", "12345678", "09012345", "00012345", "1500") + "\r\n");
  const std::vector<std::string> breaking = {
      gsiBlock("00001002", "1234.567", "09012345", "00012345", "1500") + "\r\n",
      gsiBlock("00001003", "12345678", "        ", "00012345", "150 ") + "\r\n",
      gsiBlock("00001004", "12345678", "09012345", "2*012345", "1500") + "\r\n"};
  std::string middle;
  for (const std::string &line : lines)
    middle += line + testing_support::gsiLines(2);
  for (std::size_t first = 0; first < 120; first += 13) {
    const std::string gsi = lineOfLength(first, 0) + "\r\n" + middle + lineOfLength(112, 99);
    ASSERT_NO_FATAL_FAILURE(expectSamePassOne(gsi)) << "first line " << first;
  }
  // Each line that breaks the rule as the first to, after lines that keep it.
  for (const std::string &line : breaking) {
    ASSERT_NO_FATAL_FAILURE(expectSamePassOne(testing_support::gsiLines(3) + line + middle));
    EXPECT_EQ(runPassOne(testing_support::gsiLines(3) + line, false, std::nullopt)
                  .firstLineWithNonNumberField,
              4u);
  }
}

} // namespace
