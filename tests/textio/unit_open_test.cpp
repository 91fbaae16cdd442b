// Opening units: names asked for, existence, the access attempts, the error
// numbers by cause, the same-file test and the limits of the unit table.
#include <array>
#include <gtest/gtest.h>

#include <functional>

#include "support/unit_fixture.h"

namespace testing_support {
namespace {

using textio::Access;
using textio::ConnectionKind;
using textio::ConnectionMode;
using textio::Disposition;
using textio::ErrorNumber;
using textio::Existence;
using textio::FailureCause;
using textio::Statement;

using OpenTest = UnitFixture;

// An existing file is opened with OpenExisting and starts in mode Reading, so the open itself cuts
// nothing; the contents are compared last to show that. Without an action given, the unit asks for
// read and write access in a single attempt.
TEST_F(OpenTest, ExistingFileIsOpenedForReadingAndWritingWithoutChange) {
  platform.addFile("data.gsi", "line\r\n");
  open(100, "data.gsi");
  // The pointer is null for a unit that is not connected, so the test must stop here before the
  // lines below follow it.
  const textio::UnitConnection *connection = units.connection(100);
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->name(), "data.gsi");
  EXPECT_EQ(connection->kind(), ConnectionKind::DiskFile);
  EXPECT_EQ(connection->mode(), ConnectionMode::Reading);
  EXPECT_EQ(connection->bufferSize(), 1024u);
  const auto opens = platform.callsOf(CallKind::Open);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].disposition, Disposition::OpenExisting);
  EXPECT_EQ(opens[0].access, Access::ReadWrite);
  EXPECT_EQ(platform.contents("data.gsi"), "line\r\n");
}

// A created file starts in mode Writing, where an existing one starts in mode Reading. CreateNew,
// and not a kind of open that also accepts an existing file, is what lets the open notice a name
// taken in the meantime.
TEST_F(OpenTest, MissingFileIsCreatedEmptyInModeWriting) {
  open(300, "report.csv");
  EXPECT_EQ(units.connection(300)->mode(), ConnectionMode::Writing);
  ASSERT_TRUE(platform.hasFile("report.csv"));
  EXPECT_EQ(platform.contents("report.csv"), "");
  EXPECT_EQ(platform.callsOf(CallKind::Open).at(0).disposition, Disposition::CreateNew);
}

// Another run in the folder creates the file between the probe and the
// create: the file it has become is opened as an existing one, once. A name
// that is taken yet probes as missing every time (a link to nothing) ends
// with the create's cause.
TEST_F(OpenTest, ACreateThatFindsTheNameTakenOpensTheFileItHasBecome) {
  platform.addFile("scratch", "another run's\r\n");
  // Only one probe is made to fail: it reports the name as missing though the file is there. The
  // create is then refused, the name is probed again, and this time the file is found and opened,
  // which gives the two opens checked below.
  platform.failCall(CallKind::ProbeName, FailureCause::NotFound);
  open(200, "scratch");
  const auto opens = platform.callsOf(CallKind::Open);
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0].disposition, Disposition::CreateNew);
  EXPECT_EQ(opens[1].disposition, Disposition::OpenExisting);
  EXPECT_EQ(units.connection(200)->mode(), ConnectionMode::Reading);
  EXPECT_EQ(platform.contents("scratch"), "another run's\r\n");

  // A platform and a table of their own keep the opens above out of the count at the end.
  FakePlatform dangling;
  ListedFileNames noNames;
  textio::UnitTable table(dangling, noNames);
  dangling.addFile("link");
  // From here on each probe reports the name as missing, so the second try is a create again and
  // fails like the first. The open gives up after two creates instead of going round for ever, and
  // FileAppeared tells that the name was taken.
  dangling.failCallsFrom(CallKind::ProbeName, FailureCause::NotFound);
  EXPECT_TRUE(stoppedWith(stopOf([&] { table.openUnit(300, fixedName("link")); }),
                          ErrorNumber::FileAppeared, Statement::Open, "link"));
  EXPECT_EQ(dangling.callCount(CallKind::Open), 2u) << "the create, and once more from the probe";
}

// The blanks around the name are dropped before the file is looked for, so the error shows
// "typo.gsi". No open call is counted at all: the refusal comes from the probe, and a wrongly
// typed name leaves no empty file behind.
TEST_F(OpenTest, MustExistRefusesAMissingFileAndCreatesNothing) {
  EXPECT_TRUE(stoppedWith(
      stopOf([&] { open(100, "  typo.gsi ", textio::UnitAction::Read, Existence::MustExist); }),
      ErrorNumber::FileNotFound, Statement::Open, "typo.gsi"));
  EXPECT_FALSE(platform.hasFile("typo.gsi"));
  EXPECT_EQ(platform.callCount(CallKind::Open), 0u);
}

// A link whose target is missing is neither a file to open nor a free name to create. Both ways of
// opening must see this at the probe, because a create could otherwise make a file where the link
// points.
TEST_F(OpenTest, ALinkToNothingIsRefusedForWhatItIsBeforeAnythingIsCreated) {
  platform.addLinkToNothing("report.csv");
  platform.addLinkToNothing("station.gsi");
  struct Case {
    std::string name;
    textio::UnitAction action;
    Existence existence;
    ErrorNumber expected;
  };
  // The numbers the opens gave before: a name taken at the create, a GSI
  // file that is not there.
  const Case cases[] = {
      {"report.csv", textio::UnitAction::Write, Existence::CreateIfMissing,
       ErrorNumber::FileAppeared},
      {"station.gsi", textio::UnitAction::Read, Existence::MustExist, ErrorNumber::FileNotFound},
  };
  // Both cases use unit 100. That works because a refused open leaves the unit unconnected, as the
  // count of 0 at the end confirms.
  for (const Case &example : cases) {
    const auto stop = stopOf([&] { open(100, example.name, example.action, example.existence); });
    EXPECT_TRUE(stoppedWith(stop, example.expected, Statement::Open, example.name));
    ASSERT_TRUE(stop);
    // The error numbers are those of ordinary failures; only the cause tells that a link to
    // nothing was found.
    EXPECT_EQ(stop->cause(), FailureCause::LinkToNothing) << example.name;
  }
  EXPECT_EQ(platform.callCount(CallKind::Open), 0u);
  EXPECT_TRUE(platform.fileNames().empty());
  EXPECT_EQ(units.connectedCount(), 0u);
}

// The rule of these cases keeps a file whose first byte is 'K'.
bool keepsFilesStartingWithK(const textio::ReadNextBytes &readNext) {
  std::array<char, 1> first{};
  return readNext(first) == 1 && first[0] == 'K';
}

// A file that only the program writes is opened under its one name, and
// only when it holds nothing the program keeps; each refusal comes before
// any byte is written, and no handle stays open.
TEST_F(OpenTest, AnOwnFileIsNeverALinkNorAFileTheRuleKeeps) {
  struct Case {
    std::string description;
    std::function<void(FakePlatform &)> plant;
    ErrorNumber expected;
    FailureCause cause;
  };
  const Case cases[] = {
      {"a symbolic link",
       [](FakePlatform &fake) {
         fake.addFile("other.gsi", "other");
         fake.addSymbolicLink("other.gsi", "scratch");
       },
       ErrorNumber::AccessDenied, FailureCause::LinkedFile},
      {"a hard link",
       [](FakePlatform &fake) {
         fake.addFile("other.gsi", "other");
         fake.addHardLink("other.gsi", "scratch");
       },
       ErrorNumber::AccessDenied, FailureCause::LinkedFile},
      {"a link to nothing", [](FakePlatform &fake) { fake.addLinkToNothing("scratch"); },
       ErrorNumber::AccessDenied, FailureCause::LinkedFile},
      {"a file the rule keeps", [](FakePlatform &fake) { fake.addFile("scratch", "Kept\r\n"); },
       ErrorNumber::FileAlreadyConnected, FailureCause::KeptFile},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    ListedFileNames noNames;
    textio::UnitTable table(fake, noNames);
    table.setKeepRule(keepsFilesStartingWithK);
    example.plant(fake);
    const std::string before = fake.hasFile("scratch") ? fake.contents("scratch") : "";
    const auto stop = stopOf([&] { table.openOwnFile(200, fixedName("scratch")); });
    EXPECT_TRUE(stoppedWith(stop, example.expected, Statement::Open, "scratch"))
        << example.description;
    ASSERT_TRUE(stop) << example.description;
    EXPECT_EQ(stop->cause(), example.cause) << example.description;
    EXPECT_EQ(fake.hasFile("scratch") ? fake.contents("scratch") : "", before)
        << example.description;
    EXPECT_EQ(fake.callCount(CallKind::WriteAt) + fake.callCount(CallKind::Truncate), 0u)
        << example.description;
    EXPECT_EQ(fake.openHandleCount(), 0u) << example.description;
    EXPECT_EQ(table.connectedCount(), 0u) << example.description;
  }
}

// What the rule does not keep, a missing file and a plain one, is opened;
// every open of it asks for the file under its one name.
TEST_F(OpenTest, AnOwnFileOfItsOneNameIsOpenedAsAnyFile) {
  units.setKeepRule(keepsFilesStartingWithK);
  platform.addFile("scratch", "'00000001',1.00000,,,\r\n");
  units.openOwnFile(200, fixedName("scratch"));
  units.openOwnFile(201, fixedName("new"));
  EXPECT_EQ(units.connection(200)->mode(), ConnectionMode::Reading);
  EXPECT_EQ(units.connection(201)->mode(), ConnectionMode::Writing);
  const auto opens = platform.callsOf(CallKind::Open);
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_TRUE(opens[0].ownFile && opens[1].ownFile);
  EXPECT_EQ(opens[0].access, Access::ReadWrite);
  // A plain open of a file of two names still follows the name.
  platform.addFile("day.gsi", "x");
  platform.addHardLink("day.gsi", "copy.gsi");
  open(100, "copy.gsi", textio::UnitAction::Read);
  EXPECT_EQ(units.connectedCount(), 3u);
}

// Devices pass the existence test too: "nul" and "con" connect although the platform has no files
// of these names.
TEST_F(OpenTest, MustExistAcceptsExistingFilesAndDevices) {
  platform.addFile("data.gsi");
  open(100, "data.gsi", textio::UnitAction::Read, Existence::MustExist);
  open(101, "nul", textio::UnitAction::Read, Existence::MustExist);
  open(102, "con", textio::UnitAction::Read, Existence::MustExist);
  EXPECT_EQ(units.connectedCount(), 3u);
}

// A name of 112 zero bytes and one of 112 blanks both count as no name, so the name is asked for
// by unit number, once for each open. The answers are used up in order: unit 100 gets the first
// and unit 300 the second, which is then created like a name given directly.
TEST_F(OpenTest, BlankOrUnassignedNameIsAskedForWithTheUnitNumber) {
  names.names = {"first.gsi", "second.csv"};
  units.openUnit(100, std::string(112, '\0'));
  units.openUnit(300, std::string(112, ' '));
  EXPECT_EQ(names.askedUnits, (std::vector<int>{100, 300}));
  EXPECT_EQ(units.connection(100)->name(), "first.gsi");
  EXPECT_EQ(units.connection(300)->name(), "second.csv");
  EXPECT_TRUE(platform.hasFile("second.csv"));
}

// The action decides the access and not what the file would allow: the writable file is opened
// with ReadOnly as well. Asking for more would make the read-only file fail, though nothing is
// ever written to it.
TEST_F(OpenTest, AUnitThatIsOnlyReadIsOpenedForReadingOnly) {
  platform.addReadOnlyFile("data.gsi", "x\r\n");
  platform.addFile("writable.gsi", "y\r\n");
  open(100, "data.gsi", textio::UnitAction::Read);
  open(101, "writable.gsi", textio::UnitAction::Read);
  const auto opens = platform.callsOf(CallKind::Open);
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0].access, Access::ReadOnly);
  EXPECT_EQ(opens[1].access, Access::ReadOnly);
  EXPECT_EQ(readRecord(100), "x");
  EXPECT_EQ(readRecord(101), "y");
}

// A read-only open of this file would succeed, and the unit would then fail only at its first
// record. The open must stop instead, so no attempt, first or later, may ask for ReadOnly. Each
// action gets a fresh platform so that the calls looked at are its own.
TEST_F(OpenTest, AUnitThatIsWrittenIsNeverConnectedForReadingOnly) {
  for (const textio::UnitAction action :
       {textio::UnitAction::Write, textio::UnitAction::ReadWrite}) {
    FakePlatform fresh;
    ListedFileNames noNames;
    textio::UnitTable table(fresh, noNames);
    fresh.addReadOnlyFile("report.csv", "old\r\n");
    EXPECT_TRUE(stoppedWith(stopOf([&] { table.openUnit(300, fixedName("report.csv"), action); }),
                            ErrorNumber::AccessDenied, Statement::Open, "report.csv"));
    for (const PlatformCall &call : fresh.callsOf(CallKind::Open))
      EXPECT_NE(call.access, Access::ReadOnly);
    EXPECT_EQ(fresh.contents("report.csv"), "old\r\n");
  }
}

TEST_F(OpenTest, AFileHeldByAnotherProgramIsInUseAtItsOpen) {
  // A spreadsheet shares the report it shows for reading only.
  platform.addFile("report.csv", "old\r\n");
  // The number is the same AccessDenied that a read-only file gives, so the cause InUse is what
  // tells the two apart. The refused open leaves the file usable: unit 100 can connect to it for
  // reading below.
  platform.holdOpenElsewhere("report.csv");
  const auto stop = stopOf([&] { open(300, "report.csv", textio::UnitAction::Write); });
  EXPECT_TRUE(stoppedWith(stop, ErrorNumber::AccessDenied, Statement::Open, "report.csv"));
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->cause(), FailureCause::InUse);
  // Reading it is still allowed, as that program shares it.
  open(100, "report.csv", textio::UnitAction::Read);
  EXPECT_EQ(readRecord(100), "old");
}

// The first attempt is refused, and the second asks for less: WriteOnly, which is enough for a
// unit that is never read. It keeps OpenExisting, since a refusal for access does not mean that
// the file is missing.
TEST_F(OpenTest, SecondAttemptOfAUnitThatIsOnlyWrittenIsWriteOnly) {
  platform.addFile("data.csv");
  platform.failCall(CallKind::Open, FailureCause::AccessDenied);
  open(300, "data.csv", textio::UnitAction::Write);
  const auto opens = platform.callsOf(CallKind::Open);
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[1].access, Access::WriteOnly);
  EXPECT_EQ(opens[1].disposition, Disposition::OpenExisting);
}

// Without an action the unit may be both written and read, so write access alone would not serve
// it. There is nothing less to ask for, and the first refusal ends the open.
TEST_F(OpenTest, AUnitThatIsReadBackHasOneAttempt) {
  platform.addFile("scratch");
  platform.failCall(CallKind::Open, FailureCause::AccessDenied);
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(200, "scratch"); }), ErrorNumber::AccessDenied,
                          Statement::Open, "scratch"));
  ASSERT_EQ(platform.callCount(CallKind::Open), 1u);
  EXPECT_EQ(platform.callsOf(CallKind::Open)[0].access, Access::ReadWrite);
}

// Seven causes lead to five numbers: InUse shares AccessDenied with a plain refusal, and DiskFull
// and Other both become OpenFailed.
TEST_F(OpenTest, ErrorNumberComesFromTheCauseOfTheLastAttempt) {
  const CauseAndNumber cases[] = {
      {FailureCause::NotFound, ErrorNumber::FileNotFound},
      {FailureCause::AccessDenied, ErrorNumber::AccessDenied},
      {FailureCause::InvalidName, ErrorNumber::InvalidName},
      {FailureCause::TooManyOpenFiles, ErrorNumber::TooManyOpenFiles},
      {FailureCause::InUse, ErrorNumber::AccessDenied},
      {FailureCause::DiskFull, ErrorNumber::OpenFailed},
      {FailureCause::Other, ErrorNumber::OpenFailed},
  };
  for (const CauseAndNumber &item : cases) {
    FakePlatform fresh;
    ListedFileNames noNames;
    textio::UnitTable table(fresh, noNames);
    // The first attempt fails otherwise: only the second one's cause counts.
    fresh.failCall(CallKind::Open, FailureCause::NotFound, 1);
    // The last argument picks the call that fails: 1 for the first open, 2 for the second. The
    // first always fails with NotFound, so in the other six cases a number taken from the wrong
    // attempt would show as FileNotFound.
    fresh.failCall(CallKind::Open, item.cause, 2);
    const auto stop =
        stopOf([&] { table.openUnit(300, fixedName("report.csv"), textio::UnitAction::Write); });
    EXPECT_TRUE(stoppedWith(stop, item.expected, Statement::Open, "report.csv"))
        << "cause " << static_cast<int>(item.cause);
    EXPECT_EQ(fresh.callCount(CallKind::Open), 2u);
  }
}

// The causes come from the state of the platform here and not from injected failures. With a limit
// of one handle, held by unit 1, a further file that could be created fails with TooManyOpenFiles,
// while folders and paths through a missing folder still give their own numbers.
TEST_F(OpenTest, FileSystemCausesGiveTheirNumbers) {
  platform.addDirectory("folder");
  platform.setHandleLimit(1);
  open(1, "held");
  struct Case {
    std::string name;
    ErrorNumber expected;
  };
  const Case cases[] = {
      {"folder", ErrorNumber::AccessDenied},
      {"folder/", ErrorNumber::AccessDenied},
      {"missing/report.csv", ErrorNumber::FileNotFound},
      {"other.csv", ErrorNumber::TooManyOpenFiles},
  };
  for (const Case &item : cases) {
    // Two blanks are put before each name, and the error must show the name without them. The
    // slash at the end of "folder/" is part of the name and stays.
    EXPECT_TRUE(stoppedWith(stopOf([&] { open(2, "  " + item.name); }), item.expected,
                            Statement::Open, item.name));
  }
  EXPECT_FALSE(platform.hasFile("other.csv"));
}

TEST_F(OpenTest, AbsentDeviceFailsByItsCause) {
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(300, "com2"); }), ErrorNumber::FileNotFound,
                          Statement::Open, "com2"));
  platform.setDevicePresent(textio::DeviceName::Com2);
  open(300, "com2");
  EXPECT_EQ(units.connection(300)->kind(), ConnectionKind::Device);
  EXPECT_EQ(units.connection(300)->bufferSize(), 132u);
}

// The range is the same on both sides of zero: 32767 and -32767 are the last numbers accepted, and
// -32768 is refused although 16 bits could hold it. The refusal comes before the file is touched,
// so "c" is not created.
TEST_F(OpenTest, UnitNumbersBeyond32767AreRefused) {
  open(32767, "a");
  open(-32767, "b");
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(32768, "c"); }), ErrorNumber::UnitNumberOutOfRange,
                          Statement::Open, "c"));
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(-32768, "d"); }), ErrorNumber::UnitNumberOutOfRange,
                          Statement::Open, "d"));
  EXPECT_FALSE(platform.hasFile("c"));
}

// The device "nul" may be connected to many units at once, so it fills the table without 61
// different files.
TEST_F(OpenTest, SixtyOneUnitsFitAndTheNextOneIsRefused) {
  for (int unit = 1; unit <= 61; ++unit)
    open(unit, "nul");
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(62, "file62"); }), ErrorNumber::UnitTableFull,
                          Statement::Open, "file62"));
  // The last open got as far as the file; it must not stay open outside the table.
  EXPECT_EQ(platform.openHandleCount(), 61u);
}

// Units 300 and 100 take the first and second slot, and closing frees both. Unit 200 then takes
// the first slot and unit 100 the second. The closing goes by slot, so "b" is written before "a",
// although unit 100 has the lower number and was written first.
TEST_F(OpenTest, ClosedSlotsAreTakenLowestFirst) {
  open(300, "c");
  open(100, "a");
  closeAll();
  open(200, "b");
  open(100, "a");
  platform.clearCalls();
  writeRecord(100, "x");
  writeRecord(200, "y");
  closeAll();
  const auto writes = platform.callsOf(CallKind::WriteAt);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].target, "b");
  EXPECT_EQ(writes[1].target, "a");
}

TEST_F(OpenTest, SameFileOnAnotherUnitIsRefused) {
  platform.addFile("data/survey.gsi", "x\r\n");
  platform.addHardLink("data/survey.gsi", "linked.gsi");
  struct Case {
    std::string first;
    std::string second;
    bool refused;
  };
  const Case cases[] = {
      {"scratch", "scratch", true},
      {"scratch", "./scratch", true},
      {"data/survey.gsi", "data/../data/survey.gsi", true},
      {"data/survey.gsi", "linked.gsi", true},
      {"report.csv", "REPORT.CSV", false},
      {"con", "CON", true},
      {"prn", "PRN", true},
      {"nul", "NUL", false},
      {"con", "err", false},
  };
  for (const Case &item : cases) {
    FakePlatform fresh;
    fresh.addFile("data/survey.gsi", "x\r\n");
    fresh.addHardLink("data/survey.gsi", "linked.gsi");
    fresh.setDevicePresent(textio::DeviceName::Lpt1);
    ListedFileNames noNames;
    textio::UnitTable table(fresh, noNames);
    table.openUnit(200, fixedName(item.first));
    const auto stop = stopOf([&] { table.openUnit(300, fixedName(item.second)); });
    const std::string expectedName = textio::classifyFileName(item.second).name;
    if (item.refused) {
      EXPECT_TRUE(
          stoppedWith(stop, ErrorNumber::FileAlreadyConnected, Statement::Open, expectedName))
          << item.first << " then " << item.second;
    } else {
      EXPECT_FALSE(stop) << item.first << " then " << item.second << ": " << describe(stop);
    }
  }
}

TEST_F(OpenTest, ADeviceShownOnlyByItsOpenIsUsedAsADevice) {
  platform.addDevicePath("COM5");
  platform.addDevicePath("sub/nul.csv");
  open(100, "COM5", textio::UnitAction::Read, Existence::MustExist);
  open(300, "sub/nul.csv", textio::UnitAction::Write);
  EXPECT_EQ(units.connection(100)->kind(), ConnectionKind::Device);
  // As the GSI file it stops at the first end-of-file test, before any read
  // could wait for a serial cable or take what had arrived as a whole file.
  EXPECT_TRUE(stoppedWith(stopOf([&] { units.endOfFile(100); }), ErrorNumber::EndOfFileTestOnDevice,
                          Statement::EndOfFileTest, "COM5"));
  EXPECT_EQ(platform.callCount(CallKind::Read) + platform.callCount(CallKind::ReadAt), 0u);
  // As the report it is written through, record by record, every character.
  writeRecord(300, " first");
  EXPECT_EQ(platform.contents("sub/nul.csv"), " first\r\n");
  writeRecord(300, "1second");
  EXPECT_TRUE(closeAll().empty());
  EXPECT_EQ(platform.contents("sub/nul.csv"), " first\r\n1second\r\n");
  EXPECT_EQ(platform.callCount(CallKind::WriteAt) + platform.callCount(CallKind::Truncate), 0u);
}

// A pipe has no offsets, so it must be read with plain reads and never with ReadAt. The second
// record is split between the two pieces, "b" in one and its line end in the other, and still
// arrives as one record.
TEST_F(OpenTest, APipeShownOnlyByItsOpenIsReadInSequence) {
  platform.addPipeNamedAsFile("served.gsi", {"a\r\nb", "\r\n"});
  open(100, "served.gsi", textio::UnitAction::Read);
  EXPECT_EQ(readRecord(100), "a");
  EXPECT_EQ(readRecord(100), "b");
  EXPECT_EQ(platform.callCount(CallKind::ReadAt), 0u);
  // What is to be read back cannot be a pipe: refused, its handle closed.
  platform.addPipeNamedAsFile("scratch");
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(200, "scratch"); }), ErrorNumber::AccessDenied,
                          Statement::Open, "scratch"));
  EXPECT_EQ(platform.openHandlesOn("scratch"), 0u);
}

TEST_F(OpenTest, ADeviceFoundByItsProbeIsUsedAsADeviceWithoutTheSameFileTest) {
  // The console as CONOUT$ or "con .csv": no identity, and no file that
  // could be told from another one.
  platform.addDeviceProbedAsDevice("CONOUT$");
  platform.addDeviceProbedAsDevice("con .gsi");
  open(100, "CONOUT$", textio::UnitAction::Write);
  EXPECT_EQ(units.connection(100)->kind(), ConnectionKind::Device);
  EXPECT_TRUE(stoppedWith(stopOf([&] {
                            units.openUnit(200, fixedName("con .gsi"), textio::UnitAction::Read,
                                           Existence::MustExist, textio::EndOfFile::Tested);
                          }),
                          ErrorNumber::EndOfFileTestOnDevice, Statement::Open, "con .gsi"));
  EXPECT_EQ(platform.openHandlesOn("con .gsi"), 0u);
}

TEST_F(OpenTest, AFileThatAppearsBetweenItsProbeAndTheQueryAfterIsProbedAgain) {
  // A second run in the folder creates "scratch" just after this run's
  // identity probe found nothing there.
  platform.addFile("scratch", "other run\r\n");
  platform.failCall(CallKind::ProbeIdentity, FailureCause::NotFound);
  open(200, "scratch");
  EXPECT_EQ(units.connection(200)->kind(), ConnectionKind::DiskFile);
  EXPECT_EQ(platform.callCount(CallKind::ProbeIdentity, "scratch"), 2u);
  // Probed again, it is still told from the files already connected.
  platform.addHardLink("scratch", "link");
  platform.failCall(CallKind::ProbeIdentity, FailureCause::NotFound);
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(300, "link"); }), ErrorNumber::FileAlreadyConnected,
                          Statement::Open, "link"));
}

TEST_F(OpenTest, AFileThatOnlyItsOpenCouldTellIsCheckedByItsHandle) {
  platform.addFileNamedAsStream("survey.gsi", "110001+00000001 \r\n");
  platform.addHardLink("survey.gsi", "report.csv");
  platform.addFileNamedAsStream("earlier.csv", "an earlier report\r\n");
  units.setKeepRule([](const textio::ReadNextBytes &readNext) {
    std::array<char, 2> first{};
    return readNext(first) == first.size() && first[0] == '1' && first[1] == '1';
  });
  open(100, "survey.gsi", textio::UnitAction::Read, Existence::MustExist);
  // Connected as a disk file, with its identity: read by offset.
  EXPECT_EQ(readRecord(100), "110001+00000001 ");
  EXPECT_GT(platform.callCount(CallKind::ReadAt), 0u);
  EXPECT_EQ(platform.callsOf(CallKind::Open, "survey.gsi").size(), 1u);
  // The same file under another name that its open alone tells.
  platform.clearCalls();
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(300, "report.csv", textio::UnitAction::Write); }),
                          ErrorNumber::FileAlreadyConnected, Statement::Open, "report.csv"));
  EXPECT_EQ(platform.openHandlesOn("report.csv"), 1u); // unit 100's, through its other name
  closeAll();
  // A survey under such a name is kept from the report.
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(300, "survey.gsi", textio::UnitAction::Write); }),
                          ErrorNumber::FileAlreadyConnected, Statement::Open, "survey.gsi"));
  EXPECT_EQ(platform.openHandleCount(), 0u);
  EXPECT_EQ(platform.contents("survey.gsi"), "110001+00000001 \r\n");
  open(300, "earlier.csv", textio::UnitAction::Write);
  EXPECT_EQ(units.connection(300)->kind(), ConnectionKind::DiskFile);
  units.truncateUnit(300);
  writeRecord(300, "new");
  EXPECT_TRUE(closeAll().empty());
  EXPECT_EQ(platform.contents("earlier.csv"), "new\r\n");
}

TEST_F(OpenTest, ANameIsKeptAndMeasuredInThePlatformsForm) {
  // As on Windows, where code page 850's o acute (one byte) is kept in UTF-8 (two).
  platform.setNameText([](std::string name) {
    // Each byte A2 becomes two bytes and the others stay, so a name can grow: the limit must be
    // applied to the result and not to what was typed.
    std::string text;
    for (const char byte : name)
      text += byte == '\xA2' ? std::string("\xC3\xB3") : std::string(1, byte);
    return text;
  });
  open(300, "relat\xA2rio.csv");
  EXPECT_EQ(units.connection(300)->name(), "relat\xC3\xB3rio.csv");
  EXPECT_TRUE(platform.hasFile("relat\xC3\xB3rio.csv"));
  // 129 such letters fit in 258 bytes; 130 do not, though they are typed in 130.
  open(1, std::string(129, '\xA2'));
  const std::string tooLong(130, '\xA2');
  // The error shows the whole converted name, 260 bytes long, although it is refused for being
  // longer than 258.
  std::string shown;
  for (int count = 0; count < 130; ++count)
    shown += "\xC3\xB3";
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(2, tooLong); }), ErrorNumber::InvalidName,
                          Statement::Open, shown));
  EXPECT_FALSE(platform.hasFile(shown));
}

TEST_F(OpenTest, AnExistingFileThatCannotBeToldFromOthersIsRefused) {
  // A drive that gives neither an index nor a final path for its files.
  platform.addFile("station.gsi", "line\r\n");
  // Both ways to an identity fail from here on: by name before the open, and by handle after it.
  // An existing file might then be one already connected under another name, so it is refused
  // before any open call. The number is the one for a file connected twice; only the cause
  // NoIdentity tells the difference.
  platform.failCallsFrom(CallKind::ProbeIdentity, FailureCause::NoIdentity);
  platform.failCallsFrom(CallKind::Identify, FailureCause::NoIdentity);
  const auto stop = stopOf([&] { open(100, "station.gsi", textio::UnitAction::Read); });
  EXPECT_TRUE(stoppedWith(stop, ErrorNumber::FileAlreadyConnected, Statement::Open, "station.gsi"));
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->cause(), FailureCause::NoIdentity);
  EXPECT_EQ(platform.callCount(CallKind::Open), 0u);
  // A file the open creates is no file named before.
  open(300, "new.csv", textio::UnitAction::Write);
  EXPECT_TRUE(platform.hasFile("new.csv"));
}

// The folder is refused for reading alone too, where the cases further up ask for read and write
// access.
TEST_F(OpenTest, AFolderIsStillAccessDeniedWhereFoldersHaveIdentities) {
  platform.addDirectory("folder");
  EXPECT_TRUE(stoppedWith(stopOf([&] { open(100, "folder", textio::UnitAction::Read); }),
                          ErrorNumber::AccessDenied, Statement::Open, "folder"));
}

// The unit is opened with a blank name and "out" is the answer given for it. The error must show
// that answer, as the blank name would tell the user nothing.
TEST_F(OpenTest, ErrorNamesThePreparedName) {
  platform.addDirectory("out");
  names.names = {"out"};
  EXPECT_TRUE(stoppedWith(stopOf([&] { units.openUnit(300, std::string(112, ' ')); }),
                          ErrorNumber::AccessDenied, Statement::Open, "out"));
}

} // namespace
} // namespace testing_support
