// Win32 calls behind the Platform interface. Every handle is opened for
// synchronous use, so a read or write by offset passes its offset in an
// OVERLAPPED record and returns once the transfer is done; the file pointer
// matters only to the cut. GetLastError becomes a FailureCause. Names are
// kept in UTF-8 and reach the system through its wide (UTF-16) calls, so
// that a name means the same file whatever code page the console has.
#include "textio/platform/windows/windows_platform.h"

#include <algorithm>
#include <string_view>

#include "textio/platform/windows/portable/command_line_split.h"
#include "textio/platform/windows/portable/error_table.h"
#include "textio/platform/windows/portable/handle_rules.h"
#include "textio/platform/windows/portable/name_rules.h"
#include "textio/platform/windows/portable/name_text.h"
#include "textio/platform/windows/win32.h"

#include "textio/platform/windows/console_session.h"
#include "textio/platform/windows/portable/console_interrupts.h"

namespace textio {
namespace {

using windows_rules::hasStreamColon;
using windows_rules::isToldOnlyByItsOpen;
using windows_rules::utf16FromUtf8;
using windows_rules::utf8FromUtf16;

// One ReadFile or WriteFile moves at most a DWORD's count; larger requests
// go in pieces of this size.
constexpr std::size_t LARGEST_TRANSFER = std::size_t{1} << 30;

// Other processes may read and write a connected file meanwhile.
constexpr DWORD SHARE_READ_AND_WRITE = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The table's codes are the system's.
static_assert(windows_rules::win32_error::FILE_NOT_FOUND == ERROR_FILE_NOT_FOUND);
static_assert(windows_rules::win32_error::PATH_NOT_FOUND == ERROR_PATH_NOT_FOUND);
static_assert(windows_rules::win32_error::TOO_MANY_OPEN_FILES == ERROR_TOO_MANY_OPEN_FILES);
static_assert(windows_rules::win32_error::ACCESS_DENIED == ERROR_ACCESS_DENIED);
static_assert(windows_rules::win32_error::INVALID_DRIVE == ERROR_INVALID_DRIVE);
static_assert(windows_rules::win32_error::WRITE_PROTECT == ERROR_WRITE_PROTECT);
static_assert(windows_rules::win32_error::NOT_READY == ERROR_NOT_READY);
static_assert(windows_rules::win32_error::SHARING_VIOLATION == ERROR_SHARING_VIOLATION);
static_assert(windows_rules::win32_error::LOCK_VIOLATION == ERROR_LOCK_VIOLATION);
static_assert(windows_rules::win32_error::HANDLE_DISK_FULL == ERROR_HANDLE_DISK_FULL);
static_assert(windows_rules::win32_error::REM_NOT_LIST == ERROR_REM_NOT_LIST);
static_assert(windows_rules::win32_error::BAD_NETPATH == ERROR_BAD_NETPATH);
static_assert(windows_rules::win32_error::NETWORK_BUSY == ERROR_NETWORK_BUSY);
static_assert(windows_rules::win32_error::DEV_NOT_EXIST == ERROR_DEV_NOT_EXIST);
static_assert(windows_rules::win32_error::BAD_NET_RESP == ERROR_BAD_NET_RESP);
static_assert(windows_rules::win32_error::UNEXP_NET_ERR == ERROR_UNEXP_NET_ERR);
static_assert(windows_rules::win32_error::NETNAME_DELETED == ERROR_NETNAME_DELETED);
static_assert(windows_rules::win32_error::NETWORK_ACCESS_DENIED == ERROR_NETWORK_ACCESS_DENIED);
static_assert(windows_rules::win32_error::BAD_NET_NAME == ERROR_BAD_NET_NAME);
static_assert(windows_rules::win32_error::FILE_EXISTS == ERROR_FILE_EXISTS);
static_assert(windows_rules::win32_error::INVALID_PARAMETER == ERROR_INVALID_PARAMETER);
static_assert(windows_rules::win32_error::DRIVE_LOCKED == ERROR_DRIVE_LOCKED);
static_assert(windows_rules::win32_error::BROKEN_PIPE == ERROR_BROKEN_PIPE);
static_assert(windows_rules::win32_error::DISK_FULL == ERROR_DISK_FULL);
static_assert(windows_rules::win32_error::INVALID_NAME == ERROR_INVALID_NAME);
static_assert(windows_rules::win32_error::BAD_PATHNAME == ERROR_BAD_PATHNAME);
static_assert(windows_rules::win32_error::ALREADY_EXISTS == ERROR_ALREADY_EXISTS);
static_assert(windows_rules::win32_error::FILENAME_EXCED_RANGE == ERROR_FILENAME_EXCED_RANGE);
static_assert(windows_rules::win32_error::FILE_TOO_LARGE == ERROR_FILE_TOO_LARGE);
static_assert(windows_rules::win32_error::NO_DATA == ERROR_NO_DATA);
static_assert(windows_rules::win32_error::PIPE_NOT_CONNECTED == ERROR_PIPE_NOT_CONNECTED);
static_assert(windows_rules::win32_error::NO_MEDIA_IN_DRIVE == ERROR_NO_MEDIA_IN_DRIVE);
static_assert(windows_rules::win32_error::DEVICE_NOT_CONNECTED == ERROR_DEVICE_NOT_CONNECTED);
static_assert(windows_rules::win32_error::NO_NET_OR_BAD_PATH == ERROR_NO_NET_OR_BAD_PATH);
static_assert(windows_rules::win32_error::USER_MAPPED_FILE == ERROR_USER_MAPPED_FILE);
static_assert(windows_rules::win32_error::NETWORK_UNREACHABLE == ERROR_NETWORK_UNREACHABLE);
static_assert(windows_rules::win32_error::HOST_UNREACHABLE == ERROR_HOST_UNREACHABLE);
// ERROR_DISK_QUOTA_EXCEEDED (1295) is missing from some headers.
static_assert(windows_rules::win32_error::NOT_ENOUGH_QUOTA == ERROR_NOT_ENOUGH_QUOTA);
static_assert(windows_rules::win32_error::NOT_CONNECTED == ERROR_NOT_CONNECTED);

FailureCause causeOf(DWORD error) {
  return windows_rules::causeOfWindowsError(error);
}

FailureCause lastCause() {
  return causeOf(GetLastError());
}

// The name as the wide calls take it.
std::wstring wide(std::string_view utf8) {
  const std::u16string text = utf16FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

std::string utf8(std::wstring_view text) {
  return utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

std::u16string decodeInCodePage(unsigned codePage, std::string_view bytes) {
  if (bytes.empty())
    return {};
  const int length = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (needed <= 0)
    return {};
  std::wstring text(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), needed);
  return std::u16string(text.begin(), text.end());
}

std::string encodeInCodePage(unsigned codePage, std::string_view utf8Text) {
  const std::wstring text = wide(utf8Text);
  if (text.empty())
    return {};
  const int length = static_cast<int>(text.size());
  const int needed =
      WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0)
    return std::string(utf8Text);
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

// The name as the file calls are to take it: a full path beyond the usual
// limit in its long form, since a relative name of up to 259 bytes in a deep
// folder would otherwise fail. A name in the system's own namespaces (a
// pipe's, "\\??\...") is passed as it is: the full path of "\??\pipe\x"
// would be a folder "??" on the current drive.
std::wstring systemName(const std::string &name) {
  const std::wstring given = wide(name);
  if (isToldOnlyByItsOpen(name))
    return given;
  const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (needed == 0)
    return given;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed)
    return given;
  full.resize(length);
  if (full.size() <= windows_rules::LONGEST_USUAL_PATH)
    return given;
  const std::u16string longForm =
      windows_rules::longPathForm(std::u16string(full.begin(), full.end()));
  return std::wstring(longForm.begin(), longForm.end());
}

// The path the system resolved the handle's name to, spelt as the file
// system keeps it; empty when the system cannot say.
std::wstring finalPathOf(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetFinalPathNameByHandleW(
        file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
    if (length == 0)
      return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.assign(length + 1, L'\0');
  }
  return {};
}

std::wstring inUpperCase(std::wstring text) {
  if (!text.empty())
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// The type of the drive that holds the file name leads to, by the root of
// its volume; DRIVE_UNKNOWN when the system cannot say.
std::uint32_t driveTypeOf(const std::wstring &name) {
  std::wstring root(std::max<std::size_t>(name.size() + 1, MAX_PATH), L'\0');
  if (!GetVolumePathNameW(name.c_str(), root.data(), static_cast<DWORD>(root.size())))
    return DRIVE_UNKNOWN;
  return GetDriveTypeW(root.c_str());
}

// A file on a network share answers the question of its protocol; a local
// one does not. This also covers shares reached through a drive letter
// that the drive type does not show as remote.
bool isRemoteFile(HANDLE file) {
  FILE_REMOTE_PROTOCOL_INFO protocol = {};
  return GetFileInformationByHandleEx(file, FileRemoteProtocolInfo, &protocol, sizeof protocol) !=
         0;
}

// The names in the pattern's folder that it matches, "." and ".." left out.
std::vector<std::u16string> namesMatching(const std::u16string &pattern) {
  std::vector<std::u16string> names;
  const std::wstring wildcard(pattern.begin(), pattern.end());
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(wildcard.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..")
      names.emplace_back(name.begin(), name.end());
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// The arguments as the system splits its wide command line, in UTF-8: the
// C runtime's own split would give them in the ANSI code page, where a
// letter that it lacks is lost. cmd hands a pattern such as *.gsi over as
// typed; as Windows programs do, each one outside quotes becomes the names
// it matches.
std::vector<std::string> wideCommandLineArguments(int argumentCount, char **arguments) {
  const wchar_t *line = GetCommandLineW();
  if (line == nullptr)
    return std::vector<std::string>(arguments, arguments + argumentCount);
  const std::wstring_view given = line;
  const std::u16string text(given.begin(), given.end());
  std::vector<std::string> result;
  for (const std::u16string &argument :
       windows_rules::expandPatterns(windows_rules::splitCommandLine(text), namesMatching))
    result.push_back(utf8FromUtf16(argument));
  return result;
}

HANDLE win32Handle(FileHandle handle) {
  return reinterpret_cast<HANDLE>(handle);
}

FileHandle fileHandle(HANDLE handle) {
  return reinterpret_cast<FileHandle>(handle);
}

DWORD accessRights(Access access) {
  switch (access) {
  case Access::ReadWrite:
    return GENERIC_READ | GENERIC_WRITE;
  case Access::ReadOnly:
    return GENERIC_READ;
  case Access::WriteOnly:
    return GENERIC_WRITE;
  }
  return GENERIC_READ | GENERIC_WRITE;
}

// The system itself recognises these names, in any directory, as its devices.
const char *deviceName(DeviceName device) {
  switch (device) {
  case DeviceName::Console:
  case DeviceName::StandardError:
  case DeviceName::Named:
    return nullptr;
  case DeviceName::Null:
    return "NUL";
  case DeviceName::Com1:
    return "COM1";
  case DeviceName::Com2:
    return "COM2";
  case DeviceName::Com3:
    return "COM3";
  case DeviceName::Com4:
    return "COM4";
  case DeviceName::Lpt1:
    return "LPT1";
  case DeviceName::Lpt2:
    return "LPT2";
  case DeviceName::Lpt3:
    return "LPT3";
  case DeviceName::Lpt4:
    return "LPT4";
  }
  return "NUL";
}

static_assert(windows_rules::DRIVE_REMOVABLE_VALUE == DRIVE_REMOVABLE);
static_assert(windows_rules::DRIVE_REMOTE_VALUE == DRIVE_REMOTE);
static_assert(windows_rules::FILE_ATTRIBUTE_READONLY_VALUE == FILE_ATTRIBUTE_READONLY);
static_assert(windows_rules::FILE_ATTRIBUTE_DIRECTORY_VALUE == FILE_ATTRIBUTE_DIRECTORY);
static_assert(windows_rules::INVALID_FILE_ATTRIBUTES_VALUE == INVALID_FILE_ATTRIBUTES);
static_assert(windows_rules::FILE_TYPE_UNKNOWN_VALUE == FILE_TYPE_UNKNOWN);
static_assert(windows_rules::FILE_TYPE_DISK_VALUE == FILE_TYPE_DISK);
static_assert(windows_rules::FILE_TYPE_CHAR_VALUE == FILE_TYPE_CHAR);
static_assert(windows_rules::FILE_TYPE_PIPE_VALUE == FILE_TYPE_PIPE);
static_assert(windows_rules::FILE_TYPE_REMOTE_VALUE == FILE_TYPE_REMOTE);

DWORD transferSize(std::size_t count) {
  return static_cast<DWORD>(std::min(count, LARGEST_TRANSFER));
}

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED position = {};
  position.Offset = static_cast<DWORD>(offset);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

Outcome<FileHandle> openedOrCause(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE)
    return {0, lastCause()};
  return {fileHandle(file), FailureCause::None};
}

// A read that has nothing left to deliver reports ERROR_HANDLE_EOF when it
// was given an offset, and a pipe whose writer has gone reports a broken
// pipe; the first is the end of the file, the second the caller's business.
Outcome<std::size_t> readOutcome(BOOL succeeded, DWORD received) {
  if (succeeded)
    return {received, FailureCause::None};
  const DWORD error = GetLastError();
  if (error == ERROR_HANDLE_EOF)
    return {0, FailureCause::None};
  return {0, causeOf(error)};
}

// One read of a stream, and whether it came from console input.
struct StreamRead {
  BOOL succeeded = FALSE;
  DWORD received = 0;
  DWORD error = ERROR_SUCCESS;
  bool fromConsole = false;
};

// A console in its line input mode returns one typed line, CR LF included,
// and keeps what did not fit for the next call; the mode is set for the
// read, whatever an earlier program left.
StreamRead readStream(HANDLE handle, char *buffer, DWORD count) {
  StreamRead done;
  const ConsoleReadMode lineInput(handle);
  done.fromConsole = lineInput.isConsoleInput();
  // An interrupt leaves ERROR_OPERATION_ABORTED also when the read reports
  // success: the error is cleared first and taken whatever the outcome,
  // before the mode is put back, which sets the error of its own call.
  SetLastError(ERROR_SUCCESS);
  done.succeeded = ReadFile(handle, buffer, count, &done.received, nullptr);
  done.error = GetLastError();
  return done;
}

} // namespace

WindowsPlatform::WindowsPlatform(int argumentCount, char **arguments)
    : arguments_(wideCommandLineArguments(argumentCount, arguments)),
      redirectedAnswers_(GetACP(), GetOEMCP()) {}

NameKind WindowsPlatform::probeName(const std::string &name) {
  return queryName(name).value;
}

Outcome<NameKind> WindowsPlatform::queryName(const std::string &name) {
  // Asked after, a pipe would be connected: whether one is there, and what
  // it is, shows at its open (openedKind).
  if (isToldOnlyByItsOpen(name))
    return {NameKind::Stream, FailureCause::None};
  if (hasStreamColon(name))
    return {NameKind::Missing, FailureCause::InvalidName};
  if (GetFileAttributesW(systemName(name).c_str()) != INVALID_FILE_ATTRIBUTES)
    return {NameKind::File, FailureCause::None};
  // An empty card reader, a share out of reach, a refusal or a bad
  // character is no proof that the file is missing: the cause is kept.
  const FailureCause cause = lastCause();
  if (windows_rules::meansMissing(cause))
    return {NameKind::Missing, FailureCause::None};
  return {NameKind::Missing, cause};
}

Outcome<FileHandle> WindowsPlatform::open(const std::string &name, Disposition disposition,
                                          Access access) {
  return openWithFlags(name, disposition, access, 0);
}

Outcome<FileHandle> WindowsPlatform::openOwnFile(const std::string &name, Disposition disposition,
                                                 Access access) {
  // FILE_FLAG_OPEN_REPARSE_POINT opens a symbolic link or junction itself,
  // not what it points to; the handle then tells what was opened.
  const Outcome<FileHandle> opened =
      openWithFlags(name, disposition, access, FILE_FLAG_OPEN_REPARSE_POINT);
  if (!opened.succeeded())
    return opened;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(win32Handle(opened.value), &information) &&
      ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
       information.nNumberOfLinks > 1)) {
    close(opened.value);
    return {0, FailureCause::LinkedFile};
  }
  return opened;
}

Outcome<FileHandle> WindowsPlatform::openWithFlags(const std::string &name, Disposition disposition,
                                                   Access access, unsigned long extraFlags) {
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open at all: it
  // is refused with ERROR_ACCESS_DENIED, which is the cause wanted for it.
  if (hasStreamColon(name))
    return {0, FailureCause::InvalidName};
  const DWORD creation = disposition == Disposition::CreateNew ? CREATE_NEW : OPEN_EXISTING;
  const std::wstring path = systemName(name);
  const Outcome<FileHandle> opened =
      openedOrCause(CreateFileW(path.c_str(), accessRights(access), SHARE_READ_AND_WRITE, nullptr,
                                creation, FILE_ATTRIBUTE_NORMAL | extraFlags, nullptr));
  const bool writable = access != Access::ReadOnly;
  // Asked after the failure only, and never for a name that only its open
  // may touch.
  if (!opened.succeeded() && opened.cause == FailureCause::AccessDenied &&
      !isToldOnlyByItsOpen(name))
    return {0, windows_rules::causeOfRefusedOpen(opened.cause, writable,
                                                 GetFileAttributesW(path.c_str()))};
  if (!opened.succeeded())
    return opened;
  if (windows_rules::flushesBeforeClose(writable, driveTypeOf(path),
                                        isRemoteFile(win32Handle(opened.value))))
    flushedAtClose_.insert(opened.value);
  return opened;
}

Outcome<FileHandle> WindowsPlatform::openDevice(DeviceName device) {
  const char *name = deviceName(device);
  if (!name)
    return {0, FailureCause::InvalidName};
  const std::wstring wideName = wide(name);
  HANDLE file = CreateFileW(wideName.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_READ_AND_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  // A printer port may take writes only.
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
    file = CreateFileW(wideName.c_str(), GENERIC_WRITE, SHARE_READ_AND_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  return openedOrCause(file);
}

std::optional<FileIdentity> WindowsPlatform::probeIdentity(const std::string &name) {
  const Outcome<FileIdentity> identity = queryIdentity(name);
  if (!identity.succeeded())
    return std::nullopt;
  return identity.value;
}

Outcome<FileIdentity> WindowsPlatform::queryIdentity(const std::string &name) {
  // Opened, a pipe would be connected: the probe would take the instance
  // that the open itself is to have.
  if (isToldOnlyByItsOpen(name))
    return {{}, FailureCause::NotFound};
  if (hasStreamColon(name))
    return {{}, FailureCause::InvalidName};
  // No access rights: the probe neither reads nor writes, and with full
  // sharing it cannot stand in the way of any other open of the file.
  // A folder opens too: it has an identity, and its own open refuses it.
  HANDLE probe = CreateFileW(systemName(name).c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // A file that this user may not open keeps that cause: only a file that
  // opened and still gives no identity cannot be told from another.
  if (probe == INVALID_HANDLE_VALUE)
    return {{}, lastCause()};
  // The console under a name of another spelling (CONOUT$, "con .csv",
  // con.txt.bak: which of them reach it differs between Windows versions)
  // or another device: the handle says what it is, the spelling cannot.
  if (windows_rules::openedKindOfFileType(GetFileType(probe)) == OpenedKind::Device) {
    CloseHandle(probe);
    return {{}, FailureCause::IsDevice};
  }
  const Outcome<FileIdentity> identity = identify(fileHandle(probe));
  CloseHandle(probe);
  return identity;
}

Outcome<FileIdentity> WindowsPlatform::identify(FileHandle handle) {
  // Some network, virtual-machine and remote-desktop drives give no index,
  // zeros, or one that changes: the final path stands beside it.
  HANDLE file = win32Handle(handle);
  windows_rules::IdentityAnswers answers;
  FILE_ID_INFO idInfo;
  if (GetFileInformationByHandleEx(file, FileIdInfo, &idInfo, sizeof idInfo)) {
    windows_rules::IdentityAnswers::FileIdInfo answer;
    answer.volume = idInfo.VolumeSerialNumber;
    std::copy(std::begin(idInfo.FileId.Identifier), std::end(idInfo.FileId.Identifier),
              answer.id.begin());
    answers.fileIdInfo = answer;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(file, &information)) {
    const std::uint64_t index =
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    answers.byHandle = windows_rules::IdentityAnswers::ByHandle{
        static_cast<std::uint32_t>(information.dwVolumeSerialNumber), index};
  }
  const std::wstring finalPath = finalPathOf(file);
  answers.finalPath = utf8(finalPath);
  answers.finalPathInOneCase = utf8(inUpperCase(finalPath));
  const std::optional<FileIdentity> identity = windows_rules::identityFrom(answers);
  if (!identity)
    return {{}, FailureCause::NoIdentity};
  return {*identity, FailureCause::None};
}

OpenedKind WindowsPlatform::openedKind(FileHandle handle) {
  // A name shows neither a device outside the reserved list (COM5, nul in
  // a folder, "nul .gsi") nor a pipe under another spelling; the handle does.
  return windows_rules::openedKindOfFileType(GetFileType(win32Handle(handle)));
}

LockOutcome WindowsPlatform::lockFile(FileHandle handle, bool wait) {
  // Every byte the file can ever have; the lock goes with the handle's
  // close, or the process's end.
  OVERLAPPED whole = {};
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (LockFileEx(win32Handle(handle), flags, 0, MAXDWORD, MAXDWORD, &whole))
    return LockOutcome::Held;
  const DWORD error = GetLastError();
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockOutcome::HeldByAnother
                                                                    : LockOutcome::Unsupported;
}

Outcome<std::size_t> WindowsPlatform::readAt(FileHandle handle, std::uint64_t offset, char *buffer,
                                             std::size_t count) {
  OVERLAPPED position = at(offset);
  DWORD received = 0;
  const BOOL succeeded =
      ReadFile(win32Handle(handle), buffer, transferSize(count), &received, &position);
  return readOutcome(succeeded, received);
}

FailureCause WindowsPlatform::writeAt(FileHandle handle, std::uint64_t offset, const char *data,
                                      std::size_t count) {
  while (count > 0) {
    OVERLAPPED position = at(offset);
    DWORD written = 0;
    if (!WriteFile(win32Handle(handle), data, transferSize(count), &written, &position))
      return lastCause();
    // Nothing written and no error: the device has no room left.
    if (written == 0)
      return FailureCause::DiskFull;
    data += written;
    offset += written;
    count -= written;
  }
  return FailureCause::None;
}

Outcome<std::uint64_t> WindowsPlatform::fileSize(FileHandle handle) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(win32Handle(handle), &size))
    return {0, lastCause()};
  return {static_cast<std::uint64_t>(size.QuadPart), FailureCause::None};
}

FailureCause WindowsPlatform::truncate(FileHandle handle, std::uint64_t length) {
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(length);
  if (!SetFilePointerEx(win32Handle(handle), distance, nullptr, FILE_BEGIN))
    return lastCause();
  // A handle opened for reading only is refused here with access denied.
  if (!SetEndOfFile(win32Handle(handle)))
    return lastCause();
  return FailureCause::None;
}

FailureCause WindowsPlatform::close(FileHandle handle) {
  // What the system still buffers for a share or a removable drive is
  // written now, while a failure can still be reported; the handle is
  // closed in any case.
  FailureCause flushed = FailureCause::None;
  if (flushedAtClose_.erase(handle) > 0 && !FlushFileBuffers(win32Handle(handle)))
    flushed = lastCause();
  if (!CloseHandle(win32Handle(handle)))
    return lastCause();
  return flushed;
}

FileHandle WindowsPlatform::standardStream(StandardStream stream) {
  switch (stream) {
  case StandardStream::Input:
    return fileHandle(GetStdHandle(STD_INPUT_HANDLE));
  case StandardStream::Output:
    return fileHandle(GetStdHandle(standardOutputToError_ ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE));
  case StandardStream::Error:
    return fileHandle(GetStdHandle(STD_ERROR_HANDLE));
  }
  return fileHandle(GetStdHandle(STD_OUTPUT_HANDLE));
}

std::optional<FileIdentity> WindowsPlatform::standardFileIdentity(StandardStream stream) {
  const FileHandle handle = standardStream(stream);
  if (GetFileType(win32Handle(handle)) != FILE_TYPE_DISK)
    return std::nullopt;
  const Outcome<FileIdentity> identity = identify(handle);
  if (!identity.succeeded())
    return std::nullopt;
  return identity.value;
}

// The tick count since the system started, in 64 bits: it does not wrap
// after 49 days as the 32-bit one does, and no change of the clock moves it.
std::uint64_t WindowsPlatform::monotonicMilliseconds() {
  return GetTickCount64();
}

bool WindowsPlatform::isCharacterDevice(FileHandle handle) {
  return GetFileType(win32Handle(handle)) == FILE_TYPE_CHAR;
}

// A process has one console at most: two handles that are consoles are it.
bool WindowsPlatform::onOneTerminal(StandardStream first, StandardStream second) {
  DWORD mode = 0;
  return GetConsoleMode(win32Handle(standardStream(first)), &mode) != FALSE &&
         GetConsoleMode(win32Handle(standardStream(second)), &mode) != FALSE;
}

Outcome<std::size_t> WindowsPlatform::read(FileHandle handle, char *buffer, std::size_t count) {
  if (count == 0)
    return {0, FailureCause::None};
  const StreamRead done = readStream(win32Handle(handle), buffer, transferSize(count));
  if (consoleReadWasInterrupted(done.fromConsole, done.error == ERROR_OPERATION_ABORTED,
                                done.received))
    awaitTheInterruptHandler();
  // A pipe whose writer has gone reports a broken pipe where a file or a
  // Unix pipe reads no bytes: it is the same end of the data, and the reader
  // completes a last line without its line end as for any other source.
  if (!done.succeeded && done.error == ERROR_BROKEN_PIPE)
    return {0, FailureCause::None};
  SetLastError(done.succeeded ? ERROR_SUCCESS : done.error);
  const Outcome<std::size_t> outcome = readOutcome(done.succeeded, done.received);
  return {outcome.value, heldStreams_.failureOf(handle, outcome.cause)};
}

Outcome<std::size_t> WindowsPlatform::write(FileHandle handle, const char *data,
                                            std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    DWORD written = 0;
    if (!WriteFile(win32Handle(handle), data + done, transferSize(count - done), &written, nullptr))
      return {done, heldStreams_.failureOf(handle, lastCause())};
    if (written == 0)
      break;
    done += written;
  }
  return {done, FailureCause::None};
}

namespace {

bool namesAFile(const std::string &utf8Name) {
  return !isToldOnlyByItsOpen(utf8Name) && !hasStreamColon(utf8Name) &&
         GetFileAttributesW(systemName(utf8Name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

void WindowsPlatform::cutAtInterrupt(FileHandle handle, std::uint64_t length) {
  cutFileAtControlEvent(win32Handle(handle), length);
}

void WindowsPlatform::stopCutAtInterrupt(FileHandle handle) {
  stopCutAtControlEvent(win32Handle(handle));
}

std::string WindowsPlatform::nameText(std::string name) {
  // An answer of a file or pipe was read when it came, in the code page
  // that the answers chose. Arguments come from the wide command line,
  // always UTF-8 here; what is left is a typed answer, in the console's
  // code page, or a name no answer gave.
  if (const std::optional<std::string> answer = redirectedAnswers_.nameOf(name))
    return *answer;
  DWORD mode = 0;
  const bool typed = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != FALSE;
  const windows_rules::AnswerCodePages pages =
      windows_rules::answerCodePages(typed, GetConsoleCP(), GetACP(), GetOEMCP());
  return windows_rules::utf8Name(name, pages, decodeInCodePage, namesAFile);
}

void WindowsPlatform::noteAnswer(const std::string &prepared, bool typed) {
  if (!typed)
    redirectedAnswers_.read(prepared, decodeInCodePage, namesAFile);
}

std::optional<std::string> WindowsPlatform::createdFileNotice(const std::string &name) {
  return redirectedAnswers_.noticeForCreatedFile(name);
}

std::string WindowsPlatform::standardErrorText(std::string report) {
  // A console shows bytes in its output code page; a file or pipe gets the
  // UTF-8, which says the same in every code page.
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode))
    return report;
  return encodeInCodePage(GetConsoleOutputCP(), report);
}

LocalDate WindowsPlatform::localDate() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay};
}

} // namespace textio
