// Records through the block buffer: reading, the supplied last line end,
// writing in whole blocks, the cut, the end-of-file test, the rewind, and
// offsets beyond 4 GiB.
#include <gtest/gtest.h>

#include "support/unit_fixture.h"

namespace testing_support {
namespace {

using textio::ConnectionMode;
using textio::ErrorNumber;
using textio::FailureCause;
using textio::Statement;

using ReadTest = UnitFixture;
using WriteTest = UnitFixture;
using EndOfFileTest = UnitFixture;
using LargeFileTest = UnitFixture;

// This is offset 4294968296. Cut down to 32 bits it would be 1000, a valid but wrong place, so a
// calculation that is too narrow shows up as a wrong offset.
constexpr std::uint64_t BEYOND_4_GIB = (std::uint64_t{1} << 32) + 1000;

// --- Reading ---

TEST_F(ReadTest, RecordsOfEveryShape) {
  struct Case {
    std::string content;
    std::vector<std::string> records;
  };
  // The loop below keeps at most 112 bytes of a record, so the long ones come out cut to that
  // length and the next record must still start in the right place. A zero byte and the byte 1A
  // are data like others; neither ends the record or the file.
  const Case cases[] = {
      {"", {}},
      {"ab\r\ncd\r\n", {"ab", "cd"}},
      {"ab\ncd\n", {"ab", "cd"}},
      {"ab\r\ncd", {"ab", "cd"}},
      {"ab\r\n\r\n", {"ab", ""}},
      // A record ends at its first CR or LF; a CR LF is one record end.
      {"ab\rxy\r\ncd\n", {"ab", "xy", "cd"}},
      {"ab\rcd\r", {"ab", "cd"}},
      {"ab\rcd", {"ab", "cd"}},
      {"\r\r", {"", ""}},
      {"ab\n\rcd", {"ab", "", "cd"}},
      {"ab\r\r\ncd", {"ab", "", "cd"}},
      // A CR that ends a block, with its LF, another byte or nothing after it.
      {std::string(1023, 'd') + "\r\nx", {std::string(112, 'd'), "x"}},
      {std::string(1023, 'e') + "\rx\r", {std::string(112, 'e'), "x"}},
      {std::string(1023, 'f') + "\r", {std::string(112, 'f')}},
      {std::string(1023, 'g') + "\r\r", {std::string(112, 'g'), ""}},
      {"ab\r\n\x1a", {"ab", "\x1a"}},
      {"\n", {""}},
      {"x", {"x"}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
      {std::string(3000, 'a') + "\r\nlast", {std::string(112, 'a'), "last"}},
      {std::string(1023, 'b') + "\r\n", {std::string(112, 'b')}},
      {std::string(1024, 'c'), {std::string(112, 'c')}},
  };
  for (const Case &item : cases) {
    FakePlatform fresh;
    ListedFileNames noNames;
    textio::UnitTable table(fresh, noNames);
    fresh.addFile("in", item.content);
    table.openUnit(100, fixedName("in"));
    std::vector<std::string> records;
    while (!table.endOfFile(100)) {
      table.beginFileRead(100);
      ByteAtATime bytes(table.recordSource(100));
      std::string data;
      for (char byte = bytes.nextChar(); data.size() < 112; byte = bytes.nextChar()) {
        if (byte == '\r' || byte == '\n') {
          // The line end is given back so that the skip below finds it and stops there. If it
          // stayed taken, the skip in "ab\ncd\n" would run on through "cd" and that record would
          // be lost.
          bytes.unreadChar();
          break;
        }
        data += byte;
      }
      // After a long record this drops what follows the 112 bytes kept, up to and including the
      // line end. Of 3000 letters 112 remain, and "last" is read as the next record.
      bytes.skipRestOfRecord();
      records.push_back(data);
      // No case has more than three records, so this limit only ends the loop when the end-of-file
      // test never turns true.
      ASSERT_LE(records.size(), 10u) << "no end of file in " << item.content.substr(0, 20);
    }
    EXPECT_EQ(records, item.records) << "content: " << item.content.substr(0, 20);
  }
}

// The record has 3002 bytes with its line end. Only 112 are kept, but all must be read to find the
// end: reads at 0, 1024 and 2048, each asking for a full block, of which the last brings 954
// bytes.
TEST_F(ReadTest, LongRecordIsReadInRefillsOf1024Bytes) {
  platform.addFile("in", std::string(3000, 'a') + "\r\n");
  open(100, "in");
  EXPECT_EQ(readRecord(100), std::string(112, 'a'));
  const auto reads = platform.callsOf(CallKind::ReadAt);
  ASSERT_EQ(reads.size(), 3u);
  for (std::size_t index = 0; index < reads.size(); ++index) {
    EXPECT_EQ(reads[index].offset, 1024 * index);
    EXPECT_EQ(reads[index].count, 1024u);
  }
  EXPECT_TRUE(units.endOfFile(100));
}

TEST_F(ReadTest, SuppliedLineEndGivenBackIsReturnedAgainAndNotCounted) {
  platform.addFile("in", "cd");
  open(100, "in");
  units.beginFileRead(100);
  ByteAtATime bytes(units.recordSource(100));
  EXPECT_EQ(bytes.nextChar(), 'c');
  EXPECT_EQ(bytes.nextChar(), 'd');
  EXPECT_EQ(bytes.nextChar(), '\n');
  // The file has two bytes and the position stays at 2: the line end supplied for the unfinished
  // last record is not in the file. If it were counted, the position would lie beyond the end and
  // a later write would go to the wrong offset.
  EXPECT_EQ(units.diskConnection(100)->logicalPosition(), 2u);
  // The supplied line end can be given back like a byte of the file and comes a second time. After
  // that nothing is left, and the next request stops instead of supplying another.
  bytes.unreadChar();
  EXPECT_EQ(bytes.nextChar(), '\n');
  EXPECT_EQ(units.diskConnection(100)->logicalPosition(), 2u);
  EXPECT_TRUE(units.endOfFile(100));
  EXPECT_TRUE(stoppedWith(stopOf([&] { bytes.nextChar(); }), ErrorNumber::EndOfInput,
                          Statement::Read, "in"));
}

// A line end is supplied only to a record that has begun. At the end of a finished file, or in an
// empty one, there is no record, so the read stops.
TEST_F(ReadTest, ReadingPastTheEndStops) {
  platform.addFile("in", "ab\r\n");
  platform.addFile("empty");
  open(100, "in");
  open(101, "empty");
  EXPECT_EQ(readRecord(100), "ab");
  EXPECT_TRUE(stoppedWith(stopOf([&] { readRecord(100); }), ErrorNumber::EndOfInput,
                          Statement::Read, "in"));
  EXPECT_TRUE(stoppedWith(stopOf([&] { readRecord(101); }), ErrorNumber::EndOfInput,
                          Statement::Read, "empty"));
}

// A read that fails must not pass for the end of the file: the number is ReadFailed and not
// EndOfInput.
TEST_F(ReadTest, FailedReadStops) {
  platform.addFile("in", "ab\r\n");
  open(100, "in");
  platform.failCall(CallKind::ReadAt, FailureCause::Other);
  EXPECT_TRUE(stoppedWith(stopOf([&] { readRecord(100); }), ErrorNumber::ReadFailed,
                          Statement::Read, "in"));
}

TEST_F(ReadTest, ReadAfterWriteWritesTheBufferAndContinuesBehindIt) {
  open(200, "scratch");
  writeRecord(200, "one");
  EXPECT_EQ(platform.callCount(CallKind::WriteAt), 0u);
  // Turning from writing to reading first sends the buffered record to the file, as the buffer is
  // needed for what is read. The position stays behind the five bytes written, which is the end,
  // so there is nothing to read without a rewind.
  units.beginFileRead(200);
  const auto writes = platform.callsOf(CallKind::WriteAt);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data, "one\r\n");
  EXPECT_EQ(units.connection(200)->mode(), ConnectionMode::Reading);
  EXPECT_TRUE(units.endOfFile(200));
  ByteAtATime bytes(units.recordSource(200));
  EXPECT_TRUE(stoppedWith(stopOf([&] { bytes.nextChar(); }), ErrorNumber::EndOfInput,
                          Statement::Read, "scratch"));
}

TEST_F(ReadTest, UnitServesAsTheReadersRecordSource) {
  open(200, "scratch");
  writeRecord(200, "'P1' 12");
  // The source is fetched while the unit is still writing, and the same reference serves for
  // reading after the rewind.
  textio::RecordSource &source = units.recordSource(200);
  EXPECT_EQ(source.name(), "scratch");
  units.rewindUnit(200);
  source.beginReadStatement();
  // A view must be brought before its bytes are looked at. It holds the record without its line
  // end, and recordEndsHere tells that the record is complete in it.
  ASSERT_TRUE(source.bringMoreOfRecord());
  EXPECT_EQ(source.recordBytes(), "'P1' 12");
  EXPECT_TRUE(source.recordEndsHere());
  // Taking one byte moves the view past the opening quote; the rest of the record stays until the
  // skip passes over it and its line end.
  source.consume(1);
  EXPECT_EQ(source.recordBytes(), "P1' 12");
  source.skipRestOfRecord();
  EXPECT_TRUE(units.endOfFile(200));
}

// --- Writing ---

// Records of 10 bytes and CR LF, kept whole from the emptied file on: an
// interrupt cuts the file to the whole records of the blocks written (85 of
// 12 in 1024 bytes, 170 in 2048), before any block to nothing, and after the
// close not at all.
TEST_F(WriteTest, KeptWholeRecordsAreWhatAnInterruptLeaves) {
  platform.addFile("report.csv", "an earlier report\r\n");
  open(300, "report.csv", textio::UnitAction::Write);
  EXPECT_EQ(platform.interruptCutLength(), std::nullopt);
  units.truncateUnit(300);
  units.keepWholeRecords(300);
  EXPECT_EQ(platform.interruptCutLength(), 0u);
  struct Step {
    int records;
    std::uint64_t cutTo;
  };
  const Step steps[] = {{85, 0}, {1, 1020}, {85, 2040}};
  for (const Step &step : steps) {
    for (int record = 0; record < step.records; ++record)
      units.putRecord(300, "0123456789");
    EXPECT_EQ(platform.interruptCutLength(), step.cutTo);
  }
  platform.interrupt();
  EXPECT_EQ(platform.sizeOf("report.csv"), 2040u);
  EXPECT_EQ(platform.contents("report.csv").substr(2028), "0123456789\r\n");
  units.closeAllUnits();
  EXPECT_EQ(platform.interruptCutLength(), std::nullopt);
}

// A failed write leaves no part of a record: the file is cut back to the
// last whole record that reached it. A stream is not cut at all.
TEST_F(WriteTest, AFailedWriteCutsTheFileBackToItsWholeRecords) {
  open(300, "report.csv", textio::UnitAction::Write);
  units.keepWholeRecords(300);
  for (int record = 0; record < 86; ++record)
    units.putRecord(300, "0123456789");
  // The first block ends in the first 4 bytes of record 86; the second
  // block's write fails.
  platform.failCall(CallKind::WriteAt, FailureCause::DiskFull);
  for (int record = 0; record < 84; ++record)
    units.putRecord(300, "0123456789");
  const auto stop = stopOf([&] { units.putRecord(300, "0123456789"); });
  EXPECT_TRUE(stoppedWith(stop, ErrorNumber::DiskFull, Statement::Write, "report.csv"));
  EXPECT_EQ(platform.sizeOf("report.csv"), 1020u);

  platform.addPipe("pipe.csv");
  open(301, "pipe.csv", textio::UnitAction::Write);
  units.keepWholeRecords(301);
  EXPECT_EQ(platform.interruptCutLength(), 1020u) << "still the file's";
}

// Rows of other lengths, as a table's are: a write that fails part way
// through the block at the close leaves the rows that ended in the bytes
// that reached the file, and no part of the next one. The rows end at
// bytes 5, 11, 21 and 27.
TEST_F(WriteTest, AFailedWriteInTheMiddleOfARowLeavesTheRowsBeforeIt) {
  struct Case {
    std::size_t stored;
    std::string left;
  };
  const Case cases[] = {
      {0, ""},
      {4, ""},
      {5, "a,b\r\n"},
      {6, "a,b\r\n"},
      {11, "a,b\r\n1,P1\r\n"},
      {20, "a,b\r\n1,P1\r\n"},
      {21, "a,b\r\n1,P1\r\n22,\"x,y\"\r\n"},
      {26, "a,b\r\n1,P1\r\n22,\"x,y\"\r\n"},
  };
  for (const Case &example : cases) {
    FakePlatform fresh;
    ListedFileNames noNames;
    textio::UnitTable table(fresh, noNames);
    fresh.addFile("table.csv", "an earlier table\r\n");
    table.openUnit(400, "table.csv", textio::UnitAction::Write);
    table.truncateUnit(400);
    table.keepWholeRecords(400);
    for (const std::string_view row : {"a,b", "1,P1", "22,\"x,y\"", "333,"})
      table.putRecord(400, row);
    Fault fault;
    fault.kind = CallKind::WriteAt;
    fault.cause = FailureCause::DiskFull;
    fault.bytesStored = example.stored;
    fresh.injectFault(fault);
    const std::vector<textio::ErrorStop> failures = table.closeAllUnits();
    ASSERT_EQ(failures.size(), 1u) << example.stored;
    EXPECT_EQ(failures[0].number(), ErrorNumber::DiskFull);
    EXPECT_EQ(fresh.contents("table.csv"), example.left) << example.stored;
  }
}

// A row of 100 bytes that starts in the first block and ends in the second:
// the first block's write makes the row before it the last whole one, and
// a failed write of the second block, after 40 of its bytes, leaves that.
TEST_F(WriteTest, ARowAcrossTwoBlocksIsWholeOnlyOnceItsEndIsWritten) {
  open(400, "table.csv", textio::UnitAction::Write);
  units.keepWholeRecords(400);
  units.putRecord(400, std::string(1000, 'a'));
  EXPECT_EQ(platform.interruptCutLength(), 0u);
  units.putRecord(400, std::string(100, 'b'));
  EXPECT_EQ(platform.interruptCutLength(), 1002u);
  Fault fault;
  fault.kind = CallKind::WriteAt;
  fault.cause = FailureCause::DiskFull;
  fault.bytesStored = 40;
  platform.injectFault(fault);
  const std::vector<textio::ErrorStop> failures = units.closeAllUnits();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(platform.sizeOf("table.csv"), 1002u);
  EXPECT_EQ(platform.contents("table.csv").substr(998), "aa\r\n");
}

// The report and two tables keep whole records at once: an interrupt cuts
// each to the last record end of its own that a block write gave it, the
// one still in memory waits for the next write, and the close takes each
// out of the interrupt's list before its handle goes (the fake refuses to
// close a handle that is still to be cut).
TEST_F(WriteTest, EveryFileThatKeepsWholeRecordsIsCutAtAnInterrupt) {
  open(300, "report.csv", textio::UnitAction::Write);
  open(400, "observations.csv", textio::UnitAction::Write);
  open(500, "points.csv", textio::UnitAction::Write);
  open(200, "scratch");
  for (const int unit : {300, 400, 500})
    units.keepWholeRecords(unit);
  // 93 of 11 bytes: the block of 1024 written at the 94th, 1023 whole.
  for (int record = 0; record < 94; ++record)
    units.putRecord(300, "012345678");
  // 3 rows of 400 bytes: the first block written at the third, 800 whole.
  for (int row = 0; row < 3; ++row)
    units.putRecord(400, std::string(398, 'o'));
  // Rows that fit in one block: nothing written, nothing to keep yet.
  units.putRecord(500, "1,2,3");
  units.putRecord(200, std::string(2000, 's'));
  EXPECT_EQ(platform.interruptCutLengthOf("report.csv"), 1023u);
  EXPECT_EQ(platform.interruptCutLengthOf("observations.csv"), 800u);
  EXPECT_EQ(platform.interruptCutLengthOf("points.csv"), 0u);
  EXPECT_EQ(platform.interruptCutLengthOf("scratch"), std::nullopt);
  platform.interrupt();
  EXPECT_EQ(platform.sizeOf("report.csv"), 1023u);
  EXPECT_EQ(platform.contents("report.csv").substr(1012), "012345678\r\n");
  EXPECT_EQ(platform.sizeOf("observations.csv"), 800u);
  EXPECT_EQ(platform.contents("observations.csv").substr(796), "oo\r\n");
  EXPECT_EQ(platform.sizeOf("points.csv"), 0u);
  EXPECT_EQ(platform.sizeOf("scratch"), 1024u) << "not a file that keeps whole records";
  EXPECT_TRUE(units.closeAllUnits().empty());
  EXPECT_EQ(platform.interruptCutLength(), std::nullopt);
}

TEST_F(WriteTest, ThousandBytesReachTheFileOnlyAtTheRewind) {
  open(200, "scratch");
  units.beginFileWrite(200);
  // The count is taken after the write statement has begun, so calls made by that start are left
  // out. Ten records of 98 bytes and a line end make 1000 bytes, which fit into one block of 1024,
  // so the platform is not called until the rewind.
  const std::size_t callsBefore = platform.calls().size();
  for (int record = 0; record < 10; ++record)
    writeRecord(200, std::string(98, static_cast<char>('0' + record)));
  EXPECT_EQ(platform.calls().size(), callsBefore);
  units.rewindUnit(200);
  const auto writes = platform.callsOf(CallKind::WriteAt);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].offset, 0u);
  EXPECT_EQ(writes[0].count, 1000u);
  EXPECT_EQ(platform.sizeOf("scratch"), 1000u);
}

TEST_F(WriteTest, ExactlyTwoBlocksAreWrittenAtThe1025thByteAndAtTheRewind) {
  open(200, "scratch");
  // Four records of 254 bytes and a line end are exactly 1024 bytes. A full buffer is kept until
  // another byte needs room, so nothing has been written yet.
  for (int record = 0; record < 4; ++record)
    writeRecord(200, std::string(254, 'a'));
  EXPECT_EQ(platform.callCount(CallKind::WriteAt), 0u);
  units.beginFileWrite(200);
  units.putChars(200, "b");
  auto writes = platform.callsOf(CallKind::WriteAt);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].offset, 0u);
  EXPECT_EQ(writes[0].count, 1024u);
  // One byte is already there: with these 253 and the line end the record has 256 bytes. Three
  // more such records fill the second block to exactly 1024, and it too waits, this time for the
  // rewind.
  units.putChars(200, std::string(253, 'b'));
  units.endRecord(200);
  for (int record = 0; record < 3; ++record)
    writeRecord(200, std::string(254, 'c'));
  EXPECT_EQ(platform.callCount(CallKind::WriteAt), 1u);
  units.rewindUnit(200);
  writes = platform.callsOf(CallKind::WriteAt);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[1].offset, 1024u);
  EXPECT_EQ(writes[1].count, 1024u);
  EXPECT_EQ(platform.sizeOf("scratch"), 2048u);
  // The length of 300 leaves room for the whole record of 254 bytes, so a record cut or joined to
  // the next one would show.
  EXPECT_EQ(readRecord(200, 300), std::string(254, 'a'));
}

// The new records have 12 bytes, fewer than the old ones, so without the cut the rest of the old
// lines would remain behind them. It is made at offset 0 by the first write, and the second write
// must not repeat it.
TEST_F(WriteTest, FirstWriteCutsAnExistingFileBehindTheNewRecords) {
  platform.addFile("report.csv", "old line one\r\nold line two\r\nold line three\r\n");
  open(300, "report.csv");
  writeRecord(300, "new");
  writeRecord(300, "newer");
  EXPECT_TRUE(closeAll().empty());
  EXPECT_EQ(platform.contents("report.csv"), "new\r\nnewer\r\n");
  const auto cuts = platform.callsOf(CallKind::Truncate);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].offset, 0u);
}

TEST_F(WriteTest, WriteAfterReadingCutsAtTheLogicalPosition) {
  platform.addFile("f", "keep\r\ndrop\r\ndrop\r\n");
  open(1, "f");
  EXPECT_EQ(readRecord(1), "keep");
  writeRecord(1, "added");
  closeAll();
  EXPECT_EQ(platform.contents("f"), "keep\r\nadded\r\n");
  // The first read brought all 18 bytes into the buffer, but the reader has used only "keep" and
  // its line end. The cut belongs at 6, where the reader stands, and not at 18, where the reading
  // of the file has got to.
  EXPECT_EQ(platform.callsOf(CallKind::Truncate).at(0).offset, 6u);
}

// Opening cuts nothing and neither does closing: only a write does. A run that ends before its
// report is begun keeps the former one.
TEST_F(WriteTest, FileNoWriteReachesKeepsItsContent) {
  platform.addFile("report.csv", "old\r\n");
  open(300, "report.csv");
  EXPECT_TRUE(closeAll().empty());
  EXPECT_EQ(platform.contents("report.csv"), "old\r\n");
}

TEST_F(WriteTest, RewindThenWriteCutsAtTheStart) {
  platform.addFile("scratch", "a\r\nb\r\n");
  open(200, "scratch");
  readRecord(200);
  units.rewindUnit(200);
  // The rewind only moves the position to the start. The file is cut when the next write begins,
  // so a unit that is rewound to be read again loses nothing.
  EXPECT_EQ(platform.callCount(CallKind::Truncate), 0u);
  writeRecord(200, "z");
  closeAll();
  EXPECT_EQ(platform.contents("scratch"), "z\r\n");
}

TEST_F(WriteTest, WriteFailuresStopByCause) {
  for (const CauseAndNumber &item : WRITE_FAILURE_NUMBERS) {
    FakePlatform fresh;
    ListedFileNames noNames;
    textio::UnitTable table(fresh, noNames);
    table.openUnit(300, fixedName("report.csv"));
    fresh.failCall(CallKind::WriteAt, item.cause);
    table.beginFileWrite(300);
    // These 1024 bytes just fill the buffer and cause no write; the next one, "y", needs room,
    // sends the block out and meets the failure.
    table.putChars(300, std::string(1024, 'x'));
    EXPECT_TRUE(stoppedWith(stopOf([&] { table.putChars(300, "y"); }), item.expected,
                            Statement::Write, "report.csv"));
    // Reported once: the close does not write the lost block again.
    EXPECT_TRUE(table.closeAllUnits().empty());
  }
}

// The cut is made when the write statement begins, so a refusal stops the statement before any
// byte of the record is taken.
TEST_F(WriteTest, RefusedCutStopsByCause) {
  for (const CauseAndNumber &item : WRITE_FAILURE_NUMBERS) {
    FakePlatform fresh;
    ListedFileNames noNames;
    textio::UnitTable table(fresh, noNames);
    fresh.addFile("report.csv", "old\r\n");
    table.openUnit(300, fixedName("report.csv"));
    fresh.failCall(CallKind::Truncate, item.cause);
    EXPECT_TRUE(stoppedWith(stopOf([&] { table.beginFileWrite(300); }), item.expected,
                            Statement::Write, "report.csv"));
  }
}

TEST_F(WriteTest, ReadOnlyFileIsReadButNeverConnectedToBeWritten) {
  platform.addReadOnlyFile("data.gsi", "line\r\n");
  platform.addReadOnlyFile("full.csv", "old\r\n");
  platform.addReadOnlyFile("empty.csv");
  open(1, "data.gsi", textio::UnitAction::Read);
  EXPECT_EQ(readRecord(1), "line");
  // Empty or not, it is refused before any record could be lost in it.
  for (const std::string name : {"full.csv", "empty.csv"}) {
    // Unit 2 is used for both names, as a refused open does not connect it. That is also why the
    // closing below has no failure to report.
    EXPECT_TRUE(stoppedWith(stopOf([&] { open(2, name, textio::UnitAction::Write); }),
                            ErrorNumber::AccessDenied, Statement::Open, name));
  }
  EXPECT_TRUE(closeAll().empty());
  EXPECT_EQ(platform.contents("full.csv"), "old\r\n");
  EXPECT_EQ(platform.contents("empty.csv"), "");
}

TEST_F(WriteTest, AWriteRefusedAtTheBufferIsAWriteRefusedWhereverItGoesOut) {
  platform.addFile("empty.csv");
  platform.addFile("empty2.csv");
  open(2, "empty.csv");
  open(3, "empty2.csv");
  writeRecord(2, "new");
  writeRecord(3, "new");
  // Each write from here on is refused, so the same cause meets unit 3 at its rewind and unit 2 at
  // the close. The number is the same, and the statement tells where it happened.
  platform.failCallsFrom(CallKind::WriteAt, FailureCause::AccessDenied);
  EXPECT_TRUE(stoppedWith(stopOf([&] { units.rewindUnit(3); }), ErrorNumber::WriteRefused,
                          Statement::Rewind, "empty2.csv"));
  // Only "empty.csv" is reported. The loss on unit 3 was already told at the rewind, and its
  // record is not tried again.
  const auto failures = closeAll();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(stoppedWith(failures[0], ErrorNumber::WriteRefused, Statement::Close, "empty.csv"));
}

// --- End-of-file test and rewind ---

TEST_F(EndOfFileTest, AsksTheFileSizeUnlessUnreadBytesAreBuffered) {
  platform.addFile("in", "ab\r\ncd\r\n");
  platform.addFile("empty");
  open(100, "in");
  open(101, "empty");
  EXPECT_TRUE(units.endOfFile(101));
  EXPECT_FALSE(units.endOfFile(100));
  EXPECT_EQ(platform.callCount(CallKind::FileSize), 2u);
  readRecord(100);
  EXPECT_FALSE(units.endOfFile(100));
  EXPECT_EQ(platform.callCount(CallKind::FileSize), 2u);
  readRecord(100);
  EXPECT_TRUE(units.endOfFile(100));
  EXPECT_EQ(platform.callCount(CallKind::FileSize), 3u);
  units.rewindUnit(100);
  EXPECT_FALSE(units.endOfFile(100));
}

// The position is 5, counting the buffered record, while the file still has size 0. The test is
// true for a position at or beyond the size, and it does not write the buffer to find out.
TEST_F(EndOfFileTest, WritingAtTheEndTestsTrueWithBytesStillBuffered) {
  open(200, "scratch");
  writeRecord(200, "abc");
  EXPECT_TRUE(units.endOfFile(200));
  EXPECT_EQ(platform.sizeOf("scratch"), 0u);
}

TEST_F(EndOfFileTest, SeesGrowthByAnotherWriter) {
  platform.addFile("in", "a\n");
  open(100, "in");
  readRecord(100);
  EXPECT_TRUE(units.endOfFile(100));
  // The second name opens the same file past the unit table, which stands for another program
  // adding two bytes at offset 2.
  platform.addHardLink("in", "other");
  auto handle =
      platform.open("other", textio::Disposition::OpenExisting, textio::Access::ReadWrite);
  platform.writeAt(handle.value, 2, "b\n", 2);
  // An earlier answer of true is not remembered: the size is asked for again, 4 is now more than
  // the position 2, and the reading goes on with the new record.
  EXPECT_FALSE(units.endOfFile(100));
  EXPECT_EQ(readRecord(100), "b");
}

// A size that cannot be had is neither true nor false for the test, so it stops with the number of
// a failed read and its own statement.
TEST_F(EndOfFileTest, FailedSizeQueryStops) {
  platform.addFile("in", "a\n");
  open(100, "in");
  platform.failCall(CallKind::FileSize, FailureCause::Other);
  EXPECT_TRUE(stoppedWith(stopOf([&] { units.endOfFile(100); }), ErrorNumber::ReadFailed,
                          Statement::EndOfFileTest, "in"));
}

// The last record has no line end, and it must be supplied again on the second pass. A unit that
// was only read is rewound without any write or cut.
TEST_F(EndOfFileTest, RewindReadsAgainFromTheFirstRecord) {
  platform.addFile("in", "one\r\ntwo");
  open(100, "in");
  EXPECT_EQ(readAllRecords(100), (std::vector<std::string>{"one", "two"}));
  units.rewindUnit(100);
  EXPECT_EQ(readAllRecords(100), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(platform.callCount(CallKind::WriteAt) + platform.callCount(CallKind::Truncate), 0u);
}

// --- Offsets beyond 4 GiB ---

TEST_F(LargeFileTest, FileOfExactly4GiBIsNotAtItsEnd) {
  // The low 32 bits of this size are all zero, so a size kept in 32 bits would make the file look
  // empty and the test true.
  platform.addSparseFile("big", std::uint64_t{1} << 32, "");
  open(100, "big");
  EXPECT_FALSE(units.endOfFile(100));
}

TEST_F(LargeFileTest, ReadsWritesAndCutsBeyond4GiB) {
  platform.addSparseFile("big", BEYOND_4_GIB, "abc\r\ndef\r\nold\r\n");
  open(100, "big");
  // As if the reader had come this far through the zeros before.
  units.diskConnection(100)->placeAt(BEYOND_4_GIB);
  EXPECT_FALSE(units.endOfFile(100));
  EXPECT_EQ(readRecord(100), "abc");
  EXPECT_EQ(platform.callsOf(CallKind::ReadAt).at(0).offset, BEYOND_4_GIB);
  // "abc" and its line end take five bytes, so the write cuts at 5 behind the start of the text
  // and drops "def" and "old". The new record adds five bytes more, which gives the size of 10
  // behind that offset.
  writeRecord(100, "new");
  EXPECT_EQ(platform.callsOf(CallKind::Truncate).at(0).offset, BEYOND_4_GIB + 5);
  EXPECT_TRUE(units.endOfFile(100));
  EXPECT_TRUE(closeAll().empty());
  EXPECT_EQ(platform.sizeOf("big"), BEYOND_4_GIB + 10);
  EXPECT_EQ(platform.contentsFrom("big", BEYOND_4_GIB), "abc\r\nnew\r\n");
  EXPECT_EQ(platform.callsOf(CallKind::WriteAt).at(0).offset, BEYOND_4_GIB + 5);
}

TEST_F(LargeFileTest, FullBlockBeyond4GiBGoesToItsOffset) {
  open(200, "scratch");
  // The position must be set before the write statement begins, because the buffered block goes to
  // the offset at which the writing started.
  units.diskConnection(200)->placeAt(BEYOND_4_GIB);
  units.beginFileWrite(200);
  units.putChars(200, std::string(1025, 'x'));
  const auto writes = platform.callsOf(CallKind::WriteAt);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].offset, BEYOND_4_GIB);
  // The first 1024 bytes have gone out and one is still in the buffer; the position counts both,
  // so it is 1025 further on.
  EXPECT_EQ(units.diskConnection(200)->logicalPosition(), BEYOND_4_GIB + 1025);
}

} // namespace
} // namespace testing_support
