// The Windows error table, followed from the code the system gives to the
// number and the words of the report: through the fake platform, a name
// query, an open and a write that fail with the code's cause.
#include <gtest/gtest.h>

#include "convert/error_messages.h"
#include "support/unit_fixture.h"
#include "textio/platform/windows/portable/error_table.h"

namespace testing_support {
namespace {

using textio::ErrorNumber;
using textio::FailureCause;
using textio::Statement;
namespace win32_error = textio::windows_rules::win32_error;

// The words of a stop; empty: the usual words of its number.
struct Row {
  // A row takes one code through both halves of the chain: the table tests use error and cause,
  // the unit tests feed cause to the fake platform and compare the number and words that come out.
  std::uint32_t error;
  const char *name;
  FailureCause cause;
  // One cause can carry different numbers by the step it strikes: a used-up quota stops an open as
  // OpenFailed but a write as DiskFull.
  ErrorNumber atOpen;
  std::string_view openWords;
  // Checked on what closeAllUnits returns, because the tests meet a failed write there, under
  // Statement::Close, and not as a stop of putRecord.
  ErrorNumber atWrite;
  std::string_view writeWords;
};

constexpr std::string_view IN_USE =
    "the file is in use by another program - close it there and run again";
constexpr std::string_view UNREACHABLE =
    "the network path cannot be reached - is the share connected?";
constexpr std::string_view NOT_READY = "the drive is not ready - is the card or disk in it?";
constexpr std::string_view QUOTA = "your disk quota is used up";
constexpr std::string_view TOO_LARGE =
    "the file is too large for its drive (FAT32 holds at most 4 GiB per file)";

// FILE_NOT_FOUND and PATH_NOT_FOUND must stay out of these rows, since one test below asserts for
// each row that its cause does not mean a missing name. Special words may belong to one step
// alone: NOT_READY has its own at the open and the usual ones at the write, FILE_TOO_LARGE the
// other way round.
const Row ROWS[] = {
    {win32_error::SHARING_VIOLATION, "sharing violation", FailureCause::InUse,
     ErrorNumber::AccessDenied, IN_USE, ErrorNumber::WriteRefused, IN_USE},
    {win32_error::LOCK_VIOLATION, "lock violation", FailureCause::InUse, ErrorNumber::AccessDenied,
     IN_USE, ErrorNumber::WriteRefused, IN_USE},
    {win32_error::USER_MAPPED_FILE, "mapped by another program", FailureCause::InUse,
     ErrorNumber::AccessDenied, IN_USE, ErrorNumber::WriteRefused, IN_USE},
    {win32_error::BAD_NETPATH, "network path not found", FailureCause::NetworkUnreachable,
     ErrorNumber::OpenFailed, UNREACHABLE, ErrorNumber::WriteFailed, UNREACHABLE},
    {win32_error::NETNAME_DELETED, "share gone", FailureCause::NetworkUnreachable,
     ErrorNumber::OpenFailed, UNREACHABLE, ErrorNumber::WriteFailed, UNREACHABLE},
    {win32_error::NOT_READY, "empty card reader", FailureCause::NotReady, ErrorNumber::OpenFailed,
     NOT_READY, ErrorNumber::WriteFailed, ""},
    {win32_error::DISK_QUOTA_EXCEEDED, "quota", FailureCause::QuotaExceeded,
     ErrorNumber::OpenFailed, QUOTA, ErrorNumber::DiskFull, QUOTA},
    {win32_error::FILE_TOO_LARGE, "too large for FAT32", FailureCause::FileTooLarge,
     ErrorNumber::OpenFailed, "", ErrorNumber::WriteFailed, TOO_LARGE},
    {win32_error::ACCESS_DENIED, "access denied", FailureCause::AccessDenied,
     ErrorNumber::AccessDenied, "", ErrorNumber::WriteRefused, ""},
    {win32_error::INVALID_NAME, "bad character", FailureCause::InvalidName,
     ErrorNumber::InvalidName, "", ErrorNumber::WriteFailed, ""},
    {win32_error::DISK_FULL, "disk full", FailureCause::DiskFull, ErrorNumber::OpenFailed, "",
     ErrorNumber::DiskFull, ""},
    {9999, "a code of no meaning here", FailureCause::Other, ErrorNumber::OpenFailed, "",
     ErrorNumber::WriteFailed, ""},
};

// An empty cell is still a check: for DISK_FULL at the write it demands exactly
// errorMessage(DiskFull), so special words added for that cause would fail the row.
std::string expectedWords(ErrorNumber number, std::string_view words) {
  return words.empty() ? std::string(convert::errorMessage(number)) : std::string(words);
}

TEST(WindowsErrorTable, EachCodeHasTheCauseThatFitsIt) {
  for (const Row &row : ROWS)
    EXPECT_EQ(textio::windows_rules::causeOfWindowsError(row.error), row.cause) << row.name;
  // These two codes share the one cause that ROWS cannot hold, so they are checked by hand.
  EXPECT_EQ(textio::windows_rules::causeOfWindowsError(win32_error::FILE_NOT_FOUND),
            FailureCause::NotFound);
  EXPECT_EQ(textio::windows_rules::causeOfWindowsError(win32_error::PATH_NOT_FOUND),
            FailureCause::NotFound);
}

TEST(WindowsErrorTable, EachCodeIsListedOnce) {
  // Each entry is compared with the whole table, itself included, so a code listed once counts 1.
  // A code listed twice counts 2 and is reported at both of its entries.
  for (const auto &entry : textio::windows_rules::WINDOWS_ERROR_CAUSES) {
    int listed = 0;
    for (const auto &other : textio::windows_rules::WINDOWS_ERROR_CAUSES)
      listed += other.error == entry.error ? 1 : 0;
    EXPECT_EQ(listed, 1) << entry.error;
  }
}

TEST(WindowsErrorTable, OnlyAMissingFileOrFolderMakesANameMissing) {
  // If one of these causes counted as missing, a locked file or a lost share would look like a
  // name that is free.
  for (const Row &row : ROWS)
    EXPECT_FALSE(textio::windows_rules::meansMissing(row.cause)) << row.name;
  EXPECT_TRUE(textio::windows_rules::meansMissing(FailureCause::NotFound));
}

TEST(WindowsErrorTable, AFailedNameQueryStopsTheOpenWithItsCause) {
  for (const Row &row : ROWS) {
    // A new platform and unit table for each row keep one row's faults, open units and call counts
    // out of the next.
    FakePlatform platform;
    ListedFileNames noNames;
    textio::UnitTable units(platform, noNames);
    // The file is there, so MustExist is satisfied and the stop can only come from the failed
    // query.
    platform.addFile("in.gsi");
    platform.failCall(CallKind::ProbeName, row.cause);
    const auto stop = stopOf([&] {
      units.openUnit(100, fixedName("in.gsi"), textio::UnitAction::Read,
                     textio::Existence::MustExist);
    });
    EXPECT_TRUE(stoppedWith(stop, row.atOpen, Statement::Open, "in.gsi")) << row.name;
    // The next line dereferences stop, so a row without one has to end the test here.
    ASSERT_TRUE(stop);
    EXPECT_EQ(convert::errorReportMessage(*stop), expectedWords(row.atOpen, row.openWords))
        << row.name;
    // The stop has to come from the query itself: had the table gone on to the open, the count
    // would be 1 or more.
    EXPECT_EQ(platform.callCount(CallKind::Open), 0u) << row.name;
  }
}

TEST(WindowsErrorTable, AFailedOpenOrWriteIsNumberedAndWordedByItsCause) {
  for (const Row &row : ROWS) {
    FakePlatform platform;
    ListedFileNames noNames;
    textio::UnitTable units(platform, noNames);
    // The report already exists with old content, so the refused open concerns a file that is
    // there and not one to be created.
    platform.addFile("out.csv", "old\r\n");
    platform.failCallsFrom(CallKind::Open, row.cause);
    const auto refused =
        stopOf([&] { units.openUnit(300, fixedName("out.csv"), textio::UnitAction::Write); });
    EXPECT_TRUE(stoppedWith(refused, row.atOpen, Statement::Open, "out.csv")) << row.name;
    ASSERT_TRUE(refused);
    EXPECT_EQ(convert::errorReportMessage(*refused), expectedWords(row.atOpen, row.openWords))
        << row.name;

    // The second half needs an open that succeeds, so the open fault has to go before unit 301 is
    // used.
    platform.clearFaults();
    units.openUnit(301, fixedName("written.csv"), textio::UnitAction::Write);
    platform.failCall(CallKind::WriteAt, row.cause);
    // The call stands outside stopOf because no stop is expected here; the write's fault has to
    // come out of closeAllUnits below.
    units.putRecord(301, " line");
    const auto failures = units.closeAllUnits();
    // Exactly one entry: the refused unit 300 must not have stayed in the table and added a
    // failure of its own. The assertion also guards failures[0].
    ASSERT_EQ(failures.size(), 1u) << row.name;
    EXPECT_TRUE(stoppedWith(failures[0], row.atWrite, Statement::Close, "written.csv")) << row.name;
    EXPECT_EQ(convert::errorReportMessage(failures[0]), expectedWords(row.atWrite, row.writeWords))
        << row.name;
  }
}

TEST(WindowsErrorTable, AFlushThatFailsAtTheCloseIsReportedAsTheClose) {
  // A report on a share or a removable drive is flushed by its close, which
  // then fails with the flush's cause; the other units are still closed.
  const struct {
    // Only the words depend on the cause here. A full disk gives the number DiskFull when a write
    // meets it, but CloseFailed when the close does.
    FailureCause cause;
    std::string_view words;
  } cases[] = {
      {FailureCause::DiskFull, "the disk is full - the file's last bytes could not be written"},
      {FailureCause::NetworkUnreachable,
       "the network path cannot be reached - the file's last bytes may be lost"},
  };
  for (const auto &item : cases) {
    FakePlatform platform;
    ListedFileNames noNames;
    textio::UnitTable units(platform, noNames);
    platform.addFile("in.gsi", "line\r\n");
    // The second unit shows that one failing close does not keep the other from being closed.
    units.openUnit(100, fixedName("in.gsi"), textio::UnitAction::Read);
    units.openUnit(300, fixedName("out.csv"), textio::UnitAction::Write);
    units.putRecord(300, " report line");
    Fault fault;
    fault.kind = CallKind::Close;
    // The target ties the fault to the report, so the close of in.gsi succeeds and the list holds
    // one failure, not two.
    fault.target = "out.csv";
    fault.cause = item.cause;
    platform.injectFault(fault);
    const auto failures = units.closeAllUnits();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(stoppedWith(failures[0], ErrorNumber::CloseFailed, Statement::Close, "out.csv"));
    EXPECT_EQ(convert::errorReportMessage(failures[0]), item.words);
    // Both handles have to be given back, also the one whose close reported a failure.
    EXPECT_EQ(platform.openHandleCount(), 0u);
  }
}

} // namespace
} // namespace testing_support
