// Every platform call of a whole run failed in turn. A clean run of a small
// conversion is logged; then the run is repeated once per call of that log,
// with exactly that call failing for a cause that fits it. Each repetition
// must end in the error stop that belongs to that call, or, where a failure
// is harmless by the rules (a console write, a failed identity probe),
// complete exactly as the clean run did. Whatever happens: no crash, no
// other exception, no open handle left, the GSI file unchanged, and never
// exit status 0 with a report or "scratch" that differs from the clean run's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/error_messages.h"
#include "support/fake_platform.h"
#include "support/program_run.h"
#include "textio/error_stop.h"

namespace {

using testing_support::CallKind;
using testing_support::FakePlatform;
using testing_support::Fault;
using testing_support::PlatformCall;
using testing_support::ProgramRun;
using textio::ErrorNumber;
using textio::FailureCause;
using textio::Statement;

// The scratch record of each line of gsiLines and its CR LF:
// '00000001',100.00001,.00001,20000.001,1.001
constexpr std::size_t SCRATCH_RECORD_WITH_END = 45;

const std::string EARLIER_SCRATCH = "'99999999',999.99999,999.99999,99999.999,9.999\r\n";
const std::string EARLIER_REPORT = "an earlier report\r\n";
const std::string ANSWERS = "in.gsi\nout.csv\n";

struct Files {
  std::string gsi;
  std::string scratch;
  std::string report;
};

// What one faulty run must give.
struct Expectation {
  // Status 0 with the clean run's files; the console may miss the bytes of
  // the failed write.
  bool completes = false;
  ErrorNumber number = ErrorNumber::ReadFailed;
  Statement statement = Statement::Read;
  std::string unit;
  // A pipe's refill may be the end-of-file test's or a read's: either label.
  std::optional<Statement> orStatement;
  // What a run that completes says on standard error.
  std::string notice;
  // A failed read of scratch names the GSI line of the record it reads.
  std::optional<std::uint64_t> gsiLine;
  // The platform's cause, where it chooses the words of the report.
  FailureCause cause = FailureCause::None;
};

Expectation completes() {
  Expectation expected;
  expected.completes = true;
  return expected;
}

Expectation stops(ErrorNumber number, Statement statement, std::string unit) {
  return Expectation{false,        number, statement,    std::move(unit),
                     std::nullopt, {},     std::nullopt, FailureCause::None};
}

// The runs: a number of GSI lines, and whether the GSI file and the report
// are pipes rather than regular files.
struct Setting {
  int lines;
  bool pipes;
};

void PrintTo(const Setting &setting, std::ostream *stream) {
  *stream << setting.lines << (setting.pipes ? " lines through pipes" : " lines");
}

// A pipe hands the GSI file over in pieces that do not end with its lines.
constexpr std::size_t PIPE_PIECE = 700;

// The words of the report, written out here by its number, and for
// "scratch" by its own words where they differ; a failed read of scratch
// names its GSI line.
std::string reportWords(const Expectation &expected, Statement) {
  const bool scratch = expected.unit == "scratch";
  std::string words;
  switch (expected.number) {
  case ErrorNumber::InvalidName:
    words = "the system rejects this file name, or it is longer than 259 bytes";
    break;
  case ErrorNumber::FileAlreadyConnected:
    words = "its drive cannot tell whether this is a file named before - copy it to a local drive";
    break;
  case ErrorNumber::AccessDenied:
    words = scratch ? "access denied to \"scratch\" - the current folder may not be writable (or "
                      "\"scratch\" is a folder)"
                    : "access denied - a folder, a file you may not open, or a pipe named as "
                      "\"scratch\"";
    break;
  case ErrorNumber::FileNotFound:
    words = scratch ? "\"scratch\" cannot be created - the current folder cannot hold files (as "
                      "/proc), or it was removed"
                    : "no such file, or a folder of the name does not exist";
    break;
  case ErrorNumber::TooManyOpenFiles:
    words = "too many files are open";
    break;
  case ErrorNumber::OpenFailed:
    words = "the file could not be opened";
    break;
  case ErrorNumber::WriteRefused:
    words = "the file may not be written - is it read-only?";
    break;
  case ErrorNumber::DiskFull:
    words = "the disk is full";
    break;
  case ErrorNumber::WriteFailed:
    words = "the file could not be written";
    break;
  case ErrorNumber::CloseFailed:
    words = "the file could not be closed";
    break;
  case ErrorNumber::ReadFailed:
    words = "the file could not be read";
    break;
  default:
    ADD_FAILURE() << "no words written out for " << static_cast<int>(expected.number);
    break;
  }
  if (expected.gsiLine)
    words += " (GSI line " + std::to_string(*expected.gsiLine) + ")";
  return words;
}

// The report's first line and the rest, built here rather than by the
// runtime's formatter, so that a wrong label or number shows as such.
std::string errorReport(const Expectation &expected, Statement statement) {
  static const char *const LABELS[] = {": OPEN(",   ": READ(", ": WRITE(",
                                       ": REWIND(", ": EOF(",  ": CLOSE("};
  return "\r\nrun-time error F" + std::to_string(static_cast<int>(expected.number)) +
         LABELS[static_cast<int>(statement)] + expected.unit + ")\r\n- " +
         reportWords(expected, statement) + "\r\n";
}

bool followedBy(const std::vector<PlatformCall> &log, std::size_t index, CallKind kind) {
  return index + 1 < log.size() && log[index + 1].kind == kind &&
         log[index + 1].target == log[index].target;
}

// Whether the file of the call at index was emptied before it.
bool afterCutOfItsFile(const std::vector<PlatformCall> &log, std::size_t index) {
  for (std::size_t earlier = 0; earlier < index; ++earlier) {
    if (log[earlier].kind == CallKind::Truncate && log[earlier].target == log[index].target)
      return true;
  }
  return false;
}

bool afterFirstClose(const std::vector<PlatformCall> &log, std::size_t index) {
  for (std::size_t earlier = 0; earlier < index; ++earlier) {
    if (log[earlier].kind == CallKind::Close)
      return true;
  }
  return false;
}

// Whether the last open of the closed file before index was for reading
// only, and by a name that is read from nowhere else: the report's probe.
bool openedForReadingOnly(const std::vector<PlatformCall> &log, std::size_t index) {
  for (std::size_t earlier = index; earlier-- > 0;) {
    if (log[earlier].kind == CallKind::Open && log[earlier].target == log[index].target)
      return log[earlier].access == textio::Access::ReadOnly && log[index].target == "out.csv";
  }
  return false;
}

ErrorNumber writeError(FailureCause cause) {
  if (cause == FailureCause::AccessDenied)
    return ErrorNumber::WriteRefused;
  if (cause == FailureCause::DiskFull)
    return ErrorNumber::DiskFull;
  return ErrorNumber::WriteFailed;
}

// The outcome the rules give when call index of the clean log fails with
// cause, the rest of the run being as clean as before.
Expectation expectedFor(const std::vector<PlatformCall> &log, std::size_t index, FailureCause cause,
                        bool pipes) {
  const PlatformCall &call = log[index];
  const std::string &target = call.target;
  const bool pipe = pipes && (target == "in.gsi" || target == "out.csv");
  switch (call.kind) {
  case CallKind::ProbeName:
    // A name query that failed is no proof that the name is missing: the
    // open stops with the query's cause.
    return stops(ErrorNumber::OpenFailed, Statement::Open, target);
  case CallKind::LockFile: {
    // A lock refused: the run goes on unguarded, and says so.
    Expectation expected = completes();
    expected.notice = "\r\n" + std::string(convert::SCRATCH_UNGUARDED_NOTICE) + "\r\n";
    return expected;
  }
  case CallKind::Open:
    // A pipe has its one attempt, for its one direction.
    if (pipe)
      return stops(cause == FailureCause::NotFound ? ErrorNumber::FileNotFound
                                                   : ErrorNumber::AccessDenied,
                   Statement::Open, target);
    // Only the report, which is never read, has a second attempt: writing
    // only. The GSI file is opened for reading only and "scratch", which is
    // read back, for both; each has that one attempt.
    if (target == "out.csv")
      return completes();
    {
      Expectation expected = stops(cause == FailureCause::NotFound ? ErrorNumber::FileNotFound
                                                                   : ErrorNumber::AccessDenied,
                                   Statement::Open, target);
      expected.cause = cause;
      return expected;
    }
  case CallKind::ReadAt: {
    Expectation expected = stops(ErrorNumber::ReadFailed, Statement::Read, target);
    // Pass 2 reads scratch, and the refill at an offset is for the record
    // that holds the byte there. Before its cut, the read is the look at
    // its open at what the earlier "scratch" holds, which has no GSI line.
    if (target == "scratch" && afterCutOfItsFile(log, index))
      expected.gsiLine = call.offset / SCRATCH_RECORD_WITH_END + 1;
    return expected;
  }
  case CallKind::FileSize:
    if (followedBy(log, index, CallKind::Truncate))
      return stops(writeError(cause), Statement::Write, target);
    return stops(ErrorNumber::ReadFailed, Statement::EndOfFileTest, target);
  case CallKind::Truncate:
    return stops(writeError(cause), Statement::Write, target);
  case CallKind::WriteAt:
    if (call.count == textio::DISK_BUFFER_SIZE)
      return stops(writeError(cause), Statement::Write, target);
    if (followedBy(log, index, CallKind::Close))
      return stops(writeError(cause), Statement::Close, target);
    return stops(writeError(cause), Statement::Rewind, target);
  case CallKind::Close:
    // The report is first opened for reading only, to see whether it is a
    // file that is never replaced: that handle loses nothing at its close.
    if (openedForReadingOnly(log, index))
      return completes();
    return stops(ErrorNumber::CloseFailed, Statement::Close, target);
  case CallKind::Read:
    if (pipe) {
      Expectation expected = stops(ErrorNumber::ReadFailed, Statement::Read, target);
      expected.orStatement = Statement::EndOfFileTest;
      return expected;
    }
    return stops(ErrorNumber::ReadFailed, Statement::Read, std::string(textio::CONSOLE_NAME));
  case CallKind::Write:
    if (pipe) {
      if (call.count == textio::DISK_BUFFER_SIZE)
        return stops(writeError(cause), Statement::Write, target);
      return stops(writeError(cause), Statement::Close, target);
    }
    // The console's last line end belongs to a run that is over; any other
    // console failure but a refusal or a write of nothing is ignored.
    if (afterFirstClose(log, index) || cause == FailureCause::Other)
      return completes();
    return stops(writeError(cause), Statement::Write, std::string(textio::CONSOLE_NAME));
  case CallKind::ProbeIdentity:
    // A file whose probe failed is probed again, once: another run may have
    // made it just after the probe found nothing. Its second answer tells
    // it from the others (a file that never gives one is not risked, as the
    // unit table's own tests show); a pipe is never the same file as
    // another unit's.
    return completes();
  default:
    // The handle's identity falls back to the probe; the other calls
    // cannot fail.
    return completes();
  }
}

// The causes each kind of call is failed with.
std::vector<FailureCause> causesFor(CallKind kind) {
  switch (kind) {
  case CallKind::Open:
    return {FailureCause::AccessDenied, FailureCause::NotFound};
  case CallKind::WriteAt:
  case CallKind::Write:
    return {FailureCause::DiskFull, FailureCause::AccessDenied, FailureCause::Other};
  case CallKind::Truncate:
    return {FailureCause::AccessDenied, FailureCause::DiskFull};
  default:
    return {FailureCause::Other};
  }
}

bool isPrefix(const std::string &part, const std::string &whole) {
  return whole.compare(0, part.size(), part) == 0 && part.size() <= whole.size();
}

class FaultLoop : public testing::TestWithParam<Setting> {
protected:
  void prepare(FakePlatform &platform) const {
    platform.addFile("scratch", EARLIER_SCRATCH);
    platform.setStandardInput({ANSWERS});
    if (!GetParam().pipes) {
      platform.addFile("in.gsi", gsi);
      platform.addFile("out.csv", EARLIER_REPORT);
      return;
    }
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < gsi.size(); at += PIPE_PIECE)
      pieces.push_back(gsi.substr(at, PIPE_PIECE));
    platform.addPipe("in.gsi", pieces);
    platform.addPipe("out.csv");
  }

  // Runs with the faults that arm adds, checking what must hold for every
  // run; the files and the outcome are left for the caller.
  ProgramRun runFaulty(FakePlatform &platform, const std::string &description) {
    prepare(platform);
    ProgramRun run;
    try {
      run = testing_support::runProgram(platform);
    } catch (const std::exception &exception) {
      ADD_FAILURE() << description << ": escaped the run: " << exception.what();
      return run;
    }
    EXPECT_EQ(platform.openHandleCount(), 0u) << description;
    // Nothing is ever written to the GSI file (a pipe's contents are what was written to it).
    EXPECT_EQ(platform.contents("in.gsi"), GetParam().pipes ? "" : gsi) << description;
    const std::string scratch = platform.contents("scratch");
    const std::string report = platform.contents("out.csv");
    if (run.exitStatus == 0) {
      EXPECT_EQ(scratch, clean.scratch) << description;
      EXPECT_EQ(report, clean.report) << description;
      return run;
    }
    EXPECT_EQ(run.exitStatus, 1) << description;
    // Whatever reached a file is a beginning of what the clean run wrote,
    // unless the failure came before the file's first write.
    EXPECT_TRUE(scratch == EARLIER_SCRATCH || isPrefix(scratch, clean.scratch))
        << description << ": scratch holds " << scratch;
    EXPECT_TRUE(report == EARLIER_REPORT || isPrefix(report, clean.report))
        << description << ": report holds " << report;
    return run;
  }

  void check(const ProgramRun &run, FakePlatform &platform, const Expectation &expected,
             const std::string &description, const std::string &expectedOutput = {}) {
    if (expected.completes) {
      EXPECT_EQ(run.exitStatus, 0) << description << ": " << run.standardError;
      EXPECT_EQ(run.standardError, expected.notice) << description;
      EXPECT_EQ(run.standardOutput, expectedOutput) << description;
      return;
    }
    EXPECT_EQ(run.exitStatus, 1) << description;
    if (expected.orStatement && run.standardError == errorReport(expected, *expected.orStatement))
      return;
    EXPECT_EQ(run.standardError, errorReport(expected, expected.statement)) << description;
    // A unit that failed at its close does not cost the others their bytes.
    if (expected.statement != Statement::Close)
      return;
    if (expected.unit != "scratch") {
      EXPECT_EQ(platform.contents("scratch"), clean.scratch) << description;
    }
    if (expected.unit != "out.csv") {
      EXPECT_EQ(platform.contents("out.csv"), clean.report) << description;
    }
  }

  void SetUp() override {
    gsi = testing_support::gsiLines(GetParam().lines);
    FakePlatform platform;
    prepare(platform);
    const ProgramRun run = testing_support::runProgram(platform);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    clean = {gsi, platform.contents("scratch"), platform.contents("out.csv")};
    log = platform.calls();
    ASSERT_EQ(run.standardOutput, consoleOutputWith(log.size(), 0));
    ASSERT_EQ(clean.report.size(), 60u * static_cast<std::size_t>(GetParam().lines));
    ASSERT_EQ(clean.scratch.size(),
              SCRATCH_RECORD_WITH_END * static_cast<std::size_t>(GetParam().lines));
  }

  // What the console shows when call index of the clean log, a write to it,
  // puts only its first bytesWritten bytes.
  std::string consoleOutputWith(std::size_t index, std::size_t bytesWritten) const {
    std::string output;
    for (std::size_t call = 0; call < log.size(); ++call) {
      if (log[call].kind != CallKind::Write || log[call].target != testing_support::STANDARD_OUTPUT)
        continue;
      output += call == index ? log[call].data.substr(0, bytesWritten) : log[call].data;
    }
    return output;
  }

  std::string gsi;
  Files clean;
  std::vector<PlatformCall> log;
};

std::string describeCall(std::size_t index, const PlatformCall &call, FailureCause cause) {
  return "call " + std::to_string(index + 1) + " " +
         std::string(testing_support::callKindName(call.kind)) + "(" + call.target + ") cause " +
         std::to_string(static_cast<int>(cause));
}

TEST_P(FaultLoop, EveryCallFailingOnceEndsCleanly) {
  for (std::size_t index = 0; index < log.size(); ++index) {
    for (const FailureCause cause : causesFor(log[index].kind)) {
      const std::string description = describeCall(index, log[index], cause);
      FakePlatform platform;
      // A console write that fails writes nothing; one of cause Other has
      // written a part, which the console ignores like any other failure.
      Fault fault;
      fault.cause = cause;
      fault.skip = index;
      fault.bytesWritten = cause == FailureCause::Other ? 1 : 0;
      platform.injectFault(fault);
      const ProgramRun run = runFaulty(platform, description);
      check(run, platform, expectedFor(log, index, cause, GetParam().pipes), description,
            consoleOutputWith(index, fault.bytesWritten));
    }
  }
}

TEST_P(FaultLoop, EveryOpenFailingInAllItsAttemptsStopsAtThatOpen) {
  const std::vector<std::pair<FailureCause, ErrorNumber>> causes = {
      {FailureCause::AccessDenied, ErrorNumber::AccessDenied},
      {FailureCause::NotFound, ErrorNumber::FileNotFound},
      {FailureCause::InvalidName, ErrorNumber::InvalidName},
      {FailureCause::TooManyOpenFiles, ErrorNumber::TooManyOpenFiles}};
  for (std::size_t index = 0; index < log.size(); ++index) {
    if (log[index].kind != CallKind::Open)
      continue;
    for (const auto &[cause, number] : causes) {
      const std::string description = describeCall(index, log[index], cause) + " every attempt";
      FakePlatform platform;
      Fault fault;
      fault.kind = CallKind::Open;
      fault.target = log[index].target;
      fault.cause = cause;
      fault.times = 3;
      platform.injectFault(fault);
      const ProgramRun run = runFaulty(platform, description);
      Expectation expected = stops(number, Statement::Open, log[index].target);
      expected.cause = cause;
      check(run, platform, expected, description);
      // Nothing had been written when an open failed.
      EXPECT_EQ(platform.contents("scratch"), EARLIER_SCRATCH) << description;
      EXPECT_EQ(platform.contents("out.csv"), GetParam().pipes ? "" : EARLIER_REPORT)
          << description;
    }
  }
}

TEST_P(FaultLoop, TheCleanRunMakesEveryKindOfFileCall) {
  // The loop above proves something only if the run reaches these calls.
  for (const CallKind kind :
       {CallKind::ProbeName, CallKind::Open, CallKind::ProbeIdentity, CallKind::Identify,
        CallKind::ReadAt, CallKind::FileSize, CallKind::Truncate, CallKind::WriteAt,
        CallKind::Close, CallKind::Read, CallKind::Write}) {
    bool made = false;
    for (const PlatformCall &call : log)
      made = made || call.kind == kind;
    EXPECT_TRUE(made) << testing_support::callKindName(kind);
  }
  // Through pipes, the GSI file is read and the report written in sequence.
  if (GetParam().pipes) {
    bool readInSequence = false;
    bool writtenInSequence = false;
    for (const PlatformCall &call : log) {
      readInSequence = readInSequence || (call.kind == CallKind::Read && call.target == "in.gsi");
      writtenInSequence =
          writtenInSequence || (call.kind == CallKind::Write && call.target == "out.csv");
    }
    EXPECT_TRUE(readInSequence && writtenInSequence);
  }
}

// 3 lines fit every buffer; 30 lines make the GSI file, "scratch" and the
// report span blocks, so refills and full-buffer writes fail as well; and
// the same with the GSI file and the report as pipes.
INSTANTIATE_TEST_SUITE_P(Lines, FaultLoop,
                         testing::Values(Setting{3, false}, Setting{30, false}, Setting{3, true},
                                         Setting{30, true}));

} // namespace
