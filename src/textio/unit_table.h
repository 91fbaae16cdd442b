// Numbered units connected to named files: the unit table, the open by name,
// records read and written through a block buffer, the end-of-file test,
// the rewind, and the closing of every unit at the end of the run.
//
// Block discipline: a disk connection reaches the platform only in blocks.
// A refill is one read of DISK_BUFFER_SIZE bytes at the logical position;
// written bytes go out as a whole buffer when one more byte is put into a
// full one, and as the buffer stands at a rewind, at a read after writing,
// and at the close. The end of a record never causes a platform call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/numeric/byte_words.h"
#include "textio/console_record.h"
#include "textio/error_stop.h"
#include "textio/file_name_supplier.h"
#include "textio/platform/platform.h"
#include "textio/record_source.h"
#include "textio/unit_names.h"

namespace textio {

inline constexpr std::size_t UNIT_SLOT_COUNT = 61;
inline constexpr int UNIT_NUMBER_LIMIT = 32767;
inline constexpr std::size_t DISK_BUFFER_SIZE = 1024;
inline constexpr std::size_t DEVICE_BUFFER_SIZE = 132;

enum class ConnectionKind { DiskFile, Device };
enum class ConnectionMode { Reading, Writing };

// Whether an open may create a missing disk file. The GSI file must exist:
// creating an empty one in its place would turn a mistyped name into an
// empty report and a run that looks successful.
enum class Existence { CreateIfMissing, MustExist };

// Where the line end that a reader is given at the end of a file whose last
// byte is not LF stands. That LF is not a byte of the file: it never enters
// the buffer and never counts in the logical position.
enum class SuppliedLineFeed { None, Returned, GivenBack };

struct UnitConnection {
  std::string name;
  FileHandle handle = 0;
  ConnectionKind kind = ConnectionKind::DiskFile;
  ConnectionMode mode = ConnectionMode::Reading;
  // DISK_BUFFER_SIZE bytes for a disk file. A device holds the record being
  // built here, DEVICE_BUFFER_SIZE bytes to start with, more for a longer one.
  std::vector<char> buffer;
  std::size_t position = 0;
  std::size_t filled = 0;
  std::uint64_t blockStart = 0;
  bool dirty = false;

  // Disk files: what the same-file test of later opens compares with.
  std::optional<FileIdentity> identity;
  // Devices: which one, and its record state by the console's rules.
  DeviceTarget device = DeviceTarget::Null;
  ConsoleRecordState record;
  SuppliedLineFeed suppliedLineFeed = SuppliedLineFeed::None;

  std::uint64_t logicalPosition() const { return blockStart + position; }
  // Standard output and standard error are used, never opened or closed.
  bool usesStandardStream() const {
    return kind == ConnectionKind::Device &&
           (device == DeviceTarget::Console || device == DeviceTarget::StandardError);
  }
};

class UnitTable {
public:
  UnitTable(Platform &platform, FileNameSupplier &names);
  ~UnitTable();

  UnitTable(const UnitTable &) = delete;
  UnitTable &operator=(const UnitTable &) = delete;

  // Connects unit to the file that name denotes; name is a fixed-length
  // character value (blank or NUL padded). A blank name is asked for.
  void openUnit(int unit, std::string_view name, Existence existence = Existence::CreateIfMissing);

  void beginFileRead(int unit) { beginReading(connected(unit)); }
  char nextChar(int unit);
  void unreadChar(int unit);
  void skipRestOfRecord(int unit);
  // The data part of a formatted character read: bytes as nextChar gives
  // them until target is full or a CR or LF comes, which stays unread.
  // Returns how many were stored. Bytes already in the buffer are copied in
  // bulk; a refill is made only where nextChar would make it.
  std::size_t takeRecordData(int unit, std::span<char> target);
  // takeRecordData into target, then skipRestOfRecord, for the unit found
  // once: the whole of a formatted character read. Returns how many were
  // stored. A record whose LF is in the buffer is taken at once.
  std::size_t takeRecord(int unit, std::span<char> target) {
    UnitConnection &connection = connected(unit);
    if (takeFullRecordInBuffer(connection, target))
      return target.size();
    if (const std::optional<std::size_t> stored = takeBufferedRecord(connection, target))
      return *stored;
    const std::size_t stored = takeRecordData(unit, target);
    skipRestOfRecord(unit);
    return stored;
  }

  void beginFileWrite(int unit) {
    UnitConnection &connection = connected(unit);
    // A disk file that is writing already has nothing to prepare.
    if (connection.kind == ConnectionKind::DiskFile && connection.mode == ConnectionMode::Writing)
      return;
    prepareWriting(connection);
  }
  void putChars(int unit, std::string_view bytes);
  void endRecord(int unit);
  // putChars with bytes, then endRecord, for the unit found once. A record
  // that fits in the room left in a disk file's buffer is copied there at
  // once; anything else goes the way of putChars and endRecord.
  void putRecord(int unit, std::string_view bytes) {
    UnitConnection &connection = connected(unit);
    if (!putRecordInBuffer(connection, bytes))
      putRecordGeneral(unit, bytes);
  }

  bool endOfFile(int unit) {
    const UnitConnection &connection = connected(unit);
    // Unread bytes of the file are still in the buffer: the end is not reached.
    if (connection.kind == ConnectionKind::DiskFile && connection.mode == ConnectionMode::Reading &&
        connection.position < connection.filled)
      return false;
    return endOfFileGeneral(unit);
  }
  void rewindUnit(int unit);

  // Empties the unit's file as the first write statement would, so that it
  // holds only what is written from now on even if nothing is. A file that
  // is already empty is not cut, so an empty read-only file passes here and
  // is refused only when something is written to it.
  void emptyUnit(int unit);

  // The end of run: slots 1 to 61 in order, each unit's buffer written and
  // its file closed. A failure does not stop the closing of the others; the
  // failures come back in order, for the caller to report.
  std::vector<ErrorStop> closeAllUnits();

  // The unit as the free-format reader's input; valid while it is connected.
  RecordSource &recordSource(int unit);

  // The connection of a connected unit, or nullptr. The mutable one lets a
  // test place a connection where reaching it byte by byte would take long,
  // such as beyond 4 GiB.
  const UnitConnection *connection(int unit) const;
  UnitConnection *connection(int unit);
  std::size_t connectedCount() const;

private:
  class UnitSource;
  struct Slot {
    int unit = 0;
    std::unique_ptr<UnitConnection> connection;
    std::unique_ptr<UnitSource> source;
  };

  // Connections found are kept by unit number modulo RECENT_UNIT_COUNT: a
  // pass alternates between its input and its output unit many times in a
  // row, and units whose numbers differ there are each found in one step.
  UnitConnection &connected(int unit) {
    const RecentUnit &recent = recent_[recentIndex(unit)];
    if (recent.unit == unit)
      return *recent.connection;
    return *findConnection(unit);
  }
  UnitConnection *findConnection(int unit);

  void beginReading(UnitConnection &connection) {
    if (connection.mode == ConnectionMode::Writing)
      switchToReading(connection, Statement::Read);
  }

  // The statements' slower ways, where the inline ones above decline.
  void prepareWriting(UnitConnection &connection);
  // A record and its CR LF copied into the room left in a disk file's
  // buffer that is writing; false, with nothing done, when they do not fit.
  // It is what putChars and endRecord do for such a record: a full buffer is
  // written only when a further byte needs its room, so a record that fits
  // with its CR LF stays in the buffer, and no platform call is made.
  static bool putRecordInBuffer(UnitConnection &connection, std::string_view bytes) {
    constexpr std::string_view RECORD_END = "\r\n";
    const bool fits = connection.kind == ConnectionKind::DiskFile &&
                      connection.mode == ConnectionMode::Writing &&
                      bytes.size() + RECORD_END.size() <= DISK_BUFFER_SIZE - connection.position;
    if (!fits)
      return false;
    char *start = connection.buffer.data() + connection.position;
    std::memcpy(start, bytes.data(), bytes.size());
    std::memcpy(start + bytes.size(), RECORD_END.data(), RECORD_END.size());
    connection.position += bytes.size() + RECORD_END.size();
    connection.dirty = true;
    return true;
  }
  void putRecordGeneral(int unit, std::string_view bytes);
  // takeRecord for a record of exactly target.size() bytes and its CR LF,
  // all in a reading connection's buffer: takeBufferedRecord stores all of
  // it and steps past the LF. Found without searching: the CR LF is where it
  // must be, and no byte before it is below 14, so none is a CR or LF. False,
  // with nothing taken, otherwise.
  static bool takeFullRecordInBuffer(UnitConnection &connection, std::span<char> target) {
    constexpr unsigned char BELOW_RECORD_ENDS = 14;
    const std::size_t length = target.size();
    if (connection.mode != ConnectionMode::Reading ||
        connection.position + length + 2 > connection.filled)
      return false;
    const char *start = connection.buffer.data() + connection.position;
    if (start[length] != '\r' || start[length + 1] != '\n' ||
        holdsByteBelow(start, length, BELOW_RECORD_ENDS))
      return false;
    std::memcpy(target.data(), start, length);
    connection.position += length + 2;
    return true;
  }
  // takeRecord for a reading connection whose buffer holds the record
  // through its LF; nullopt, with nothing taken, otherwise.
  static std::optional<std::size_t> takeBufferedRecord(UnitConnection &connection,
                                                       std::span<char> target);
  bool endOfFileGeneral(int unit);

  // Opening.
  void checkSameFile(int unit, const NameMeaning &meaning);
  UnitConnection openDevice(const NameMeaning &meaning);
  UnitConnection openDiskFile(const std::string &name, Existence existence);
  void addConnection(int unit, UnitConnection connection);

  // Moving bytes.
  void refill(UnitConnection &connection);
  bool fileEndsWithLineFeed(UnitConnection &connection, std::optional<char> byteBefore);
  void writeBuffer(UnitConnection &connection, Statement statement);
  void switchToReading(UnitConnection &connection, Statement statement);
  void switchToWriting(UnitConnection &connection);
  void writeDeviceBytes(UnitConnection &connection, const std::string &bytes, Statement statement);
  void closeConnection(UnitConnection &connection, std::vector<ErrorStop> &failures);

  Platform &platform_;
  FileNameSupplier &names_;
  std::array<Slot, UNIT_SLOT_COUNT> slots_;
  // An entry holds a connected unit, or, when empty, a number that belongs
  // to another entry, which no lookup of its own entry can match: emptied
  // at the start and whenever a slot is emptied.
  static constexpr std::size_t RECENT_UNIT_COUNT = 16;
  struct RecentUnit {
    int unit = 0;
    UnitConnection *connection = nullptr;
  };
  static std::size_t recentIndex(int unit) {
    return static_cast<unsigned>(unit) % RECENT_UNIT_COUNT;
  }
  void forgetRecentUnits() {
    for (std::size_t index = 0; index < RECENT_UNIT_COUNT; ++index)
      recent_[index] = {static_cast<int>(index) + 1, nullptr};
  }
  std::array<RecentUnit, RECENT_UNIT_COUNT> recent_;
};

} // namespace textio
