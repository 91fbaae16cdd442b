// Files that something outside the run shares: "scratch" with another run in
// the same folder, and a unit that is the file standard output or standard
// error already writes to. Neither may give a report that exits 0 and is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/error_messages.h"
#include "support/fake_platform.h"
#include "support/program_run.h"

namespace {

using testing_support::CallKind;
using testing_support::FakePlatform;
using testing_support::PlatformCall;
using testing_support::ProgramRun;
using textio::StandardStream;

const std::string EARLIER_SCRATCH = "'99999999' 99999999 99999999 99999999 9999\r\n";
const std::string EARLIER_REPORT = "an earlier report\r\n";

std::string notice(std::string_view text) {
  return "\r\n" + std::string(text) + "\r\n";
}

class SharedFiles : public testing::Test {
protected:
  SharedFiles() { prepare(platform); }
  // A GSI file, and a scratch and a report left by an earlier run.
  static void prepare(FakePlatform &files) {
    files.addFile("in.gsi", testing_support::gsiLines(3));
    files.addFile("scratch", EARLIER_SCRATCH);
    files.addFile("out.csv", EARLIER_REPORT);
    files.setStandardInput({"in.gsi\nout.csv\n"});
  }
  // The report of the same run alone in its folder.
  static std::string loneReport() {
    FakePlatform alone;
    alone.addFile("in.gsi", testing_support::gsiLines(3));
    alone.setStandardInput({"in.gsi\nout.csv\n"});
    EXPECT_EQ(testing_support::runProgram(alone).exitStatus, 0);
    return alone.contents("out.csv");
  }
  // Where the first call of kind on target stands in the log, or the log's size.
  std::size_t firstCall(CallKind kind, std::string_view target) const {
    const std::vector<PlatformCall> &log = platform.calls();
    const auto found = std::find_if(log.begin(), log.end(), [&](const PlatformCall &call) {
      return call.kind == kind && call.target == target;
    });
    return static_cast<std::size_t>(found - log.begin());
  }
  FakePlatform platform;
};

TEST_F(SharedFiles, ScratchIsLockedBeforeItIsEmptiedOrWritten) {
  const ProgramRun run = testing_support::runProgram(platform);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  const auto locks = platform.callsOf(CallKind::LockFile, "scratch");
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_EQ(locks[0].count, 0u) << "a lone run does not wait";
  const std::size_t lock = firstCall(CallKind::LockFile, "scratch");
  EXPECT_LT(lock, firstCall(CallKind::Truncate, "scratch"));
  EXPECT_LT(lock, firstCall(CallKind::WriteAt, "scratch"));
  // The report is emptied after scratch is held, never before.
  EXPECT_LT(lock, firstCall(CallKind::Truncate, "out.csv"));
  EXPECT_EQ(platform.contents("out.csv"), loneReport());
}

TEST_F(SharedFiles, ARunThatFindsScratchHeldSaysSoOnceAndWaitsForIt) {
  platform.holdLockElsewhere("scratch");
  const ProgramRun run = testing_support::runProgram(platform);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, notice(convert::scratchWaitNotice(std::nullopt)));
  const auto locks = platform.callsOf(CallKind::LockFile, "scratch");
  ASSERT_EQ(locks.size(), 2u);
  EXPECT_EQ(locks[0].count, 0u);
  EXPECT_EQ(locks[1].count, 1u) << "the second request waits";
  // Nothing of scratch was touched before the wait ended.
  EXPECT_LT(firstCall(CallKind::LockFile, "scratch") + 1, firstCall(CallKind::Truncate, "scratch"));
  EXPECT_EQ(platform.contents("out.csv"), loneReport());
}

// The holder is named when the system tells it; one gone before it could
// be named leaves "another run" alone, with no number.
TEST_F(SharedFiles, TheWaitingNoticeNamesTheHolderOnlyWhenItIsSeen) {
  const std::optional<std::uint64_t> holders[] = {4242, std::nullopt};
  const std::string expected[] = {
      "\r\nwaiting for another run using \"scratch\" in this folder (process 4242) - Ctrl-C "
      "stops the wait\r\n",
      "\r\nwaiting for another run using \"scratch\" in this folder - Ctrl-C stops the wait\r\n",
  };
  for (std::size_t index = 0; index < std::size(holders); ++index) {
    FakePlatform fake;
    prepare(fake);
    fake.holdLockElsewhere("scratch");
    fake.setLockHolder(holders[index]);
    const ProgramRun run = testing_support::runProgram(fake);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError, expected[index]);
  }
}

TEST_F(SharedFiles, WhereLocksAreRefusedTheRunGoesOnAndSaysItIsUnguarded) {
  platform.setLocksUnsupported();
  const ProgramRun run = testing_support::runProgram(platform);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, notice(convert::SCRATCH_UNGUARDED_NOTICE));
  EXPECT_EQ(platform.contents("out.csv"), loneReport());
}

// gsi2csv in.gsi out.csv > out.csv: the console's writes would land in the
// report at the console's own offset. Each unit whose file a standard
// stream writes to is refused at its open, before anything is emptied.
TEST_F(SharedFiles, AUnitThatIsTheFileOfStandardOutputOrErrorIsRefused) {
  struct Case {
    StandardStream stream;
    std::string file;
  };
  for (const Case &item :
       {Case{StandardStream::Output, "out.csv"}, Case{StandardStream::Error, "out.csv"},
        Case{StandardStream::Output, "scratch"}, Case{StandardStream::Output, "in.gsi"}}) {
    FakePlatform fresh;
    prepare(fresh);
    fresh.setStandardStreamFile(item.stream, item.file);
    const ProgramRun run = testing_support::runProgram(fresh);
    EXPECT_EQ(run.exitStatus, 1) << item.file;
    EXPECT_EQ(run.standardError.substr(0, run.standardError.find("\r\n", 2)),
              "\r\nrun-time error F6413: OPEN(" + item.file + ")")
        << item.file;
    EXPECT_EQ(fresh.contents("out.csv"), EARLIER_REPORT) << item.file;
    EXPECT_EQ(fresh.contents("scratch"), EARLIER_SCRATCH) << item.file;
  }
}

} // namespace
