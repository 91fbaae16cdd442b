// The one door to the operating system. The runtime asks for files, bytes
// and standard streams only through this interface, so that a POSIX layer, a
// Windows layer or a fake in tests can stand behind it. A failure comes back
// as a cause; the runtime turns causes into error numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textio/platform/interrupt_cuts.h"

namespace textio {

enum class FailureCause {
  None,
  NotFound,         // the file, or a directory of its path, does not exist
  AccessDenied,     // also a directory opened as a file, or a lock
  AlreadyExists,    // a create found the name taken
  InvalidName,      // the name or the request is rejected as invalid
  TooManyOpenFiles, // the process or the system has no handle left
  DiskFull,
  BrokenPipe,
  LinkToNothing, // the name is a symbolic link whose target does not exist
  // Another program holds the file: opened without sharing it, a range of it
  // locked, or mapped into its memory.
  InUse,
  // The file system gives neither an index nor a final path for the file,
  // so it cannot be told from another.
  NoIdentity,
  NetworkUnreachable, // a network path, share or server that cannot be reached
  NotReady,           // a drive without its medium: an empty card reader
  QuotaExceeded,      // the user's disk quota is used up
  FileTooLarge,       // larger than the file system holds (FAT32: 4 GiB)
  // The file exists and belongs to another user, who has not let this one
  // write it: a file left by someone else in a shared folder.
  OwnedByAnotherUser,
  // The name leads to a socket, which no open by name reaches (a Unix
  // socket, or /dev/stdout where standard output is one); the socket of
  // standard output has its own cause, since its name is the stream's.
  Socket,
  StandardOutputSocket,
  // The file has the read-only attribute, which refuses every open for
  // writing whoever asks.
  ReadOnly,
  // The name's probe found a device behind it, by what the opened handle is
  // (a console reached as CONOUT$ or "con .csv"): it has no identity to
  // compare, and its own open uses it as a device.
  IsDevice,
  // The runtime's own refusals of a name, each naming what the name turned
  // out to be: the file behind standard output, the one behind standard
  // error, a stream the process already reads or writes (a file or pipe of
  // standard input, output or error), and a file that the program's rule
  // keeps from being replaced.
  IsStandardOutput,
  IsStandardError,
  // The file to be read is the regular file behind standard error: nothing
  // may be written to it, not even the error report of this stop.
  ReadFileIsStandardError,
  IsOwnStream,
  KeptFile,
  // The name of a file that only this program writes is a symbolic link,
  // or the file has more than one name (a hard link): writing it would
  // change a file that is known by another name.
  LinkedFile,
  Other,
};

// An opaque handle; what it holds is the platform layer's business.
using FileHandle = std::intptr_t;

// What makes two names the same file: the volume and the file's index on
// it, or, where a file system gives no index that can be trusted, the
// file's final path as the system resolves it.
struct FileIdentity {
  FileIdentity() = default;
  FileIdentity(std::uint64_t volumeNumber, std::uint64_t fileIndex)
      : volume(volumeNumber), index(fileIndex) {}

  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  // The upper half of a 128-bit file index; 0 where indexes are 64 bits.
  std::uint64_t indexHigh = 0;
  // The final path as the file system spells it; empty where unknown.
  std::string finalPath;
  // The same path in one letter case, where the system can fold it; empty
  // where unknown.
  std::string finalPathInOneCase;

  // All zeros is what some file systems give for every file.
  bool hasIndex() const { return volume != 0 || index != 0 || indexHigh != 0; }
  // The same file by index, or by final path: either is enough, since some
  // file systems give an index that changes from one handle to the next.
  // Paths that differ only in letter case are one file where nothing else
  // can tell: with an index on both sides, two indexes and two spellings
  // are two files (a case-sensitive folder holds both); without, the safe
  // answer is the same file.
  bool operator==(const FileIdentity &other) const {
    const bool sameIndex = hasIndex() && other.hasIndex() && volume == other.volume &&
                           index == other.index && indexHigh == other.indexHigh;
    if (sameIndex || (!finalPath.empty() && finalPath == other.finalPath))
      return true;
    if (hasIndex() && other.hasIndex())
      return false;
    return !finalPathInOneCase.empty() && finalPathInOneCase == other.finalPathInOneCase;
  }
};

// What a name leads to before anything is opened. A stream (a pipe, FIFO,
// socket or character device) has no size and no offsets: it is read and
// written in sequence, and an open for both directions would keep a FIFO
// from ever reaching its end. A link to nothing is a symbolic link whose
// target does not exist: a create through it would make a file elsewhere,
// under another name, and an exclusive create refuses it as a name taken.
enum class NameKind { Missing, File, Stream, LinkToNothing };

// What an open handle turned out to be, where the system can say more than
// the name did: a pipe reached by a name of its own, or a device reached by
// a name that no reserved name matches (a serial port, the null device in
// another folder).
// AsNamed: the platform's names already told what the handle is, and its
// open shows nothing more.
enum class OpenedKind { File, Stream, Device, AsNamed };

// What a request for a run's own hold on a file came to. Unsupported: the
// file system keeps no such locks, or refused the request.
enum class LockOutcome { Held, HeldByAnother, Unsupported };

enum class Disposition { OpenExisting, CreateNew };
enum class Access { ReadWrite, ReadOnly, WriteOnly };
enum class StandardStream { Input, Output, Error };

// The devices that reserved names denote, and Named: a device reached by a
// name that no reserved name matches, which only the open showed to be one.
// The console and standard error are standard streams, used and never
// opened by name; openDevice opens the reserved others.
enum class DeviceName {
  Console,
  StandardError,
  Null,
  Com1,
  Com2,
  Com3,
  Com4,
  Lpt1,
  Lpt2,
  Lpt3,
  Lpt4,
  Named,
};

// A floating-point trap of one of the enabled kinds.
enum class MathFault { InvalidOperation, DivisionByZero, Overflow };

// A day of the calendar, as the local time of the machine gives it.
struct LocalDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

template <typename T> struct Outcome {
  T value{};
  FailureCause cause = FailureCause::None;
  bool succeeded() const { return cause == FailureCause::None; }
};

class Platform {
public:
  virtual ~Platform() = default;

  // --- Files by name ---
  // Whether the name exists, and as what: a file or directory, a stream, or
  // a link to nothing. A failed query counts as Missing.
  virtual NameKind probeName(const std::string &name) = 0;
  // The same, with the cause where the query failed for another reason than
  // a missing file or folder: such a name is not known to be missing. A
  // platform whose query gives no cause answers as probeName.
  virtual Outcome<NameKind> queryName(const std::string &name) {
    return {probeName(name), FailureCause::None};
  }
  // Opens an existing file without truncating it, or creates a new one that
  // must not exist yet; other processes may read and write it meanwhile. A
  // directory is refused as AccessDenied.
  virtual Outcome<FileHandle> open(const std::string &name, Disposition disposition,
                                   Access access) = 0;
  // Opens a reserved device by the platform's own name for it; never asked
  // for the standard streams or a Named device, which are InvalidName here.
  virtual Outcome<FileHandle> openDevice(DeviceName device) = 0;
  // Opens as open does a file that only this program writes, which must be
  // known by its one name: a symbolic link in the name's place is not
  // followed, and a regular file that the opened handle shows to have more
  // than one name is closed again; both fail with LinkedFile, the file
  // untouched. The test is made on what was opened, so no other file can
  // take the name's place between a test and the open.
  virtual Outcome<FileHandle> openOwnFile(const std::string &name, Disposition disposition,
                                          Access access) = 0;
  // The identity of the file a name denotes, found without opening it for
  // reading or writing; nothing when the name does not lead to a file.
  virtual std::optional<FileIdentity> probeIdentity(const std::string &name) = 0;
  // The same, with the cause where no identity was had: NoIdentity for a
  // file that could be asked but gives neither an index nor a final path,
  // else why it could not be asked (AccessDenied for a file this user may
  // not open). A platform whose probe gives no cause answers NoIdentity.
  virtual Outcome<FileIdentity> queryIdentity(const std::string &name) {
    const std::optional<FileIdentity> identity = probeIdentity(name);
    if (!identity)
      return {{}, FailureCause::NoIdentity};
    return {*identity, FailureCause::None};
  }
  virtual Outcome<FileIdentity> identify(FileHandle handle) = 0;
  // What the handle that open gave leads to. A platform whose names already
  // tell streams from files answers AsNamed.
  virtual OpenedKind openedKind(FileHandle) { return OpenedKind::AsNamed; }
  // The system's advisory lock on the whole of an open file, held until the
  // handle is closed or the process ends, however it ends. Without wait, a
  // lock that another process holds is HeldByAnother at once; with wait, the
  // call returns when this process has it.
  virtual LockOutcome lockFile(FileHandle handle, bool wait) = 0;
  // The process that holds the lock on the file of handle, where the system
  // tells (on Linux, /proc/locks); nothing where it does not.
  virtual std::optional<std::uint64_t> lockHolder(FileHandle) { return std::nullopt; }

  // --- Disk files, by offset from the start ---
  // Up to count bytes; 0 at the end of the file.
  virtual Outcome<std::size_t> readAt(FileHandle handle, std::uint64_t offset, char *buffer,
                                      std::size_t count) = 0;
  // All count bytes, or a failure with its cause.
  virtual FailureCause writeAt(FileHandle handle, std::uint64_t offset, const char *data,
                               std::size_t count) = 0;
  virtual Outcome<std::uint64_t> fileSize(FileHandle handle) = 0;
  // Makes length the end of the file.
  virtual FailureCause truncate(FileHandle handle, std::uint64_t length) = 0;
  virtual FailureCause close(FileHandle handle) = 0;

  // --- Streams: the standard ones, devices, and files of NameKind::Stream ---
  virtual FileHandle standardStream(StandardStream stream) = 0;
  // The identity of the file behind a standard stream when that is a regular
  // file; nothing for a pipe, terminal or device, which no name can share.
  virtual std::optional<FileIdentity> standardFileIdentity(StandardStream stream) = 0;
  // The identity of what is behind a standard stream when that is a regular
  // file or a pipe, which a name can lead back to (/dev/stdin); nothing for
  // a terminal or device. A platform whose pipes have no identity gives only
  // the regular file's.
  virtual std::optional<FileIdentity> standardStreamIdentity(StandardStream stream) {
    return standardFileIdentity(stream);
  }
  // From now on the handle of standard output is that of standard error:
  // the console's lines go where the error reports go, so that standard
  // output carries nothing but what a unit writes through a name of its file.
  virtual void sendStandardOutputToError() = 0;
  virtual bool isCharacterDevice(FileHandle handle) = 0;
  // Whether two standard streams show on one screen, so that what one of
  // them writes lands on the line the other left open. A platform that
  // cannot tell one terminal from another answers whether both are
  // character devices.
  virtual bool onOneTerminal(StandardStream first, StandardStream second) {
    return isCharacterDevice(standardStream(first)) && isCharacterDevice(standardStream(second));
  }
  // One read call. A line typed at a terminal arrives ending in CR LF, as on
  // a console that delivers whole lines. 0 bytes means the input has ended.
  virtual Outcome<std::size_t> read(FileHandle handle, char *buffer, std::size_t count) = 0;
  // Writes what it can, retrying short writes and interruptions; the value is
  // the number of bytes written, also when the cause says why it stopped.
  virtual Outcome<std::size_t> write(FileHandle handle, const char *data, std::size_t count) = 0;

  // --- The end by an interrupt ---
  // From now on, an interrupt, termination or hang-up that ends the process
  // (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C, Ctrl-Break and the console
  // closing) first cuts the file of handle to length, in a way that is safe
  // inside a signal handler (on Windows, with the program's thread stopped
  // first); the process then ends as the signal would. Called again for the
  // same handle, it moves that file's length. Up to INTERRUPT_CUT_FILES
  // files are cut, each to its own length; a file beyond them is not. A
  // signal that was ignored when the process started stays ignored.
  virtual void cutAtInterrupt(FileHandle handle, std::uint64_t length) = 0;
  // The file of handle is not cut any more: before the handle is closed.
  virtual void stopCutAtInterrupt(FileHandle handle) = 0;

  // --- Names as text ---
  // A prepared name in the form in which this platform's names are kept,
  // measured and shown. Where the system takes names as text (Windows), that
  // is UTF-8, decoded from the code page of the name's source where its
  // bytes are not UTF-8; elsewhere the bytes stay as they are.
  virtual std::string nameText(std::string name) { return name; }
  // An answer to a question for a name, prepared, told in the order the
  // answers came; typed when it was typed at a terminal. A platform that
  // reads names as text learns from the answers of a file or pipe which
  // code page they are in.
  virtual void noteAnswer(const std::string & /*prepared*/, bool /*typed*/) {}
  // The line, if any, that standard error is to show once a file has been
  // created under name: how the answers' bytes were read, where the name
  // alone cannot show that the reading was right.
  virtual std::optional<std::string> createdFileNotice(const std::string & /*name*/) {
    return std::nullopt;
  }
  // An error report, whose names are in the form above, as standard error
  // is to receive it: in the console's code page where it is a console that
  // shows text in one.
  virtual std::string standardErrorText(std::string report) { return report; }

  // --- Time ---
  // Milliseconds on a clock that only moves forward, from a start of the
  // system's choosing: for how long the run has taken, which the time of
  // day cannot tell when the clock is set back or forward meanwhile.
  virtual std::uint64_t monotonicMilliseconds() = 0;
  // Today, in the machine's local time.
  virtual LocalDate localDate() = 0;

  // --- The process ---
  // The command-line arguments as the platform splits them; 0 is the program.
  virtual std::size_t argumentCount() = 0;
  virtual std::string argument(std::size_t index) = 0;
  // Takes the argument at index out of the command line: later arguments
  // move down by one. For the end of the options, which is no name.
  virtual void dropArgument(std::size_t index) = 0;
};

} // namespace textio
