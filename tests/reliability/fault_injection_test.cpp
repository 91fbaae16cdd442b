// Chosen failures of a whole run, each with everything it leaves behind: a
// read failing in the middle of the GSI file or of "scratch", the disk
// filling up and access refused while "scratch" or the report is written, a
// cut refused, and failures while the units are closed at the end. Each run
// must give the exact error report and exit status 1, show the console as
// the clean run does (its owed line end included), close every file, and
// leave the files holding exactly the bytes that reached them by the block
// rules: the records and report lines before the failure, nothing else.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/error_messages.h"
#include "support/fake_platform.h"
#include "support/program_run.h"
#include "support/test_names.h"
#include "textio/error_stop.h"
#include "textio/unit_table.h"

namespace {

using testing_support::CallKind;
using testing_support::FakePlatform;
using testing_support::Fault;
using testing_support::ProgramRun;
using textio::ErrorNumber;
using textio::FailureCause;

// 40 lines: the GSI file spans five blocks, "scratch" (45 bytes a record,
// '00000001',100.00001,.00001,20000.001,1.001 and its CR LF) one full block
// and a rest, the report (60 bytes a line) two and a rest.
constexpr int LINES = 40;
constexpr std::size_t SCRATCH_RECORD = 45;
constexpr std::size_t REPORT_LINE = 60;
constexpr std::size_t BLOCK = textio::DISK_BUFFER_SIZE;

const std::string EARLIER_SCRATCH = "'99999999',999.99999,999.99999,99999.999,9.999\r\n";
const std::string EARLIER_REPORT = "an earlier report\r\n";

// What a file holds after the run, in terms of the clean run's bytes.
struct Held {
  enum class From { Earlier, Clean } from = From::Clean;
  std::size_t bytes = 0; // of the clean run's content, from its start
};

Held earlier() {
  return {Held::From::Earlier, 0};
}
Held firstBytes(std::size_t bytes) {
  return {Held::From::Clean, bytes};
}

struct FaultCase {
  std::string description;
  CallKind kind;
  std::string target;
  FailureCause cause;
  std::size_t nth; // which call of that kind on that target fails, from 1
  std::string firstLine;
  ErrorNumber number;
  Held scratch;
  Held report;
  // What the message says after the usual words: a failed read of scratch
  // names the GSI line of the record it was reading.
  std::string afterWords;
};

void PrintTo(const FaultCase &example, std::ostream *stream) {
  *stream << example.description;
}

struct Clean {
  std::string gsi;
  std::string scratch;
  std::string report;
  std::string standardOutput;
};

void prepare(FakePlatform &platform, const std::string &gsi) {
  platform.addFile("in.gsi", gsi);
  platform.addFile("scratch", EARLIER_SCRATCH);
  platform.addFile("out.csv", EARLIER_REPORT);
  platform.setStandardInput({"in.gsi\nout.csv\n"});
}

const Clean &cleanRun() {
  static const Clean clean = [] {
    FakePlatform platform;
    const std::string gsi = testing_support::gsiLines(LINES);
    prepare(platform, gsi);
    const ProgramRun run = testing_support::runProgram(platform);
    return Clean{gsi, platform.contents("scratch"), platform.contents("out.csv"),
                 run.standardOutput};
  }();
  return clean;
}

std::string heldBytes(const Held &held, const std::string &earlierContent,
                      const std::string &cleanContent) {
  if (held.from == Held::From::Earlier)
    return earlierContent;
  return cleanContent.substr(0, held.bytes);
}

class FaultInjection : public testing::TestWithParam<FaultCase> {};

TEST(FaultInjectionSetUp, TheCleanRunSpansTheBlocksTheCasesCount) {
  const Clean &clean = cleanRun();
  ASSERT_EQ(clean.scratch.size(), SCRATCH_RECORD * LINES);
  ASSERT_EQ(clean.report.size(), REPORT_LINE * LINES);
  EXPECT_GT(clean.scratch.size(), BLOCK);
  EXPECT_GT(clean.report.size(), 2 * BLOCK);
}

TEST_P(FaultInjection, StopsExactlyAndKeepsWhatReachedTheFiles) {
  const FaultCase &example = GetParam();
  const Clean &clean = cleanRun();
  FakePlatform platform;
  prepare(platform, clean.gsi);
  Fault fault;
  fault.kind = example.kind;
  fault.target = example.target;
  fault.cause = example.cause;
  fault.skip = example.nth - 1;
  platform.injectFault(fault);

  const ProgramRun run = testing_support::runProgram(platform);

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, "\r\n" + example.firstLine + "\r\n- " +
                                   std::string(convert::errorMessage(example.number)) +
                                   example.afterWords + "\r\n");
  // The dialogue was over, and the end of run wrote the console's owed line end.
  EXPECT_EQ(run.standardOutput, clean.standardOutput);
  EXPECT_EQ(platform.contents("scratch"),
            heldBytes(example.scratch, EARLIER_SCRATCH, clean.scratch));
  EXPECT_EQ(platform.contents("out.csv"), heldBytes(example.report, EARLIER_REPORT, clean.report));
  // Nothing else changes.
  EXPECT_EQ(platform.contents("in.gsi"), clean.gsi);
  EXPECT_EQ(platform.fileNames(), (std::vector<std::string>{"in.gsi", "out.csv", "scratch"}));
  EXPECT_EQ(platform.openHandleCount(), 0u);
}

// The GSI lines are 114 bytes: 8 lie wholly in the first block, and the
// ninth needs the second. 22 scratch records fit in a block, the 23rd is
// being put when the first block is written or read again, and so the
// record whose read needs the second block; 17 report lines
// fit in a block and the 18th spans two. Both "scratch" and the report are
// emptied right after the three opens, so a failure from then on never
// leaves an earlier report in place.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultInjection,
    testing::Values(
        FaultCase{"read failing in the middle of the GSI file", CallKind::ReadAt, "in.gsi",
                  FailureCause::Other, 2, "run-time error F6500: READ(in.gsi)",
                  ErrorNumber::ReadFailed, firstBytes(8 * SCRATCH_RECORD), firstBytes(0), ""},
        // The first read of scratch is the look at its open into what an
        // earlier run left there, which its first line decides, before
        // anything is written.
        FaultCase{"read failing at the look into the earlier scratch", CallKind::ReadAt, "scratch",
                  FailureCause::Other, 1, "run-time error F6500: READ(scratch)",
                  ErrorNumber::ReadFailed, earlier(), earlier(), ""},
        FaultCase{"read failing in the middle of scratch", CallKind::ReadAt, "scratch",
                  FailureCause::Other, 3, "run-time error F6500: READ(scratch)",
                  ErrorNumber::ReadFailed, firstBytes(LINES *SCRATCH_RECORD),
                  firstBytes(22 * REPORT_LINE), " (GSI line 23)"},
        FaultCase{"disk full while scratch is written", CallKind::WriteAt, "scratch",
                  FailureCause::DiskFull, 1, "run-time error F6422: WRITE(scratch)",
                  ErrorNumber::DiskFull, firstBytes(0), firstBytes(0), ""},
        FaultCase{"disk full at the rewind of scratch", CallKind::WriteAt, "scratch",
                  FailureCause::DiskFull, 2, "run-time error F6422: REWIND(scratch)",
                  ErrorNumber::DiskFull, firstBytes(BLOCK), firstBytes(0), ""},
        // A report whose write failed is cut back to its whole lines: of
        // the 1024 bytes of the first block, 17 lines of 60.
        FaultCase{"disk full while the report is written", CallKind::WriteAt, "out.csv",
                  FailureCause::DiskFull, 2, "run-time error F6422: WRITE(out.csv)",
                  ErrorNumber::DiskFull, firstBytes(LINES *SCRATCH_RECORD),
                  firstBytes(17 * REPORT_LINE), ""},
        FaultCase{"access refused at the cut of scratch", CallKind::Truncate, "scratch",
                  FailureCause::AccessDenied, 1, "run-time error F6421: WRITE(scratch)",
                  ErrorNumber::WriteRefused, earlier(), earlier(), ""},
        FaultCase{"access refused at the cut of the report", CallKind::Truncate, "out.csv",
                  FailureCause::AccessDenied, 1, "run-time error F6421: WRITE(out.csv)",
                  ErrorNumber::WriteRefused, firstBytes(0), earlier(), ""},
        FaultCase{"access refused at the flush of a full report block", CallKind::WriteAt,
                  "out.csv", FailureCause::AccessDenied, 1, "run-time error F6421: WRITE(out.csv)",
                  ErrorNumber::WriteRefused, firstBytes(LINES *SCRATCH_RECORD), firstBytes(0), ""},
        FaultCase{"access refused at the flush of the rewind", CallKind::WriteAt, "scratch",
                  FailureCause::AccessDenied, 2, "run-time error F6421: REWIND(scratch)",
                  ErrorNumber::WriteRefused, firstBytes(BLOCK), firstBytes(0), ""},
        FaultCase{"disk full at the report's last flush", CallKind::WriteAt, "out.csv",
                  FailureCause::DiskFull, 3, "run-time error F6422: CLOSE(out.csv)",
                  ErrorNumber::DiskFull, firstBytes(LINES *SCRATCH_RECORD),
                  firstBytes(34 * REPORT_LINE), ""},
        FaultCase{"the GSI file failing to close", CallKind::Close, "in.gsi", FailureCause::Other,
                  1, "run-time error F6424: CLOSE(in.gsi)", ErrorNumber::CloseFailed,
                  firstBytes(LINES *SCRATCH_RECORD), firstBytes(LINES *REPORT_LINE), ""},
        FaultCase{"scratch failing to close", CallKind::Close, "scratch", FailureCause::Other, 1,
                  "run-time error F6424: CLOSE(scratch)", ErrorNumber::CloseFailed,
                  firstBytes(LINES *SCRATCH_RECORD), firstBytes(LINES *REPORT_LINE), ""}),
    [](const testing::TestParamInfo<FaultCase> &testInfo) {
      return testing_support::testNameOf(testInfo.param.description);
    });

} // namespace
