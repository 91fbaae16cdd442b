// POSIX system calls behind the Platform interface. Interrupted calls are
// retried here, so no caller ever sees EINTR; errno becomes a FailureCause.
#include "textio/platform/posix/posix_platform.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

namespace textio {
namespace {

FailureCause causeOf(int error) {
  switch (error) {
  case ENOENT:
  case ENOTDIR:
    return FailureCause::NotFound;
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR:
  case ETXTBSY:
    return FailureCause::AccessDenied;
  case EEXIST:
    return FailureCause::AlreadyExists;
  case EINVAL:
  case ENAMETOOLONG:
    return FailureCause::InvalidName;
  case EMFILE:
  case ENFILE:
    return FailureCause::TooManyOpenFiles;
  case ENOSPC:
  case EDQUOT:
    return FailureCause::DiskFull;
  case EPIPE:
    return FailureCause::BrokenPipe;
  default:
    return FailureCause::Other;
  }
}

int descriptor(FileHandle handle) {
  return static_cast<int>(handle);
}

int accessFlags(Access access) {
  switch (access) {
  case Access::ReadWrite:
    return O_RDWR;
  case Access::ReadOnly:
    return O_RDONLY;
  case Access::WriteOnly:
    return O_WRONLY;
  }
  return O_RDWR;
}

// The path of a reserved device the platform opens; none for the standard
// streams and a device of a name of its own.
const char *devicePath(DeviceName device) {
  switch (device) {
  case DeviceName::Console:
  case DeviceName::StandardError:
  case DeviceName::Named:
    return nullptr;
  case DeviceName::Null:
    return "/dev/null";
  case DeviceName::Com1:
    return "/dev/ttyS0";
  case DeviceName::Com2:
    return "/dev/ttyS1";
  case DeviceName::Com3:
    return "/dev/ttyS2";
  case DeviceName::Com4:
    return "/dev/ttyS3";
  case DeviceName::Lpt1:
    return "/dev/lp0";
  case DeviceName::Lpt2:
    return "/dev/lp1";
  case DeviceName::Lpt3:
    return "/dev/lp2";
  case DeviceName::Lpt4:
    return "/dev/lp3";
  }
  return "/dev/null";
}

FileIdentity identityOf(const struct stat &status) {
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

// An open refused as EACCES for a file that is there: when the file is
// another user's, that is the cause a user can act on.
FailureCause accessCauseFor(const std::string &name) {
  struct stat status;
  if (::stat(name.c_str(), &status) == 0 && status.st_uid != ::geteuid())
    return FailureCause::OwnedByAnotherUser;
  return FailureCause::AccessDenied;
}

// The process of a /proc/locks line that holds a whole-file lock on the
// file "major:minor:inode" (the numbers of the device in hexadecimal), as
// "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF"; a line of a waiting
// request ("1: -> FLOCK ...") holds nothing.
std::optional<std::uint64_t> holderOnLocksLine(const std::string &line, const std::string &file) {
  std::istringstream fields(line);
  std::string number, kind, mode, access, process, where;
  fields >> number >> kind;
  if (kind == "->")
    return std::nullopt;
  if (!(fields >> mode >> access >> process >> where) || where != file)
    return std::nullopt;
  try {
    return std::stoull(process);
  } catch (const std::exception &) {
    return std::nullopt;
  }
}

// The files that an ending signal cuts, each with its length: read by the
// handler, so a table of lock-free atomics (interrupt_cuts.h). -1: no file.
InterruptCuts<int, -1> filesCutAtSignal;

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Only calls that are safe in a signal handler: ftruncate, signal, raise.
// The disposition is the default again on entry (SA_RESETHAND), so the
// raise ends the process as the signal would have.
extern "C" void cutAndEnd(int signalNumber) {
  filesCutAtSignal.cutEach(
      [](int file, std::uint64_t length) { (void)::ftruncate(file, static_cast<off_t>(length)); });
  ::raise(signalNumber);
}

// The handler for each ending signal, except one that the process was
// started ignoring (nohup), which stays ignored.
void installCutAtSignals() {
  for (const int signalNumber : ENDING_SIGNALS) {
    struct sigaction current = {};
    if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
      continue;
    struct sigaction action = {};
    action.sa_handler = cutAndEnd;
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER | SA_RESTART);
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
  }
}

int openRetrying(const char *path, int flags, mode_t mode) {
  int result;
  do {
    result = ::open(path, flags, mode);
  } while (result < 0 && errno == EINTR);
  return result;
}

} // namespace

PosixPlatform::PosixPlatform(int argumentCount, char **arguments)
    : arguments_(arguments, arguments + argumentCount) {}

NameKind PosixPlatform::probeName(const std::string &name) {
  struct stat status;
  if (::stat(name.c_str(), &status) != 0) {
    // The link itself is there; what it points to is not.
    const bool linkToNothing = errno == ENOENT && ::lstat(name.c_str(), &status) == 0;
    return linkToNothing ? NameKind::LinkToNothing : NameKind::Missing;
  }
  // A directory is a File here: its open refuses it as the access it is.
  if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
    return NameKind::File;
  return NameKind::Stream;
}

namespace {

// An open that found no device behind the name: a socket, when the name
// leads to one, said apart when it is standard output's own.
FailureCause socketCauseFor(const std::string &name) {
  struct stat named;
  if (::stat(name.c_str(), &named) != 0 || !S_ISSOCK(named.st_mode))
    return causeOf(ENXIO);
  struct stat output;
  if (::fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == named.st_dev &&
      output.st_ino == named.st_ino)
    return FailureCause::StandardOutputSocket;
  return FailureCause::Socket;
}

} // namespace

Outcome<FileHandle> PosixPlatform::open(const std::string &name, Disposition disposition,
                                        Access access) {
  return openWithFlags(name, disposition, access, 0);
}

Outcome<FileHandle> PosixPlatform::openOwnFile(const std::string &name, Disposition disposition,
                                               Access access) {
  // O_NOFOLLOW refuses a symbolic link as the name's last part with ELOOP,
  // in the open itself; an exclusive create never follows one anyway.
  const Outcome<FileHandle> opened = openWithFlags(name, disposition, access, O_NOFOLLOW);
  if (!opened.succeeded())
    return opened;
  struct stat status;
  if (::fstat(descriptor(opened.value), &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_nlink > 1) {
    ::close(descriptor(opened.value));
    return {0, FailureCause::LinkedFile};
  }
  return opened;
}

Outcome<FileHandle> PosixPlatform::openWithFlags(const std::string &name, Disposition disposition,
                                                 Access access, int extraFlags) {
  int flags = accessFlags(access) | O_CLOEXEC | O_NOCTTY | extraFlags;
  if (disposition == Disposition::CreateNew)
    flags |= O_CREAT | O_EXCL;
  int file = openRetrying(name.c_str(), flags, 0666);
  if (file < 0 && errno == ELOOP && (extraFlags & O_NOFOLLOW) != 0)
    return {0, FailureCause::LinkedFile};
  if (file < 0 && errno == EACCES && disposition == Disposition::OpenExisting)
    return {0, accessCauseFor(name)};
  if (file < 0 && errno == ENXIO)
    return {0, socketCauseFor(name)};
  if (file < 0)
    return {0, causeOf(errno)};
  // A directory opens for reading here, but it is no file to read records
  // from: refuse it as the access it is.
  struct stat status;
  if (::fstat(file, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(file);
    return {0, FailureCause::AccessDenied};
  }
  return {file, FailureCause::None};
}

Outcome<FileHandle> PosixPlatform::openDevice(DeviceName device) {
  // Non-blocking, so that a serial line without carrier cannot hang the open.
  const char *path = devicePath(device);
  if (!path)
    return {0, FailureCause::InvalidName};
  int file = openRetrying(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
  if (file < 0 && (errno == EACCES || errno == EROFS))
    file = openRetrying(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
  if (file < 0)
    return {0, causeOf(errno)};
  int flags = ::fcntl(file, F_GETFL);
  if (flags >= 0)
    ::fcntl(file, F_SETFL, flags & ~O_NONBLOCK);
  return {file, FailureCause::None};
}

std::optional<FileIdentity> PosixPlatform::probeIdentity(const std::string &name) {
  struct stat status;
  if (::stat(name.c_str(), &status) != 0)
    return std::nullopt;
  return identityOf(status);
}

Outcome<FileIdentity> PosixPlatform::identify(FileHandle handle) {
  struct stat status;
  if (::fstat(descriptor(handle), &status) != 0)
    return {{}, causeOf(errno)};
  return {{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)},
          FailureCause::None};
}

std::optional<std::uint64_t> PosixPlatform::lockHolder(FileHandle handle) {
  struct stat status;
  if (::fstat(descriptor(handle), &status) != 0)
    return std::nullopt;
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%llu", ::major(status.st_dev), ::minor(status.st_dev),
                static_cast<unsigned long long>(status.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    if (const std::optional<std::uint64_t> holder = holderOnLocksLine(line, file))
      return holder;
  }
  return std::nullopt;
}

LockOutcome PosixPlatform::lockFile(FileHandle handle, bool wait) {
  // A lock of the open file description, not of the process, so that a
  // child holding a copy of the descriptor cannot keep it after we close;
  // it goes with the last close of the description, or the process's end.
  int result;
  do {
    result = ::flock(descriptor(handle), LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (result < 0 && errno == EINTR);
  if (result == 0)
    return LockOutcome::Held;
  return errno == EWOULDBLOCK ? LockOutcome::HeldByAnother : LockOutcome::Unsupported;
}

Outcome<std::size_t> PosixPlatform::readAt(FileHandle handle, std::uint64_t offset, char *buffer,
                                           std::size_t count) {
  ssize_t received;
  do {
    received = ::pread(descriptor(handle), buffer, count, static_cast<off_t>(offset));
  } while (received < 0 && errno == EINTR);
  if (received < 0)
    return {0, causeOf(errno)};
  return {static_cast<std::size_t>(received), FailureCause::None};
}

FailureCause PosixPlatform::writeAt(FileHandle handle, std::uint64_t offset, const char *data,
                                    std::size_t count) {
  while (count > 0) {
    ssize_t written = ::pwrite(descriptor(handle), data, count, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR)
      continue;
    // A handle opened for reading only refuses the write as EBADF.
    if (written < 0)
      return errno == EBADF ? FailureCause::AccessDenied : causeOf(errno);
    // Nothing written and no error: the device has no room left.
    if (written == 0)
      return FailureCause::DiskFull;
    data += written;
    offset += static_cast<std::uint64_t>(written);
    count -= static_cast<std::size_t>(written);
  }
  return FailureCause::None;
}

Outcome<std::uint64_t> PosixPlatform::fileSize(FileHandle handle) {
  struct stat status;
  if (::fstat(descriptor(handle), &status) != 0)
    return {0, causeOf(errno)};
  return {static_cast<std::uint64_t>(status.st_size), FailureCause::None};
}

FailureCause PosixPlatform::truncate(FileHandle handle, std::uint64_t length) {
  int result;
  do {
    result = ::ftruncate(descriptor(handle), static_cast<off_t>(length));
  } while (result < 0 && errno == EINTR);
  if (result < 0)
    return errno == EINVAL || errno == EBADF ? FailureCause::AccessDenied : causeOf(errno);
  return FailureCause::None;
}

FailureCause PosixPlatform::close(FileHandle handle) {
  // After EINTR the descriptor is gone on Linux; retrying could close another.
  if (::close(descriptor(handle)) < 0 && errno != EINTR)
    return causeOf(errno);
  return FailureCause::None;
}

FileHandle PosixPlatform::standardStream(StandardStream stream) {
  switch (stream) {
  case StandardStream::Input:
    return STDIN_FILENO;
  case StandardStream::Output:
    return standardOutputToError_ ? STDERR_FILENO : STDOUT_FILENO;
  case StandardStream::Error:
    return STDERR_FILENO;
  }
  return STDOUT_FILENO;
}

std::optional<FileIdentity> PosixPlatform::standardFileIdentity(StandardStream stream) {
  struct stat status;
  if (::fstat(descriptor(standardStream(stream)), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  return identityOf(status);
}

std::optional<FileIdentity> PosixPlatform::standardStreamIdentity(StandardStream stream) {
  // The descriptor's own file, also where standard output now writes to
  // standard error: a name such as /dev/stdout still leads to it.
  const int own =
      stream == StandardStream::Output ? STDOUT_FILENO : static_cast<int>(standardStream(stream));
  struct stat status;
  if (::fstat(own, &status) != 0)
    return std::nullopt;
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode) && !S_ISSOCK(status.st_mode))
    return std::nullopt;
  return identityOf(status);
}

// CLOCK_MONOTONIC is in every POSIX system this builds on; it cannot fail
// with a valid clock and a valid address.
std::uint64_t PosixPlatform::monotonicMilliseconds() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

bool PosixPlatform::isCharacterDevice(FileHandle handle) {
  struct stat status;
  return ::fstat(descriptor(handle), &status) == 0 && S_ISCHR(status.st_mode);
}

// One terminal is one character device: the same device number behind
// both descriptors, and a terminal at that.
bool PosixPlatform::onOneTerminal(StandardStream first, StandardStream second) {
  const int firstDescriptor = descriptor(standardStream(first));
  const int secondDescriptor = descriptor(standardStream(second));
  struct stat firstStatus;
  struct stat secondStatus;
  return ::isatty(firstDescriptor) == 1 && ::isatty(secondDescriptor) == 1 &&
         ::fstat(firstDescriptor, &firstStatus) == 0 &&
         ::fstat(secondDescriptor, &secondStatus) == 0 &&
         firstStatus.st_rdev == secondStatus.st_rdev;
}

Outcome<std::size_t> PosixPlatform::read(FileHandle handle, char *buffer, std::size_t count) {
  if (count == 0)
    return {0, FailureCause::None};
  bool terminal = ::isatty(descriptor(handle)) == 1;
  if (terminal && terminalLineFeedOwed_) {
    terminalLineFeedOwed_ = false;
    buffer[0] = '\n';
    return {1, FailureCause::None};
  }
  ssize_t received;
  do {
    received = ::read(descriptor(handle), buffer, count);
  } while (received < 0 && errno == EINTR);
  if (received < 0)
    return {0, errno == EIO && terminal ? FailureCause::BrokenPipe : causeOf(errno)};
  std::size_t size = static_cast<std::size_t>(received);
  if (!terminal || size == 0 || buffer[size - 1] != '\n')
    return {size, FailureCause::None};
  // The terminal ended the typed line with LF alone; deliver CR LF, as a
  // console that hands out whole lines does, so that line limits hold as
  // for such a console.
  buffer[size - 1] = '\r';
  if (size < count) {
    buffer[size] = '\n';
    return {size + 1, FailureCause::None};
  }
  terminalLineFeedOwed_ = true;
  return {size, FailureCause::None};
}

void PosixPlatform::cutAtInterrupt(FileHandle handle, std::uint64_t length) {
  (void)filesCutAtSignal.cut(descriptor(handle), length);
  if (!cutAtSignalsInstalled_)
    installCutAtSignals();
  cutAtSignalsInstalled_ = true;
}

void PosixPlatform::stopCutAtInterrupt(FileHandle handle) {
  filesCutAtSignal.stop(descriptor(handle));
}

LocalDate PosixPlatform::localDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr)
    return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void PosixPlatform::dropArgument(std::size_t index) {
  if (index < arguments_.size())
    arguments_.erase(arguments_.begin() + static_cast<std::ptrdiff_t>(index));
}

Outcome<std::size_t> PosixPlatform::write(FileHandle handle, const char *data, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t written = ::write(descriptor(handle), data + done, count - done);
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0)
      return {done, causeOf(errno)};
    if (written == 0)
      break;
    done += static_cast<std::size_t>(written);
  }
  return {done, FailureCause::None};
}

} // namespace textio
