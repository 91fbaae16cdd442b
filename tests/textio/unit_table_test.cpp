// Device connections, emptying a unit's file up front, and the end of run
// that closes every unit in slot order and goes on after a failure.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/unit_fixture.h"

namespace testing_support {
namespace {

using textio::ConnectionKind;
using textio::DeviceName;
using textio::ErrorNumber;
using textio::FailureCause;
using textio::Statement;

using DeviceTest = UnitFixture;
using EmptyUnitTest = UnitFixture;
using CloseTest = UnitFixture;
using LookupTest = UnitFixture;

// --- Finding units ---

// Units are found again through a small table by their number: units that
// share an entry there, used in turns, still reach their own files, and a
// unit not connected, never or no longer, is not found, whatever entry it
// falls on.
TEST_F(LookupTest, UnitsSharingAnEntryAndUnknownUnits) {
  // The numbers 4, 20 and -12 lie 16 apart, which makes them fall on one entry; the negative one
  // also checks that an entry is found for numbers below zero.
  open(4, "four");
  open(20, "twenty");
  open(-12, "minus twelve");
  // The units take turns, so each write follows one to another unit of the same entry. A lookup
  // that trusted the entry without comparing the unit number would put records into the wrong
  // file.
  for (int round = 0; round < 3; ++round) {
    for (const int unit : {4, 20, -12})
      writeRecord(unit, std::to_string(unit) + " " + std::to_string(round));
  }
  closeAll();
  EXPECT_EQ(platform.contents("four"), "4 0\r\n4 1\r\n4 2\r\n");
  EXPECT_EQ(platform.contents("twenty"), "20 0\r\n20 1\r\n20 2\r\n");
  EXPECT_EQ(platform.contents("minus twelve"), "-12 0\r\n-12 1\r\n-12 2\r\n");
  // Unit 4 was connected and is closed by now; the other seven never were. Using such a unit is an
  // error of the calling program, so it throws logic_error and not the numbered stop that a
  // failing file gives.
  for (const int unit : {0, 1, 5, 16, 17, 4, 32767, -32767})
    EXPECT_THROW(units.endOfFile(unit), std::logic_error) << "unit " << unit;
}

// --- Devices ---

// No character of a record is taken for carriage control: an id that
// fills the first column with a digit, a plus or a blank shows as it is.
TEST_F(DeviceTest, ConsoleShowsEveryCharacterOfEachRecordOnALineOfItsOwnInOneWrite) {
  open(300, "Con");
  EXPECT_EQ(units.connection(300)->kind(), ConnectionKind::Device);
  writeRecord(300, "100000000001,1");
  EXPECT_EQ(platform.standardOutput(), "100000000001,1\r\n");
  writeRecord(300, "+BCDEFGHIJKL,2");
  writeRecord(300, "    00001003,3");
  writeRecord(300, "0");
  writeRecord(300, "");
  EXPECT_EQ(platform.standardOutput(),
            "100000000001,1\r\n+BCDEFGHIJKL,2\r\n    00001003,3\r\n0\r\n\r\n");
  EXPECT_EQ(platform.callCount(CallKind::Write, STANDARD_OUTPUT), 5u);
  // Nothing is owed at the close.
  EXPECT_TRUE(closeAll().empty());
  EXPECT_EQ(platform.callCount(CallKind::Write, STANDARD_OUTPUT), 5u);
  EXPECT_EQ(platform.callCount(CallKind::Close), 0u);
  EXPECT_TRUE(platform.fileNames().empty());
}

TEST_F(DeviceTest, ErrGoesToStandardErrorAndUserToTheConsole) {
  open(1, "ERR");
  open(2, "user");
  writeRecord(1, " oops");
  writeRecord(2, " fine");
  closeAll();
  EXPECT_EQ(platform.standardError(), " oops\r\n");
  EXPECT_EQ(platform.standardOutput(), " fine\r\n");
  EXPECT_EQ(platform.callCount(CallKind::Close), 0u);
}

TEST_F(DeviceTest, NulTakesRecordsAndCreatesNoFile) {
  open(300, "nul");
  open(301, "NUL");
  writeRecord(300, " gone");
  writeRecord(301, " gone too");
  EXPECT_TRUE(closeAll().empty());
  EXPECT_TRUE(platform.fileNames().empty());
  EXPECT_EQ(platform.standardOutput(), "");
  EXPECT_EQ(platform.callCount(CallKind::OpenDevice, deviceLogName(DeviceName::Null)), 2u);
  EXPECT_EQ(platform.callCount(CallKind::Close), 2u);
  EXPECT_EQ(platform.openHandleCount(), 0u);
}

TEST_F(DeviceTest, PortsOpenTheirPlatformDevice) {
  platform.setDevicePresent(DeviceName::Com1);
  platform.setDevicePresent(DeviceName::Lpt1);
  open(1, "aux");
  open(2, "prn");
  writeRecord(1, " to the port");
  writeRecord(2, " to the printer");
  closeAll();
  EXPECT_EQ(platform.deviceOutput(DeviceName::Com1), " to the port\r\n");
  EXPECT_EQ(platform.deviceOutput(DeviceName::Lpt1), " to the printer\r\n");
}

// For a disk file these two statements rest on its size and on an offset to go back to. A console
// offers neither, so each stops with a number of its own and does not pretend to succeed.
TEST_F(DeviceTest, EndOfFileTestAndRewindOfADeviceStop) {
  open(100, "con");
  EXPECT_TRUE(stoppedWith(stopOf([&] { units.endOfFile(100); }), ErrorNumber::EndOfFileTestOnDevice,
                          Statement::EndOfFileTest, "con"));
  EXPECT_TRUE(stoppedWith(stopOf([&] { units.rewindUnit(100); }), ErrorNumber::RewindOfDevice,
                          Statement::Rewind, "con"));
}

TEST_F(DeviceTest, RefusedDeviceWriteStopsByCause) {
  open(300, "con");
  Fault fault;
  fault.kind = CallKind::Write;
  fault.cause = FailureCause::None; // wrote nothing and said nothing: a full device
  platform.injectFault(fault);
  EXPECT_TRUE(stoppedWith(stopOf([&] { writeRecord(300, " x"); }), ErrorNumber::DiskFull,
                          Statement::Write, "con"));
  // The unit stays connected after the first stop, so the same record can be tried again and now
  // meets another cause, which gives another number.
  platform.failCall(CallKind::Write, FailureCause::AccessDenied);
  EXPECT_TRUE(stoppedWith(stopOf([&] { writeRecord(300, " x"); }), ErrorNumber::WriteRefused,
                          Statement::Write, "con"));
}

// --- Emptying a unit's file up front ---

TEST_F(EmptyUnitTest, FileWithContentIsEmptiedAndStaysEmptyWithoutRecords) {
  platform.addFile("scratch", "old record\r\n");
  open(200, "scratch");
  // The file is cut at once, without waiting for a record. A run that then writes nothing still
  // leaves the file empty, where merely connecting and closing would keep the old record.
  units.truncateUnit(200);
  units.rewindUnit(200);
  EXPECT_TRUE(units.endOfFile(200));
  EXPECT_TRUE(closeAll().empty());
  EXPECT_EQ(platform.contents("scratch"), "");
}

// The first write to an existing file normally cuts it at the current position. truncateUnit has
// already done so, and a second cut by the records would show as a second Truncate call.
TEST_F(EmptyUnitTest, RecordsAfterwardsAreNotCutAgain) {
  platform.addFile("scratch", "old record\r\n");
  open(200, "scratch");
  units.truncateUnit(200);
  writeRecord(200, "a");
  writeRecord(200, "b");
  units.rewindUnit(200);
  EXPECT_EQ(readAllRecords(200), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(platform.callCount(CallKind::Truncate), 1u);
}

// A file without bytes has nothing to cut, whether it was found empty or has just been created, so
// the platform is not called.
TEST_F(EmptyUnitTest, EmptyOrCreatedFileIsNotCut) {
  platform.addFile("empty");
  open(1, "empty");
  open(2, "created");
  units.truncateUnit(1);
  units.truncateUnit(2);
  EXPECT_EQ(platform.callCount(CallKind::Truncate), 0u);
  EXPECT_TRUE(closeAll().empty());
}

// The stop names the Write statement although no record was written, as a refused cut is treated
// like a refused write. The old contents are still there afterwards.
TEST_F(EmptyUnitTest, ACutRefusedForLackOfAccessIsAWriteRefused) {
  platform.addFile("scratch", "old\r\n");
  open(200, "scratch");
  platform.failCall(CallKind::Truncate, FailureCause::AccessDenied);
  EXPECT_TRUE(stoppedWith(stopOf([&] { units.truncateUnit(200); }), ErrorNumber::WriteRefused,
                          Statement::Write, "scratch"));
  EXPECT_EQ(platform.contents("scratch"), "old\r\n");
}

// --- End of run ---

TEST_F(CloseTest, BuffersAreWrittenAndFilesClosedInSlotOrder) {
  platform.addFile("in.gsi", "x\r\n");
  open(100, "in.gsi");
  open(200, "scratch");
  open(300, "report.csv");
  writeRecord(300, "report");
  writeRecord(200, "scratch");
  readRecord(100);
  // The calls of the opens and the read are dropped, so that the list holds what the closing does
  // and nothing else.
  platform.clearCalls();
  EXPECT_TRUE(closeAll().empty());
  std::vector<std::string> sequence;
  // The order is that of the opens, not of the writes: "scratch" goes out before "report.csv",
  // though its record came second. A buffer is written before its file is closed, and "in.gsi",
  // which was only read, is closed without a write.
  for (const PlatformCall &call : platform.calls())
    sequence.push_back(std::string(callKindName(call.kind)) + " " + call.target);
  EXPECT_EQ(sequence, (std::vector<std::string>{"close in.gsi", "writeAt scratch", "close scratch",
                                                "writeAt report.csv", "close report.csv"}));
  EXPECT_EQ(platform.contents("scratch"), "scratch\r\n");
  EXPECT_EQ(platform.contents("report.csv"), "report\r\n");
  EXPECT_EQ(units.connectedCount(), 0u);
  EXPECT_EQ(platform.openHandleCount(), 0u);
}

TEST_F(CloseTest, FailuresAreReportedInOrderAndTheClosingGoesOn) {
  open(1, "first");
  open(2, "second");
  open(3, "third");
  open(4, "con");
  for (int unit = 1; unit <= 4; ++unit)
    writeRecord(unit, " record");
  platform.failCall(CallKind::WriteAt, FailureCause::DiskFull, 1);
  platform.failCall(CallKind::Close, FailureCause::Other, 2);
  const auto failures = closeAll();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_TRUE(stoppedWith(failures[0], ErrorNumber::DiskFull, Statement::Close, "first"));
  EXPECT_TRUE(stoppedWith(failures[1], ErrorNumber::CloseFailed, Statement::Close, "second"));
  EXPECT_EQ(platform.contents("first"), "");
  EXPECT_EQ(platform.contents("second"), " record\r\n");
  EXPECT_EQ(platform.contents("third"), " record\r\n");
  EXPECT_EQ(platform.standardOutput(), " record\r\n");
  EXPECT_EQ(platform.openHandleCount(), 0u);
  EXPECT_EQ(units.connectedCount(), 0u);
}

TEST_F(CloseTest, WriteFailureAtTheCloseIsNumberedByCause) {
  // The same list of causes and numbers serves the write tests, so a failure gets the same number
  // at the close as at a write; only the statement differs.
  for (const CauseAndNumber &item : WRITE_FAILURE_NUMBERS) {
    FakePlatform fresh;
    ListedFileNames noNames;
    textio::UnitTable table(fresh, noNames);
    table.openUnit(300, fixedName("report.csv"));
    table.beginFileWrite(300);
    table.putChars(300, "line");
    table.endRecord(300);
    fresh.failCall(CallKind::WriteAt, item.cause);
    const auto failures = table.closeAllUnits();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(stoppedWith(failures[0], item.expected, Statement::Close, "report.csv"));
    // The lost write does not keep the file from being closed, and it is closed once.
    EXPECT_EQ(fresh.callCount(CallKind::Close), 1u);
  }
}

} // namespace
} // namespace testing_support
