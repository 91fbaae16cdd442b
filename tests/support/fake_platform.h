// An operating system in memory for tests: files by name (read-only files,
// directories, hard links, links to nothing, sparse files far beyond 4 GiB),
// devices, the standard streams, the command line, a log of every call, and
// failures injected into chosen calls. Nothing touches the real file system.
//
// Names are paths with "/" between their parts; "." parts and "a/.." pairs
// are resolved, so "./scratch", "sub/../scratch" and "scratch" are one file.
// A file can be created only in a directory that exists: the current
// directory always does, others come from addDirectory or from adding a file
// under them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/platform/platform.h"

namespace testing_support {

enum class CallKind {
  ProbeName,
  Open,
  OpenDevice,
  ProbeIdentity,
  Identify,
  OpenedKind,
  LockFile,
  ReadAt,
  WriteAt,
  FileSize,
  Truncate,
  Close,
  StandardStream,
  StandardFileIdentity,
  IsCharacterDevice,
  Read,
  Write,
  ArgumentCount,
  Argument,
};

std::string_view callKindName(CallKind kind);

// The names under which calls on streams and devices are logged.
inline constexpr std::string_view STANDARD_INPUT = "<stdin>";
inline constexpr std::string_view STANDARD_OUTPUT = "<stdout>";
inline constexpr std::string_view STANDARD_ERROR = "<stderr>";
std::string_view deviceLogName(textio::DeviceName device); // "<NUL>", "<COM1>", ..., "<LPT4>"

// One call as the fake saw it.
struct PlatformCall {
  CallKind kind = CallKind::ProbeName;
  // The file name (as normalised) for calls by name or on a file's handle;
  // one of the names above for streams and devices; empty otherwise.
  std::string target;
  std::uint64_t offset = 0; // ReadAt, WriteAt; the length for Truncate
  std::size_t count = 0;    // bytes asked for (ReadAt, Read) or given (WriteAt, Write)
  std::string data;         // WriteAt, Write: the bytes handed over
  // Open: what was asked for.
  textio::Disposition disposition = textio::Disposition::OpenExisting;
  textio::Access access = textio::Access::ReadWrite;
  // Open: by openOwnFile, which follows no link.
  bool ownFile = false;
  textio::FailureCause result = textio::FailureCause::None;
};

// A failure to inject. Matching calls are counted from the moment the fault
// is added; the first `skip` of them pass, the next `times` fail.
struct Fault {
  std::optional<CallKind> kind; // nothing: a call of any kind
  std::string target;           // empty: on anything; else only calls logged with this target
  textio::FailureCause cause = textio::FailureCause::Other;
  std::size_t skip = 0;
  std::size_t times = 1;
  // Write (streams and devices): bytes reported written before the failure;
  // with cause None and 0 this is a write that silently wrote nothing.
  std::size_t bytesWritten = 0;
  // WriteAt: bytes that reach the file before the failure, as on a disk
  // that runs out of room part way through a block.
  std::size_t bytesStored = 0;
};

inline constexpr std::size_t ALWAYS = static_cast<std::size_t>(-1);

class FakePlatform : public textio::Platform {
public:
  FakePlatform();

  // --- Setting up the file system ---
  // Creates or replaces a writable file (and the directories of its path).
  void addFile(std::string_view name, std::string_view content = {});
  void addReadOnlyFile(std::string_view name, std::string_view content = {});
  // A file of size baseOffset + content.size() whose first baseOffset bytes
  // are zeros that are never stored: files beyond 4 GiB cost nothing.
  void addSparseFile(std::string_view name, std::uint64_t baseOffset, std::string_view content);
  void addDirectory(std::string_view name);
  // A pipe or FIFO by name: it has no size and no offsets; each read call
  // returns the next chunk (at most count bytes of it), and none left reads
  // as 0 bytes. What is written to it is kept, as contents() shows.
  void addPipe(std::string_view name, std::vector<std::string> chunks = {});
  // A pipe whose name looks like a file's: probeName says File, and only
  // the handle's kind (openedKind) shows the pipe, as a pipe reached by a
  // name of its own does.
  void addPipeNamedAsFile(std::string_view name, std::vector<std::string> chunks = {});
  // A name under which the system opens a device though no reserved name
  // matches it (a serial port such as COM5, nul in another folder): it
  // exists as a file would, and its handle is a device's. What is written
  // to it is kept, as contents() shows; it gives no bytes to read.
  void addDevicePath(std::string_view name);
  // The same, for a device whose identity probe finds it a device by the
  // handle it opens, as the Windows layer does for the console under a name
  // of another spelling (CONOUT$, "con .csv"): queryIdentity answers IsDevice.
  void addDeviceProbedAsDevice(std::string_view name);
  // A regular file under a name that only its open can tell, as a Windows
  // name in the system's namespaces: probeName says Stream, queryIdentity
  // NotFound (nothing was opened to ask), and only the handle's kind shows
  // the file.
  void addFileNamedAsStream(std::string_view name, std::string_view content = {});
  // A file that reports a size of 0 whatever it holds, as those of /proc do.
  void addSizelessFile(std::string_view name, std::string_view content);
  // Another name for the file of an existing name: the same identity and content.
  void addHardLink(std::string_view existingName, std::string_view newName);
  // A symbolic link whose target does not exist: probed it is a link to
  // nothing, opened it is missing, and a create through it finds it taken.
  void addLinkToNothing(std::string_view name);
  // A symbolic link to an existing file: every call by name follows it to
  // that file, but openOwnFile finds the link itself and refuses it. It is
  // not one of the file's names (a hard link is).
  void addSymbolicLink(std::string_view targetName, std::string_view linkName);
  void setReadOnly(std::string_view name, bool readOnly = true);
  // Another run holds the lock on this file until this run waits for it:
  // a lock without waiting finds it held, a lock with waiting gets it (the
  // other run having ended).
  void holdLockElsewhere(std::string_view name);
  // Another program has the file open and shares it for reading only, as a
  // spreadsheet does with the file it shows (or, sharesReading false, not at
  // all): an open that asks for writing fails with InUse, and without
  // sharing every open does.
  void holdOpenElsewhere(std::string_view name, bool sharesReading = true);
  // The file system keeps no locks: every lock is Unsupported.
  void setLocksUnsupported(bool unsupported = true) { locksUnsupported_ = unsupported; }
  // The form in which names are kept (nameText); unset, the bytes as they are.
  void setNameText(std::function<std::string(std::string)> rule) { nameText_ = std::move(rule); }
  // Opens beyond this many handles at once fail with TooManyOpenFiles.
  void setHandleLimit(std::size_t limit) { handleLimit_ = limit; }

  // --- Looking at the file system ---
  bool hasFile(std::string_view name) const;
  // The whole content; must not be called for a sparse file's unstored part
  // beyond a few MiB (use contentsFrom).
  std::string contents(std::string_view name) const;
  // The bytes from offset to the end.
  std::string contentsFrom(std::string_view name, std::uint64_t offset) const;
  std::uint64_t sizeOf(std::string_view name) const;
  std::vector<std::string> fileNames() const;
  std::size_t openHandleCount() const { return handles_.size(); }
  // Open handles on the file of this name (through any of its names).
  std::size_t openHandlesOn(std::string_view name) const;

  // --- Devices ---
  // NUL is present from the start; the others are absent until added, and
  // their opens fail with NotFound.
  void setDevicePresent(textio::DeviceName device, bool present = true);
  // Everything written to the device, NUL included (which the system discards).
  const std::string &deviceOutput(textio::DeviceName device) const;

  // --- Standard streams ---
  // Each read call returns the next chunk, at most count bytes of it; what
  // did not fit stays for the next call. No chunk left reads as 0 bytes.
  // A chunk is what one terminal line read returns, e.g. "name\r\n".
  void setStandardInput(std::vector<std::string> chunks);
  void addStandardInput(std::string chunk);
  // The standard stream is redirected to this file or pipe (for a file,
  // standardFileIdentity gives its identity, and for both
  // standardStreamIdentity does); its bytes are still kept apart, as standardOutput()
  // and standardError() show.
  void setStandardStreamFile(textio::StandardStream stream, std::string_view name);
  // The process holding another run's lock, as lockHolder tells it; unset,
  // the system tells none.
  void setLockHolder(std::optional<std::uint64_t> process) { lockHolder_ = process; }
  // Standard streams are not character devices until set so.
  void setCharacterDevice(textio::StandardStream stream, bool isDevice = true);
  // Whether standard output's handle has been made standard error's.
  bool standardOutputSentToError() const { return standardOutputToError_; }
  const std::string &standardOutput() const { return standardOutput_; }
  const std::string &standardError() const { return standardError_; }

  // --- Interrupts ---
  // The length the one file that cutAtInterrupt names would be cut to now;
  // nothing while no file is to be cut. With more than one file to be cut,
  // a logic_error: ask by name.
  std::optional<std::uint64_t> interruptCutLength() const;
  // The length the file of that name would be cut to now; nothing while it
  // is not to be cut.
  std::optional<std::uint64_t> interruptCutLengthOf(const std::string &name) const;
  // What the process's handler would do at an interrupt now: every file to
  // be cut is cut. The run itself is the caller's to end.
  void interrupt();

  // --- The clock ---
  // The monotonic clock stands still until moved: advanceClock moves it
  // once, and a step moves it by that much after every reading, so that
  // time passes as the run goes on. Readings are counted, not logged: a
  // reading changes nothing, and the log stays the record of what the run
  // did to files and streams.
  void advanceClock(std::uint64_t milliseconds) { clock_ += milliseconds; }
  void setClockStep(std::uint64_t milliseconds) { clockStep_ = milliseconds; }
  std::size_t clockReadings() const { return clockReadings_; }

  // --- Command line ---
  // The arguments after argument 0, which is the program's name.
  void setArguments(std::vector<std::string> arguments);

  // --- The call log ---
  const std::vector<PlatformCall> &calls() const { return calls_; }
  std::vector<PlatformCall> callsOf(CallKind kind, std::string_view target = {}) const;
  std::size_t callCount(CallKind kind, std::string_view target = {}) const;
  void clearCalls() { calls_.clear(); }

  // --- Failures ---
  void injectFault(Fault fault) { faults_.push_back(FaultState{std::move(fault), 0}); }
  // The nth call of kind from now on fails (n counts from 1).
  void failCall(CallKind kind, textio::FailureCause cause, std::size_t nth = 1);
  // Every call of kind from the nth on fails.
  void failCallsFrom(CallKind kind, textio::FailureCause cause, std::size_t nth = 1);
  // The nth call of any kind from now on fails.
  void failAnyCall(textio::FailureCause cause, std::size_t nth = 1);
  void clearFaults() { faults_.clear(); }
  // The identity probe of name fails with cause, as a system's does for a
  // file this user may not open; the name query still finds the file.
  void refuseIdentityProbe(std::string_view name, textio::FailureCause cause);

  // --- textio::Platform ---
  textio::NameKind probeName(const std::string &name) override;
  // A fault injected into the name query: NotFound answers Missing, any
  // other cause is the query's failure.
  textio::Outcome<textio::NameKind> queryName(const std::string &name) override;
  textio::Outcome<textio::FileHandle> open(const std::string &name, textio::Disposition disposition,
                                           textio::Access access) override;
  textio::Outcome<textio::FileHandle> openOwnFile(const std::string &name,
                                                  textio::Disposition disposition,
                                                  textio::Access access) override;
  textio::Outcome<textio::FileHandle> openDevice(textio::DeviceName device) override;
  std::optional<textio::FileIdentity> probeIdentity(const std::string &name) override;
  textio::Outcome<textio::FileIdentity> queryIdentity(const std::string &name) override;
  textio::Outcome<textio::FileIdentity> identify(textio::FileHandle handle) override;
  textio::OpenedKind openedKind(textio::FileHandle handle) override;
  textio::LockOutcome lockFile(textio::FileHandle handle, bool wait) override;
  textio::Outcome<std::size_t> readAt(textio::FileHandle handle, std::uint64_t offset, char *buffer,
                                      std::size_t count) override;
  textio::FailureCause writeAt(textio::FileHandle handle, std::uint64_t offset, const char *data,
                               std::size_t count) override;
  textio::Outcome<std::uint64_t> fileSize(textio::FileHandle handle) override;
  textio::FailureCause truncate(textio::FileHandle handle, std::uint64_t length) override;
  textio::FailureCause close(textio::FileHandle handle) override;
  textio::FileHandle standardStream(textio::StandardStream stream) override;
  std::optional<textio::FileIdentity> standardFileIdentity(textio::StandardStream stream) override;
  std::optional<textio::FileIdentity>
  standardStreamIdentity(textio::StandardStream stream) override;
  void sendStandardOutputToError() override { standardOutputToError_ = true; }
  std::optional<std::uint64_t> lockHolder(textio::FileHandle) override { return lockHolder_; }
  bool isCharacterDevice(textio::FileHandle handle) override;
  textio::Outcome<std::size_t> read(textio::FileHandle handle, char *buffer,
                                    std::size_t count) override;
  textio::Outcome<std::size_t> write(textio::FileHandle handle, const char *data,
                                     std::size_t count) override;
  void cutAtInterrupt(textio::FileHandle handle, std::uint64_t length) override;
  void stopCutAtInterrupt(textio::FileHandle handle) override { interruptCuts_.erase(handle); }
  std::string nameText(std::string name) override;
  textio::LocalDate localDate() override { return localDate_; }
  void setLocalDate(textio::LocalDate date) { localDate_ = date; }
  std::uint64_t monotonicMilliseconds() override;
  std::size_t argumentCount() override;
  std::string argument(std::size_t index) override;
  void dropArgument(std::size_t index) override;

private:
  textio::LocalDate localDate_{2027, 1, 4};
  struct FileNode {
    std::uint64_t index = 0;
    bool readOnly = false;
    // Bytes below base are zeros that are not stored.
    std::uint64_t base = 0;
    std::string bytes;
    bool pipe = false;
    bool pipeNamedAsFile = false;
    bool fileNamedAsStream = false;
    bool device = false;
    bool probesAsDevice = false;
    std::vector<std::string> chunks; // a pipe's bytes still to be read
    std::size_t nextChunk = 0;
    bool sizeless = false;
    bool lockedElsewhere = false;
    bool heldElsewhere = false;
    bool heldSharesReading = false;
    std::uint64_t size() const { return base + bytes.size(); }
  };

  enum class HandleKind { File, Device, Stream };

  struct OpenHandle {
    HandleKind kind = HandleKind::File;
    std::string target;
    std::shared_ptr<FileNode> file;
    textio::Access access = textio::Access::ReadWrite;
    textio::DeviceName device = textio::DeviceName::Null;
    textio::StandardStream stream = textio::StandardStream::Input;
  };

  struct FaultState {
    Fault fault;
    std::size_t matched;
  };

  static std::string normalise(std::string_view name);
  static std::string parentOf(const std::string &path);
  bool directoryExists(const std::string &path) const;
  void addDirectoriesOf(const std::string &path);
  std::shared_ptr<FileNode> findFile(std::string_view name) const;
  std::shared_ptr<FileNode> newFile();
  const OpenHandle *findHandle(textio::FileHandle handle) const;
  std::string targetOf(textio::FileHandle handle) const;
  // writeAt's work once no fault stands in its way.
  textio::FailureCause storeAt(textio::FileHandle handle, std::uint64_t offset, const char *data,
                               std::size_t count);
  // Logs the call and returns the injected fault it meets, if any.
  const Fault *record(PlatformCall call);
  void setResult(textio::FailureCause cause) { calls_.back().result = cause; }
  textio::FileHandle addHandle(OpenHandle handle);
  textio::Outcome<textio::FileHandle> openFile(const std::string &name,
                                               textio::Disposition disposition,
                                               textio::Access access, bool ownFile);
  // The names of the file that are not symbolic links to it.
  std::size_t nameCountOf(const std::shared_ptr<FileNode> &file) const;

  std::map<std::string, std::shared_ptr<FileNode>> files_;
  std::map<std::string, textio::FailureCause> refusedIdentityProbes_;
  std::vector<std::string> directories_;
  std::vector<std::string> linksToNothing_;
  std::vector<std::string> symbolicLinks_;
  std::uint64_t nextIndex_ = 1;

  std::map<textio::FileHandle, OpenHandle> handles_;
  // The standard streams: handles 0, 1 and 2, never counted as open files.
  std::map<textio::FileHandle, OpenHandle> streams_;
  textio::FileHandle nextHandle_ = 100;
  std::size_t handleLimit_ = 1000;

  std::map<textio::DeviceName, bool> devicePresent_;
  std::map<textio::DeviceName, std::string> deviceOutput_;

  std::vector<std::string> standardInput_;
  std::size_t nextChunk_ = 0;
  std::map<textio::StandardStream, bool> characterDevice_;
  std::map<textio::StandardStream, std::shared_ptr<FileNode>> standardStreamFile_;
  bool locksUnsupported_ = false;
  std::optional<std::uint64_t> lockHolder_;
  bool standardOutputToError_ = false;
  // Each handle to be cut at an interrupt, with its length; as the real
  // platforms, no more than INTERRUPT_CUT_FILES of them.
  std::map<textio::FileHandle, std::uint64_t> interruptCuts_;
  std::function<std::string(std::string)> nameText_;
  std::string standardOutput_;
  std::string standardError_;

  std::uint64_t clock_ = 0;
  std::uint64_t clockStep_ = 0;
  std::size_t clockReadings_ = 0;

  std::vector<std::string> arguments_{"gsi2csv"};

  std::vector<PlatformCall> calls_;
  std::vector<FaultState> faults_;
};

} // namespace testing_support
