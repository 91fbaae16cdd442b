// Inputs that once lost or corrupted data while the run ended as if all were
// well: lines ended by CR alone, a GSI file that is a pipe or reports no
// size, names longer than a variable or an open takes, apostrophes in the
// point id, a failed device write, and a failure in pass 1 with an earlier
// report on disk. Each now converts every line or stops with one report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/error_messages.h"
#include "support/fake_platform.h"
#include "support/line_ends.h"
#include "support/program_run.h"
#include "textio/error_stop.h"
#include "textio/unit_names.h"
#include "textio/unit_table.h"

namespace {

using testing_support::CallKind;
using testing_support::FakePlatform;
using testing_support::gsiBlock;
using testing_support::gsiLines;
using testing_support::PlatformCall;
using testing_support::ProgramRun;
using textio::Access;
using textio::ErrorNumber;

const std::string EARLIER_REPORT = "an earlier report\r\n";

class NoSilentLoss : public testing::Test {
protected:
  ProgramRun run(const std::string &answers) {
    platform.setStandardInput({answers});
    return testing_support::runProgram(platform);
  }
  // The report of the same GSI lines with CR LF line ends, from a fresh run.
  static std::string reportOf(const std::string &gsi) {
    FakePlatform clean;
    clean.addFile("in.gsi", gsi);
    clean.setStandardInput({"in.gsi\nout.csv\n"});
    EXPECT_EQ(testing_support::runProgram(clean).exitStatus, 0);
    return clean.contents("out.csv");
  }
  static std::string firstLineOf(const std::string &standardError) {
    return standardError.substr(2, standardError.find("\r\n", 2) - 2);
  }
  FakePlatform platform;
};

TEST_F(NoSilentLoss, LinesEndedByCrAloneAreConvertedLineByLine) {
  // 30 lines of 113 bytes with CR alone: some CRs end a 1024-byte block.
  const std::string lines = gsiLines(30);
  const std::string expected = reportOf(lines);
  for (const std::string lineEnd : {"\r", "\n", "\r\n"}) {
    FakePlatform fresh;
    fresh.addFile("in.gsi", testing_support::withLineEnds(lines, lineEnd));
    fresh.setStandardInput({"in.gsi\nout.csv\n"});
    const ProgramRun outcome = testing_support::runProgram(fresh);
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
    EXPECT_EQ(fresh.contents("out.csv"), expected) << "line end " << lineEnd.size();
  }
}

TEST_F(NoSilentLoss, ACrInsideALineStartsTheNextRecord) {
  const std::string first = gsiBlock("00000001", "10000001", "00000001", "20000001", "1001");
  const std::string second = gsiBlock("00000002", "10000002", "00000002", "20000002", "1002");
  platform.addFile("in.gsi", first + "\r" + second + "\r\n");
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(platform.contents("out.csv"), reportOf(first + "\r\n" + second + "\r\n"));
}

TEST_F(NoSilentLoss, AGsiPipeIsReadWholeInTheDirectionItIsUsed) {
  const std::string lines = gsiLines(25);
  // A pipe hands its bytes over in pieces of its own size.
  std::vector<std::string> chunks;
  for (std::size_t at = 0; at < lines.size(); at += 700)
    chunks.push_back(lines.substr(at, 700));
  platform.addPipe("in.gsi", chunks);
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(platform.contents("out.csv"), reportOf(lines));
  const auto opens = platform.callsOf(CallKind::Open, "in.gsi");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].access, Access::ReadOnly);
  EXPECT_EQ(platform.callCount(CallKind::ReadAt, "in.gsi"), 0u);
}

TEST_F(NoSilentLoss, AFileThatReportsNoSizeIsReadToItsEnd) {
  const std::string lines = gsiLines(12);
  platform.addSizelessFile("in.gsi", lines);
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(platform.contents("out.csv"), reportOf(lines));
}

TEST_F(NoSilentLoss, AReportPipeIsWrittenThroughWithoutACut) {
  const std::string lines = gsiLines(40);
  platform.addFile("in.gsi", lines);
  platform.addPipe("out.csv");
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(platform.contents("out.csv"), reportOf(lines));
  const auto opens = platform.callsOf(CallKind::Open, "out.csv");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].access, Access::WriteOnly);
  EXPECT_EQ(platform.callCount(CallKind::Truncate, "out.csv"), 0u);
  // Whole blocks while writing goes on, the rest at the close.
  const auto writes = platform.callsOf(CallKind::Write, "out.csv");
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].count, textio::DISK_BUFFER_SIZE);
  EXPECT_EQ(writes[1].count, textio::DISK_BUFFER_SIZE);
}

TEST_F(NoSilentLoss, AScratchThatIsAPipeIsRefusedBeforeItIsOpened) {
  platform.addFile("in.gsi", gsiLines(3));
  platform.addPipe("scratch");
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(firstLineOf(outcome.standardError), "run-time error F6414: OPEN(scratch)");
  EXPECT_EQ(platform.callCount(CallKind::Open, "scratch"), 0u);
  EXPECT_FALSE(platform.hasFile("out.csv"));
}

TEST_F(NoSilentLoss, LongNamesReachTheOpenWhole) {
  const std::string longest = std::string(255, 'n') + ".csv";
  platform.addFile("in.gsi", gsiLines(2));
  // A file whose name is the first 112 characters must not be touched.
  platform.addFile(longest.substr(0, 112), "precious\r\n");
  const ProgramRun outcome = run("in.gsi\n" + longest + "\n");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_EQ(platform.contents(longest), reportOf(gsiLines(2)));
  EXPECT_EQ(platform.contents(longest.substr(0, 112)), "precious\r\n");
}

TEST_F(NoSilentLoss, NamesLongerThanAnOpenTakesAreRefusedBeforeAnythingIsCreated) {
  const std::string tooLong = std::string(260, 'x');
  const std::string delimitedWithBlanks = "'   " + std::string(257, 'y') + "  '";
  struct Case {
    std::string answers;
    std::vector<std::string> arguments;
    std::string shown;
  };
  const Case cases[] = {
      {"in.gsi\n" + tooLong + "\n", {}, tooLong},
      {"in.gsi\n" + tooLong + "zzz\n", {}, tooLong}, // the reader keeps 260 of it
      {"in.gsi\n" + delimitedWithBlanks + "\n", {}, std::string(257, 'y')},
      {"in.gsi\n,\n", {tooLong + "abc"}, tooLong + "abc"},
      // Asked for at the prompt: leading blanks are not counted.
      {"in.gsi\n,\n  " + std::string(259, 'w') + "\n", {}, std::string(259, 'w')},
      {"in.gsi\n,\n" + std::string(2000, 'v') + "\n", {}, std::string(1024, 'v')},
  };
  for (const Case &item : cases) {
    FakePlatform fresh;
    fresh.addFile("in.gsi", gsiLines(2));
    fresh.setArguments(item.arguments);
    fresh.setStandardInput({item.answers});
    const ProgramRun outcome = testing_support::runProgram(fresh);
    const std::string shown = item.shown;
    if (shown.size() <= textio::MAX_FILE_NAME_LENGTH) {
      // Up to 259 bytes a name works.
      EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
      EXPECT_TRUE(fresh.hasFile(shown));
      continue;
    }
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(firstLineOf(outcome.standardError), "run-time error F6412: OPEN(" + shown + ")")
        << item.answers.substr(0, 20);
    // A report name known before the opens is refused before any of them;
    // one asked for at the report's open finds "scratch" created, and empty.
    const bool askedAtItsOpen = item.arguments.empty() && item.answers.starts_with("in.gsi\n,\n");
    if (!askedAtItsOpen) {
      EXPECT_EQ(fresh.fileNames(), (std::vector<std::string>{"in.gsi"}));
      continue;
    }
    EXPECT_EQ(fresh.fileNames(), (std::vector<std::string>{"in.gsi", "scratch"}));
    EXPECT_EQ(fresh.contents("scratch"), "");
  }
}

TEST_F(NoSilentLoss, ApostrophesInThePointIdAreWrittenTwiceAndReadBackAsTheyStood) {
  const std::string ids[] = {"0000001'", "00'00002", "''''''''", "'0000004"};
  std::string gsi;
  for (const std::string &id : ids)
    gsi += gsiBlock(id, "10000001", "00000001", "20000001", "1001") + "\r\n";
  platform.addFile("in.gsi", gsi);
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  const std::string values = ",100.00001,.00001,20000.001,1.001\r\n";
  EXPECT_EQ(platform.contents("scratch"), "'0000001'''" + values + "'00''00002'" + values +
                                              "''''''''''''''''''" + values + "'''0000004'" +
                                              values);
  const std::string numbers = ",   100.00001,      .00001,20000.001,    1.001\r\n";
  EXPECT_EQ(platform.contents("out.csv"), "    0000001'" + numbers + "    00'00002" + numbers +
                                              "    ''''''''" + numbers + "    '0000004" + numbers);
}

TEST_F(NoSilentLoss, AFailedWriteToTheConsoleAsReportIsReportedOnce) {
  // The writes of the dialogue, counted in a run that discards its report:
  // all of them but the console's last line end.
  FakePlatform discarding;
  discarding.addFile("in.gsi", gsiLines(3));
  discarding.setStandardInput({"in.gsi\nnul\n"});
  ASSERT_EQ(testing_support::runProgram(discarding).exitStatus, 0);
  const std::string standardOutput(testing_support::STANDARD_OUTPUT);
  const std::size_t dialogueWrites = discarding.callCount(CallKind::Write, standardOutput) - 1;

  // Standard output goes away after the dialogue, at the report's first line.
  platform.addFile("in.gsi", gsiLines(3));
  platform.setStandardInput({"in.gsi\ncon\n"});
  testing_support::Fault fault;
  fault.kind = CallKind::Write;
  fault.target = standardOutput;
  fault.cause = textio::FailureCause::BrokenPipe;
  fault.skip = dialogueWrites;
  fault.times = testing_support::ALWAYS;
  platform.injectFault(fault);
  const ProgramRun outcome = testing_support::runProgram(platform);
  EXPECT_EQ(outcome.exitStatus, 1);
  // The words say why: the console's reader has gone.
  EXPECT_EQ(outcome.standardError, "\r\nrun-time error F6423: WRITE(con)\r\n- the pipe's reader "
                                   "has gone - nothing reads what is written to it any more\r\n");
}

TEST_F(NoSilentLoss, AFailureInPass1LeavesNoEarlierReport) {
  // The GSI file's first read fails, once the three files are open.
  platform.addFile("in.gsi", gsiLines(3));
  platform.addFile("out.csv", EARLIER_REPORT);
  testing_support::Fault fault;
  fault.kind = CallKind::ReadAt;
  fault.target = "in.gsi";
  platform.injectFault(fault);
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(firstLineOf(outcome.standardError), "run-time error F6500: READ(in.gsi)");
  EXPECT_EQ(platform.contents("out.csv"), "");
}

TEST_F(NoSilentLoss, ADeviceAsTheGsiFileStopsAtItsOpenAndKeepsTheEarlierReport) {
  platform.addFile("out.csv", EARLIER_REPORT);
  const ProgramRun outcome = run("nul\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(firstLineOf(outcome.standardError), "run-time error F6401: OPEN(nul)");
  EXPECT_EQ(platform.contents("out.csv"), EARLIER_REPORT);
  EXPECT_FALSE(platform.hasFile("scratch"));
}

TEST_F(NoSilentLoss, ARunThatStopsAtAnOpenLeavesTheReportUntouched) {
  platform.addFile("out.csv", EARLIER_REPORT);
  const ProgramRun outcome = run("absent.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(firstLineOf(outcome.standardError), "run-time error F6416: OPEN(absent.gsi)");
  EXPECT_EQ(platform.contents("out.csv"), EARLIER_REPORT);
}

TEST_F(NoSilentLoss, AReadOnlyReportIsRefusedAtItsOpen) {
  platform.addFile("in.gsi", gsiLines(3));
  platform.addReadOnlyFile("out.csv", EARLIER_REPORT);
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(firstLineOf(outcome.standardError), "run-time error F6414: OPEN(out.csv)");
  // Nothing of the GSI file was read: the refusal came before pass 1.
  EXPECT_EQ(platform.callCount(CallKind::ReadAt, "in.gsi"), 0u);
  EXPECT_EQ(platform.contents("out.csv"), EARLIER_REPORT);
}

TEST_F(NoSilentLoss, AReportHeldOpenBySpreadsheetIsInUseAtItsOpen) {
  platform.addFile("in.gsi", gsiLines(3));
  platform.addFile("out.csv", EARLIER_REPORT);
  platform.holdOpenElsewhere("out.csv");
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.standardError,
            "\r\nrun-time error F6414: OPEN(out.csv)\r\n- the file is in use by another program "
            "- close it there and run again\r\n");
  // Only the look at its first bytes, whether it is a survey, reads it; each
  // open that would connect it asks for writing.
  const std::vector<PlatformCall> opens = platform.callsOf(CallKind::Open, "out.csv");
  ASSERT_FALSE(opens.empty());
  EXPECT_EQ(opens.front().access, Access::ReadOnly);
  for (std::size_t index = 1; index < opens.size(); ++index)
    EXPECT_NE(opens[index].access, Access::ReadOnly);
  EXPECT_EQ(platform.contents("out.csv"), EARLIER_REPORT);
}

TEST_F(NoSilentLoss, TheGsiFileIsOpenedForReadingOnly) {
  platform.addFile("in.gsi", gsiLines(3));
  const ProgramRun outcome = run("in.gsi\nout.csv\n");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  const auto opens = platform.callsOf(CallKind::Open, "in.gsi");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].access, Access::ReadOnly);
}

} // namespace

namespace {

// The end of the process that an interrupt brings, as the fake plays it.
struct EndedByInterrupt {};

// Notes what an interrupt would cut at the lock and at each read of the
// answers, and plays an interrupt once the report's nth block is written
// (the nth move of the cut after its start), or while the scratch or report
// block after the nth 1024-byte block of the run is being written, before
// the cut has moved.
class InterruptedRun : public FakePlatform {
public:
  enum class At { AfterReportBlock, DuringBlockWrite };
  InterruptedRun(At at, std::size_t nth) : at_(at), nth_(nth) {}

  std::vector<std::optional<std::uint64_t>> cutAtLock;
  std::vector<std::optional<std::uint64_t>> cutAtQuestion;

  textio::LockOutcome lockFile(textio::FileHandle handle, bool wait) override {
    cutAtLock.push_back(interruptCutLength());
    return FakePlatform::lockFile(handle, wait);
  }
  textio::Outcome<std::size_t> read(textio::FileHandle handle, char *buffer,
                                    std::size_t count) override {
    cutAtQuestion.push_back(interruptCutLength());
    return FakePlatform::read(handle, buffer, count);
  }
  textio::FailureCause writeAt(textio::FileHandle handle, std::uint64_t offset, const char *data,
                               std::size_t count) override {
    const textio::FailureCause cause = FakePlatform::writeAt(handle, offset, data, count);
    if (at_ == At::DuringBlockWrite && count == textio::DISK_BUFFER_SIZE && ++seen_ == nth_)
      endByInterrupt();
    return cause;
  }
  void cutAtInterrupt(textio::FileHandle handle, std::uint64_t length) override {
    FakePlatform::cutAtInterrupt(handle, length);
    // The first call starts the cut at the emptied report.
    if (at_ == At::AfterReportBlock && ++seen_ == nth_ + 1)
      endByInterrupt();
  }

private:
  [[noreturn]] void endByInterrupt() {
    interrupt();
    throw EndedByInterrupt{};
  }
  At at_;
  std::size_t nth_;
  std::size_t seen_ = 0;
};

// 40 GSI lines: "scratch" has one full block, the report (60 bytes a line)
// two, which end in the middle of lines 18 and 35. An interrupt once the
// report's first block is written leaves 17 whole lines, once its second is,
// 34; one during the write of the second, before its lines count as
// written, 17. One at a question or at the lock, before the report is
// emptied, cuts nothing.
TEST(NoSilentLossAtAnInterrupt, TheReportKeepsItsWholeLinesAndNothingIsCutBeforeTheEmptying) {
  using At = InterruptedRun::At;
  struct Case {
    At at;
    std::size_t nth;
    std::uint64_t reportLength;
  };
  const Case cases[] = {
      {At::AfterReportBlock, 1, 1020},
      {At::AfterReportBlock, 2, 2040},
      {At::DuringBlockWrite, 3, 1020},
  };
  for (const Case &example : cases) {
    InterruptedRun platform(example.at, example.nth);
    platform.addFile("in.gsi", gsiLines(40));
    platform.addFile("out.csv", "an earlier report\r\n");
    platform.setStandardInput({"in.gsi\n", "out.csv\n"});
    EXPECT_THROW(testing_support::runProgram(platform), EndedByInterrupt);
    EXPECT_EQ(platform.sizeOf("out.csv"), example.reportLength) << example.nth;
    EXPECT_TRUE(platform.contents("out.csv").ends_with("\r\n")) << example.nth;
    for (const auto &cut : platform.cutAtQuestion)
      EXPECT_EQ(cut, std::nullopt);
    ASSERT_EQ(platform.cutAtLock.size(), 1u);
    EXPECT_EQ(platform.cutAtLock[0], std::nullopt);
  }
}

// The same 40 lines with an observations table: a header of 153 bytes, rows
// 1-9 of 63 and the rest of 64, so that rows end at 976 (row 13) before the
// table's first block ends and at 2000 (row 29) before its second. After
// the two full blocks of "scratch", the full blocks are written in the order
// table, report, table, report; an interrupt while one of them is written
// cuts each file back to what the blocks before it gave it whole.
TEST(NoSilentLossAtAnInterrupt, TheTableKeepsItsWholeRowsBesideTheReportsWholeLines) {
  using At = InterruptedRun::At;
  struct Case {
    std::size_t nth;
    std::uint64_t tableLength;
    std::string lastRow;
    std::uint64_t reportLength;
  };
  const Case cases[] = {
      {3, 0, "", 0},
      {4, 976, "13,,1.450,00000013,100.00013,0.00013,20000.013,,,1.013,dms,m,,\r\n", 0},
      {5, 976, "13,,1.450,00000013,100.00013,0.00013,20000.013,,,1.013,dms,m,,\r\n", 1020},
      {6, 2000, "29,,1.450,00000029,100.00029,0.00029,20000.029,,,1.029,dms,m,,\r\n", 1020},
  };
  for (const Case &example : cases) {
    InterruptedRun platform(At::DuringBlockWrite, example.nth);
    platform.addFile("in.gsi", gsiLines(40));
    platform.addFile("obs.csv", "an earlier table\r\n");
    platform.setArguments({"--observations", "obs.csv"});
    platform.setStandardInput({"in.gsi\n", "out.csv\n"});
    EXPECT_THROW(testing_support::runProgram(platform), EndedByInterrupt);
    const std::string table = platform.contents("obs.csv");
    EXPECT_EQ(table.size(), example.tableLength) << example.nth;
    EXPECT_TRUE(table.ends_with(example.lastRow)) << example.nth;
    EXPECT_EQ(platform.sizeOf("out.csv"), example.reportLength) << example.nth;
  }
}

} // namespace
