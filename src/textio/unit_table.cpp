// The unit table: finding a unit's connection, the open by name in its fixed
// order of steps, and the closing of every unit at the end of the run.
#include "textio/unit_table.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <stdexcept>
#include <utility>

#include "textio/device_connection.h"
#include "textio/unit_errors.h"

namespace textio {

namespace {

constexpr Access READ_ONLY[] = {Access::ReadOnly};
constexpr Access WRITE_ONLY[] = {Access::WriteOnly};
constexpr Access READ_WRITE[] = {Access::ReadWrite};
constexpr Access WRITE_ATTEMPTS[] = {Access::ReadWrite, Access::WriteOnly};

// A unit is connected only with the rights its statements need. One that is
// to be written is never connected for reading only: a file that another
// program holds open (a report still shown in a spreadsheet) would open so
// and fail only at its first write, with words that blame the file's
// attributes; refused at the open, the failure keeps its own cause. A unit
// that is read back needs both rights, and one that is only read asks for
// no more, so that it can never change its file.
std::span<const Access> diskAccess(UnitAction action) {
  switch (action) {
  case UnitAction::Read:
    return READ_ONLY;
  case UnitAction::Write:
    return WRITE_ATTEMPTS;
  case UnitAction::ReadWrite:
    return READ_WRITE;
  }
  return READ_WRITE;
}

// A stream gets one attempt, for the unit's one direction: a FIFO opened for
// reading and writing would be its own writer and never reach its end.
std::span<const Access> streamAccess(UnitAction action) {
  return action == UnitAction::Read ? std::span<const Access>(READ_ONLY)
                                    : std::span<const Access>(WRITE_ONLY);
}

bool sameTextIgnoringCase(std::string_view left, std::string_view right) {
  return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  });
}

} // namespace

UnitTable::UnitTable(Platform &platform, FileNameSupplier &names, ConsoleScreen *screen)
    : platform_(platform), names_(names), screen_(screen) {}

UnitTable::~UnitTable() = default;

// --- Finding units ---

const UnitConnection *UnitTable::connection(int unit) const {
  for (const Slot &slot : slots_) {
    if (slot.connection && slot.unit == unit)
      return slot.connection.get();
  }
  return nullptr;
}

DiskConnection *UnitTable::diskConnection(int unit) {
  const UnitConnection *found = connection(unit);
  if (!found || found->kind() != ConnectionKind::DiskFile)
    return nullptr;
  return static_cast<DiskConnection *>(const_cast<UnitConnection *>(found));
}

UnitConnection &UnitTable::findConnection(int unit) {
  UnitConnection *found = const_cast<UnitConnection *>(connection(unit));
  if (!found)
    throw std::logic_error("unit " + std::to_string(unit) + " is not connected");
  return *found;
}

std::size_t UnitTable::connectedCount() const {
  return static_cast<std::size_t>(std::count_if(
      slots_.begin(), slots_.end(), [](const Slot &slot) { return slot.connection != nullptr; }));
}

// --- Opening ---

NameMeaning UnitTable::meaningOf(std::string_view name) {
  std::string prepared = platform_.nameText(prepareFileName(name));
  // Cut to the longest name, it would be another file's name. The length is
  // the name's length as the platform keeps it (on Windows, its UTF-8).
  if (prepared.size() > MAX_FILE_NAME_LENGTH)
    errorStop(ErrorNumber::InvalidName, Statement::Open, prepared);
  return classifyFileName(std::move(prepared));
}

void UnitTable::openUnit(int unit, std::string_view name, UnitAction action, Existence existence,
                         EndOfFile endOfFile) {
  openUnitAs(unit, name, action, existence, endOfFile, false);
}

void UnitTable::openOwnFile(int unit, std::string_view name) {
  openUnitAs(unit, name, UnitAction::ReadWrite, Existence::CreateIfMissing, EndOfFile::Untested,
             true);
}

void UnitTable::openUnitAs(int unit, std::string_view name, UnitAction action, Existence existence,
                           EndOfFile endOfFile, bool ownFile) {
  const std::string prepared = platform_.nameText(prepareFileName(name));
  if (unit < -UNIT_NUMBER_LIMIT || unit > UNIT_NUMBER_LIMIT)
    errorStop(ErrorNumber::UnitNumberOutOfRange, Statement::Open, prepared);
  if (connection(unit))
    throw std::logic_error("unit " + std::to_string(unit) + " is already connected");
  const NameMeaning meaning = meaningOf(prepared.empty() ? names_.askFileName(unit) : name);
  if (meaning.device && endOfFile == EndOfFile::Tested)
    errorStop(ErrorNumber::EndOfFileTestOnDevice, Statement::Open, meaning.name);
  checkSameFile(unit, meaning, action);
  std::unique_ptr<UnitConnection> opened =
      meaning.device ? openDevice(meaning)
                     : openDiskFile(meaning.name, action, existence, endOfFile, ownFile);
  addConnection(unit, std::move(opened));
}

void UnitTable::tellOfCreatedFile(const std::string &name) {
  // A notice that cannot be shown changes nothing of the run.
  const std::optional<std::string> notice = platform_.createdFileNotice(name);
  if (!notice)
    return;
  const std::string bytes = platform_.standardErrorText(formatNotice(*notice));
  platform_.write(platform_.standardStream(StandardStream::Error), bytes.data(), bytes.size());
}

void UnitTable::checkNotStandardStreamFile(std::string_view name, UnitAction action) {
  const NameMeaning meaning = meaningOf(name);
  if (meaning.device || meaning.name.empty())
    return;
  if (const std::optional<FileIdentity> identity = platform_.probeIdentity(meaning.name))
    refuseStandardStreamFile(meaning.name, *identity, action);
}

void UnitTable::refuseStandardStreamFile(const std::string &name, const FileIdentity &identity,
                                         UnitAction action) {
  // The error report of the stop must not land in the file to be read.
  if (action == UnitAction::Read &&
      platform_.standardFileIdentity(StandardStream::Error) == identity)
    errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name,
              FailureCause::ReadFileIsStandardError);
  if (platform_.standardFileIdentity(StandardStream::Output) == identity)
    errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name,
              FailureCause::IsStandardOutput);
  if (platform_.standardFileIdentity(StandardStream::Error) == identity)
    errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name,
              FailureCause::IsStandardError);
}

void UnitTable::checkReplaceable(std::string_view name) {
  const NameMeaning meaning = meaningOf(name);
  if (meaning.device || meaning.name.empty())
    return;
  if (keptByRule(meaning.name))
    errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, meaning.name,
              FailureCause::KeptFile);
  checkedReplaceable_ = meaning.name;
}

bool UnitTable::namesStandardOutput(std::string_view name) {
  const NameMeaning meaning = meaningOf(name);
  if (meaning.device || meaning.name.empty())
    return false;
  const std::optional<FileIdentity> identity = platform_.probeIdentity(meaning.name);
  return identity && platform_.standardStreamIdentity(StandardStream::Output) == identity;
}

// Only a regular file that is there and not empty is shown to the rule: a
// stream's bytes read here would be lost to its reader. A name whose query
// fails, or a file whose bytes cannot be read, is refused as its open or its
// read would be: whether it is to be kept cannot be told. A file that cannot
// be opened for reading is left to the open that follows, which says why;
// the close of a handle that only read loses nothing.
bool UnitTable::keptByRule(const std::string &name) {
  if (!keepRule_)
    return false;
  const Outcome<NameKind> query = platform_.queryName(name);
  if (!query.succeeded())
    errorStop(openErrorFor(query.cause), Statement::Open, name, query.cause);
  if (query.value != NameKind::File)
    return false;
  return keptFileByRule(name);
}

bool UnitTable::keptFileByRule(const std::string &name) {
  const Outcome<FileHandle> opened =
      platform_.open(name, Disposition::OpenExisting, Access::ReadOnly);
  if (!opened.succeeded())
    return false;
  const FileHandle handle = opened.value;
  const Outcome<bool> kept = keptByRuleOnHandle(handle);
  platform_.close(handle);
  if (!kept.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Read, name, kept.cause);
  return kept.value;
}

// The rule is given the file's bytes block by block from its start, read by
// offset so that the handle's own position is left as it was.
Outcome<bool> UnitTable::keptByRuleOnHandle(FileHandle handle) {
  FailureCause readCause = FailureCause::None;
  bool kept = false;
  const OpenedKind kind = platform_.openedKind(handle);
  if (kind != OpenedKind::Stream && kind != OpenedKind::Device &&
      !platform_.isCharacterDevice(handle)) {
    std::uint64_t offset = 0;
    const ReadNextBytes readNext = [&](std::span<char> buffer) -> std::size_t {
      if (readCause != FailureCause::None)
        return 0;
      const Outcome<std::size_t> read =
          platform_.readAt(handle, offset, buffer.data(), buffer.size());
      readCause = read.cause;
      if (!read.succeeded())
        return 0;
      offset += read.value;
      return read.value;
    };
    kept = keepRule_(readNext);
  }
  return {kept, readCause};
}

// Read through the handle the open gave, so that what is judged is the
// file that would be written.
void UnitTable::refuseKeptOwnFile(const std::string &name, FileHandle handle) {
  if (!keepRule_)
    return;
  const Outcome<bool> kept = keptByRuleOnHandle(handle);
  if (kept.succeeded() && !kept.value)
    return;
  platform_.close(handle);
  if (!kept.succeeded())
    errorStop(ErrorNumber::ReadFailed, Statement::Read, name, kept.cause);
  errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name, FailureCause::KeptFile);
}

void UnitTable::checkSameFile(int unit, const NameMeaning &meaning, UnitAction action) {
  if (meaning.device) {
    // Any number of units may discard their records into the null device.
    if (*meaning.device == DeviceName::Null)
      return;
    for (const Slot &slot : slots_) {
      const UnitConnection *other = slot.connection.get();
      if (other && slot.unit != unit && other->kind() == ConnectionKind::Device &&
          sameTextIgnoringCase(other->name(), meaning.name))
        errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, meaning.name);
    }
    return;
  }
  const std::optional<FileIdentity> identity = identityBeforeTheOpen(meaning.name);
  if (!identity)
    return;
  refuseConnectedIdentity(meaning.name, *identity, action);
}

std::optional<FileIdentity> UnitTable::identityBeforeTheOpen(const std::string &name) {
  Outcome<FileIdentity> probed = platform_.queryIdentity(name);
  // Another process, such as a second run in this folder that creates or
  // opens "scratch", may make the name between the probe and the query
  // that follows it: a name that failed its probe and is a file now is
  // probed again, once, as what it has become.
  if (!probed.succeeded() && probed.cause != FailureCause::IsDevice &&
      platform_.queryName(name).value == NameKind::File)
    probed = platform_.queryIdentity(name);
  // A device, though no reserved name said so (the console as CONOUT$):
  // its open uses it as one.
  if (probed.cause == FailureCause::IsDevice)
    return std::nullopt;
  if (!probed.succeeded()) {
    if (platform_.queryName(name).value != NameKind::File)
      return std::nullopt;
    // An existing file that cannot be told from the files already
    // connected might be one of them: the survey data is not risked on it.
    // One that could not even be asked (this user may not open it) stops
    // as its open would, with the probe's cause.
    if (probed.cause == FailureCause::NoIdentity)
      errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name, FailureCause::NoIdentity);
    errorStop(openErrorFor(probed.cause), Statement::Open, name, probed.cause);
  }
  return probed.value;
}

// The unit to be opened is not connected yet: every connected file is
// another unit's.
void UnitTable::refuseConnectedIdentity(const std::string &name, const FileIdentity &identity,
                                        UnitAction action) {
  // A unit that only reads must not read what the process itself reads or
  // writes: standard input's bytes are the console's answers, and its own
  // output would come back to it without end. A pipe counts as much as a
  // file here; a terminal or device has no identity and is refused, if at
  // all, as a device.
  if (action == UnitAction::Read) {
    if (platform_.standardFileIdentity(StandardStream::Error) == identity)
      errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name,
                FailureCause::ReadFileIsStandardError);
    for (const StandardStream stream :
         {StandardStream::Input, StandardStream::Output, StandardStream::Error}) {
      if (platform_.standardStreamIdentity(stream) == identity)
        errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name,
                  FailureCause::IsOwnStream);
    }
  }
  // The console's own writes would land in such a file at the console's
  // offset, over the unit's records.
  refuseStandardStreamFile(name, identity, action);
  for (const Slot &slot : slots_) {
    const UnitConnection *other = slot.connection.get();
    if (!other || other->kind() != ConnectionKind::DiskFile)
      continue;
    if (static_cast<const DiskConnection *>(other)->identity() == identity)
      errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name);
  }
}

std::unique_ptr<UnitConnection> UnitTable::openDevice(const NameMeaning &meaning) {
  const DeviceName device = *meaning.device;
  FileHandle handle = 0;
  std::optional<StandardStream> stream;
  if (device == DeviceName::Console) {
    stream = StandardStream::Output;
  } else if (device == DeviceName::StandardError) {
    stream = StandardStream::Error;
  }
  if (stream) {
    handle = platform_.standardStream(*stream);
  } else {
    const Outcome<FileHandle> outcome = platform_.openDevice(device);
    if (!outcome.succeeded())
      errorStop(openErrorFor(outcome.cause), Statement::Open, meaning.name, outcome.cause);
    handle = outcome.value;
  }
  // A standard stream shows the dialogue's screen: its records start on a
  // line of their own there.
  const std::optional<ScreenLine> screenLine =
      stream && screen_ ? std::optional(ScreenLine{*screen_, *stream}) : std::nullopt;
  return std::make_unique<DeviceConnection>(platform_, meaning.name, handle, device, screenLine);
}

void UnitTable::refuseDeviceWithoutEnd(FileHandle handle, OpenedKind opened,
                                       const std::string &name) {
  if (opened != OpenedKind::Device && !platform_.isCharacterDevice(handle))
    return;
  platform_.close(handle);
  errorStop(ErrorNumber::EndOfFileTestOnDevice, Statement::Open, name);
}

std::unique_ptr<UnitConnection> UnitTable::openDiskFile(const std::string &name, UnitAction action,
                                                        Existence existence, EndOfFile endOfFile,
                                                        bool ownFile,
                                                        bool afterCreateFoundTheNameTaken) {
  const Outcome<NameKind> query = platform_.queryName(name);
  if (!query.succeeded())
    errorStop(openErrorFor(query.cause), Statement::Open, name, query.cause);
  const NameKind kind = query.value;
  // An own file's name must be no link at all, to nothing or to a file.
  if (ownFile && kind == NameKind::LinkToNothing)
    errorStop(ErrorNumber::AccessDenied, Statement::Open, name, FailureCause::LinkedFile);
  // Refused before anything is created: the number is the one the open
  // would have stopped with, the cause says why.
  if (kind == NameKind::LinkToNothing)
    errorStop(existence == Existence::MustExist ? ErrorNumber::FileNotFound
                                                : ErrorNumber::FileAppeared,
              Statement::Open, name, FailureCause::LinkToNothing);
  const bool existed = kind != NameKind::Missing;
  if (!existed && existence == Existence::MustExist)
    errorStop(ErrorNumber::FileNotFound, Statement::Open, name);
  // A name asked for at this open has not been checked before it.
  if (action == UnitAction::Write && kind == NameKind::File && name != checkedReplaceable_ &&
      keptByRule(name))
    errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name, FailureCause::KeptFile);
  const bool sequential = kind == NameKind::Stream;
  // What is rewound must be read again from its start, which a stream
  // cannot give: refused before it is opened, so nothing of it is lost.
  if (sequential && action == UnitAction::ReadWrite)
    errorStop(ErrorNumber::AccessDenied, Statement::Open, name);
  const Disposition disposition = existed ? Disposition::OpenExisting : Disposition::CreateNew;
  FailureCause lastCause = FailureCause::Other;
  for (const Access access : sequential ? streamAccess(action) : diskAccess(action)) {
    const Outcome<FileHandle> outcome = ownFile ? platform_.openOwnFile(name, disposition, access)
                                                : platform_.open(name, disposition, access);
    // Another process, such as a second run in this folder, created the
    // file since the name was probed: it is opened again as what it has
    // become, once. A name that is taken but still probes as missing (a
    // link to nothing) then ends with its create's cause.
    if (outcome.cause == FailureCause::AlreadyExists && !afterCreateFoundTheNameTaken)
      return openDiskFile(name, action, existence, endOfFile, ownFile, true);
    // Another way of opening would lead to the same linked file.
    if (outcome.cause == FailureCause::LinkedFile)
      errorStop(ErrorNumber::AccessDenied, Statement::Open, name, FailureCause::LinkedFile);
    if (!outcome.succeeded()) {
      lastCause = outcome.cause;
      continue;
    }
    const FileHandle handle = outcome.value;
    if (disposition == Disposition::CreateNew)
      tellOfCreatedFile(name);
    const OpenedKind opened = platform_.openedKind(handle);
    if (endOfFile == EndOfFile::Tested)
      refuseDeviceWithoutEnd(handle, opened, name);
    // Whatever its name, a device is used as the reserved names' devices
    // are: records written through, no end of file to test.
    if (opened == OpenedKind::Device)
      return std::make_unique<DeviceConnection>(platform_, name, handle, DeviceName::Named);
    if (opened == OpenedKind::Stream && !sequential)
      return streamFoundAtItsOpen(name, handle, action);
    // Only a handle that its open shows to be a disk file: where the names
    // tell, a stream's name is a stream.
    if (opened == OpenedKind::File && sequential && !platform_.isCharacterDevice(handle))
      return diskFileFoundAtItsOpen(name, handle, action);
    if (ownFile && existed && !sequential)
      refuseKeptOwnFile(name, handle);
    const Outcome<FileIdentity> identity = platform_.identify(handle);
    return std::make_unique<DiskConnection>(platform_, name, handle, existed, sequential,
                                            identity.succeeded() ? std::optional(identity.value)
                                                                 : platform_.probeIdentity(name));
  }
  errorStop(openErrorFor(lastCause), Statement::Open, name, lastCause);
}

std::unique_ptr<UnitConnection>
UnitTable::streamFoundAtItsOpen(const std::string &name, FileHandle handle, UnitAction action) {
  // As for a stream that its name showed: what is read back cannot be one.
  if (action == UnitAction::ReadWrite) {
    platform_.close(handle);
    errorStop(ErrorNumber::AccessDenied, Statement::Open, name);
  }
  return std::make_unique<DiskConnection>(platform_, name, handle, true, true, std::nullopt);
}

std::unique_ptr<UnitConnection>
UnitTable::diskFileFoundAtItsOpen(const std::string &name, FileHandle handle, UnitAction action) {
  // The checks that the name's probe could not make, made now that the
  // handle shows a disk file, which a second open cannot disturb as it
  // would a pipe; the handle is closed before any refusal.
  const Outcome<FileIdentity> identity = platform_.identify(handle);
  try {
    if (!identity.succeeded())
      errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name, FailureCause::NoIdentity);
    refuseConnectedIdentity(name, identity.value, action);
    if (action == UnitAction::Write && keepRule_ && keptFileByRule(name))
      errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, name, FailureCause::KeptFile);
  } catch (const ErrorStop &) {
    platform_.close(handle);
    throw;
  }
  return std::make_unique<DiskConnection>(platform_, name, handle, true, false, identity.value);
}

void UnitTable::addConnection(int unit, std::unique_ptr<UnitConnection> opened) {
  for (Slot &slot : slots_) {
    if (slot.connection)
      continue;
    slot.unit = unit;
    slot.connection = std::move(opened);
    return;
  }
  // The file is open but has no slot to be closed from at the end of run:
  // it is closed now, by its own rules, and only the full table is reported.
  std::vector<ErrorStop> unreported;
  opened->close(unreported);
  errorStop(ErrorNumber::UnitTableFull, Statement::Open, opened->name());
}

std::optional<std::uint64_t> UnitTable::lockHolder(int unit) {
  const UnitConnection &connection = connected(unit);
  if (connection.kind() != ConnectionKind::DiskFile)
    return std::nullopt;
  return platform_.lockHolder(connection.handle());
}

LockOutcome UnitTable::lockUnit(int unit, bool wait) {
  const UnitConnection &connection = connected(unit);
  if (connection.kind() != ConnectionKind::DiskFile)
    return LockOutcome::Unsupported;
  return platform_.lockFile(connection.handle(), wait);
}

// --- Closing ---

std::vector<ErrorStop> UnitTable::closeAllUnits() {
  std::vector<ErrorStop> failures;
  for (Slot &slot : slots_) {
    if (!slot.connection)
      continue;
    slot.connection->close(failures);
    slot.connection.reset();
  }
  return failures;
}

} // namespace textio
