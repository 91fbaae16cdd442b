// Numbered units connected to named files: the unit table's slots, finding
// a unit's connection, the open by name in its fixed order of steps, and the
// closing of every unit at the end of the run. What a statement does with
// the bytes is the connection's (disk_connection.h, device_connection.h);
// the table finds the connection and hands the statement on.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/console_screen.h"
#include "textio/disk_connection.h"
#include "textio/error_stop.h"
#include "textio/file_name_supplier.h"
#include "textio/platform/platform.h"
#include "textio/unit_connection.h"
#include "textio/unit_names.h"

namespace textio {

inline constexpr std::size_t UNIT_SLOT_COUNT = 61;
inline constexpr int UNIT_NUMBER_LIMIT = 32767;

// Which way a unit's statements go. A stream (a pipe, a FIFO, a device
// named by its path) is opened for that one direction only, and a unit that
// goes both ways is rewound, which only a regular file can be.
enum class UnitAction { Read, Write, ReadWrite };

// Whether an open may create a missing disk file. An input file must exist:
// creating an empty one in its place would turn a mistyped name into an
// empty result and a run that looks successful.
enum class Existence { CreateIfMissing, MustExist };

// Whether the unit is read to its end, which the end-of-file test finds. A
// device has no end of file: such a unit refuses one at its open, before any
// other file of the run is touched, rather than read it for ever.
enum class EndOfFile { Untested, Tested };

// The program's rule for an existing file that a unit opened for writing
// would replace: true when the file must be kept. It reads the file's bytes
// from its start, as many as it needs, through readNext: each call fills
// the buffer from where the last one ended and gives the count, 0 at the
// end of the file (or at a failed read, which the runtime then reports).
// The runtime knows nothing of what the bytes mean.
using ReadNextBytes = std::function<std::size_t(std::span<char> buffer)>;
using KeepRule = bool (*)(const ReadNextBytes &readNext);

class UnitTable {
public:
  // screen, where given, is asked to end its open line before each record
  // of a unit connected to the console or standard error.
  UnitTable(Platform &platform, FileNameSupplier &names, ConsoleScreen *screen = nullptr);
  ~UnitTable();

  UnitTable(const UnitTable &) = delete;
  UnitTable &operator=(const UnitTable &) = delete;

  // Connects unit to the file that name denotes; name is a fixed-length
  // character value (blank or NUL padded). A blank name is asked for. A
  // name longer than MAX_FILE_NAME_LENGTH is refused before anything is
  // opened or created.
  void openUnit(int unit, std::string_view name, UnitAction action = UnitAction::ReadWrite,
                Existence existence = Existence::CreateIfMissing,
                EndOfFile endOfFile = EndOfFile::Untested);

  // Connects unit, for reading and writing, to a file that only this
  // program writes, such as its work file, and that is known by its one
  // name. A name that is a symbolic link, or a file of more than one name
  // (a hard link), stops the run at this open with AccessDenied (cause
  // LinkedFile), told by what the open itself found, so that nothing is
  // ever written to a file of another name; an existing file that the keep
  // rule keeps stops it with FileAlreadyConnected (cause KeptFile). Both
  // before anything is written.
  void openOwnFile(int unit, std::string_view name);

  // From now on, an open for writing only refuses an existing, non-empty
  // regular file that rule keeps, with FileAlreadyConnected.
  void setKeepRule(KeepRule rule) { keepRule_ = rule; }

  // The checks an open makes of a name, made before any open so that a
  // refused name changes nothing: each stops the run as the open of that
  // name would (FileAlreadyConnected, statement Open). A reserved device
  // name passes both.
  // The name is not the regular file behind standard output or standard
  // error, where the console's lines and the error reports go.
  // A name to be read that standard error's file is stops with the cause
  // ReadFileIsStandardError, whose report is not written there.
  void checkNotStandardStreamFile(std::string_view name, UnitAction action = UnitAction::ReadWrite);
  // The name is no file that the keep rule keeps; its open then does not
  // look again.
  void checkReplaceable(std::string_view name);
  // Whether the name leads to what standard output writes to (a pipe, say,
  // as /dev/stdout does); a reserved name never does here.
  bool namesStandardOutput(std::string_view name);

  // The statements, each on the connection of a connected unit.
  void beginFileRead(int unit) { connected(unit).beginFileRead(); }
  void skipRestOfRecord(int unit) { connected(unit).skipRestOfRecord(); }
  std::size_t takeRecord(int unit, std::span<char> target) {
    return connected(unit).takeRecord(target);
  }
  void beginFileWrite(int unit) { connected(unit).beginFileWrite(); }
  void putChars(int unit, std::string_view bytes) { connected(unit).putChars(bytes); }
  void endRecord(int unit) { connected(unit).endRecord(); }
  void putRecord(int unit, std::string_view bytes) { connected(unit).putRecord(bytes); }
  bool endOfFile(int unit) { return connected(unit).endOfFile(); }
  void rewindUnit(int unit) { connected(unit).rewind(); }
  // Truncates the unit's file to nothing as the first write statement
  // would. A file that is already empty is not cut.
  void truncateUnit(int unit) { connected(unit).truncate(); }

  // From now on the file of a unit connected to a regular file holds whole
  // records, of any lengths, from where it stands, also when the run ends
  // early: a failed write, or an interrupt, termination or hang-up that
  // ends the process, cuts it back to just after the last record end that
  // reached it. Several units may keep whole records at once; an interrupt
  // cuts each. Other units are left as they are.
  void keepWholeRecords(int unit) {
    if (DiskConnection *disk = diskConnection(unit))
      disk->keepWholeRecords();
  }

  // The system's advisory lock on the file of a unit connected to a disk
  // file, held until the unit is closed at the end of run, or the process
  // ends however it ends. Without wait, a lock that another process holds
  // is HeldByAnother at once; with wait, the call returns once it is held.
  LockOutcome lockUnit(int unit, bool wait);
  // The process that holds the lock on the unit's file, where the system
  // tells.
  std::optional<std::uint64_t> lockHolder(int unit);

  // The end of run: slots 1 to 61 in order, each unit's buffer written and
  // its file closed. A failure does not stop the closing of the others; the
  // failures come back in order, for the caller to report.
  std::vector<ErrorStop> closeAllUnits();

  // The unit as the free-format reader's input; valid while it is connected.
  RecordSource &recordSource(int unit) { return connected(unit); }
  // The connection of a connected unit, for a loop of statements on it that
  // would otherwise find it again at each; valid while it is connected.
  UnitConnection &connectedUnit(int unit) { return connected(unit); }

  // The connection of a connected unit, or nullptr.
  const UnitConnection *connection(int unit) const;
  // The same for a unit connected to a disk file; the mutable one lets a
  // test place a connection where reaching it byte by byte would take long.
  DiskConnection *diskConnection(int unit);
  std::size_t connectedCount() const;

private:
  struct Slot {
    int unit = 0;
    std::unique_ptr<UnitConnection> connection;
  };

  // A pass finds its units once and keeps them; a lookup walks the slots.
  UnitConnection &connected(int unit) { return findConnection(unit); }
  UnitConnection &findConnection(int unit);

  // Opening.
  // The prepared name in the platform's form, refused when it is longer
  // than an open takes, and what it denotes.
  NameMeaning meaningOf(std::string_view name);
  // Shows the platform's line about a file just created under name, if it
  // has one.
  void tellOfCreatedFile(const std::string &name);
  void refuseStandardStreamFile(const std::string &name, const FileIdentity &identity,
                                UnitAction action);
  void checkSameFile(int unit, const NameMeaning &meaning, UnitAction action);
  // The identity of the file a name leads to, found before its open;
  // nothing for a name that is missing, a stream or a device. A file that
  // cannot be told from others stops the run.
  std::optional<FileIdentity> identityBeforeTheOpen(const std::string &name);
  void refuseConnectedIdentity(const std::string &name, const FileIdentity &identity,
                               UnitAction action);
  bool keptByRule(const std::string &name);
  // The keep rule on the first bytes of a name known to be a regular file.
  bool keptFileByRule(const std::string &name);
  // Whether the rule keeps the file open on handle, from its first bytes;
  // the cause of a read that failed.
  Outcome<bool> keptByRuleOnHandle(FileHandle handle);
  void openUnitAs(int unit, std::string_view name, UnitAction action, Existence existence,
                  EndOfFile endOfFile, bool ownFile);
  void refuseDeviceWithoutEnd(FileHandle handle, OpenedKind opened, const std::string &name);
  std::unique_ptr<UnitConnection> openDevice(const NameMeaning &meaning);
  std::unique_ptr<UnitConnection> openDiskFile(const std::string &name, UnitAction action,
                                               Existence existence, EndOfFile endOfFile,
                                               bool ownFile,
                                               bool afterCreateFoundTheNameTaken = false);
  // A name that only its open could tell (on Windows, one in the system's
  // namespaces) that led to a disk file: connected as one, with its identity.
  std::unique_ptr<UnitConnection> diskFileFoundAtItsOpen(const std::string &name, FileHandle handle,
                                                         UnitAction action);
  // An own file just opened on handle, refused where the keep rule keeps it.
  void refuseKeptOwnFile(const std::string &name, FileHandle handle);
  std::unique_ptr<UnitConnection> streamFoundAtItsOpen(const std::string &name, FileHandle handle,
                                                       UnitAction action);
  void addConnection(int unit, std::unique_ptr<UnitConnection> connection);

  Platform &platform_;
  FileNameSupplier &names_;
  ConsoleScreen *screen_;
  KeepRule keepRule_ = nullptr;
  // The name that checkReplaceable last passed: its open needs no second look.
  std::string checkedReplaceable_;
  std::array<Slot, UNIT_SLOT_COUNT> slots_;
};

} // namespace textio
