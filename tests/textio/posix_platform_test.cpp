// The POSIX layer on real files in a temporary directory: the causes that
// the runtime turns into error numbers, identity, and positional transfer.
#include "textio/platform/posix/posix_platform.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "textio/unit_errors.h"

namespace {

using textio::Access;
using textio::Disposition;
using textio::FailureCause;

// Each test gets a new fixture object and so a directory of its own, which lets the tests reuse
// names such as file without meeting each other's leftovers.
class PosixPlatformTest : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a string that can
    // be written to, with the X characters at its end.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gsi2csv-platform-XXXXXX").string();
    // If this fails, GoogleTest skips the test body, so no test works on paths without a
    // directory.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the links made below do
  // no harm to their targets.
  void TearDown() override { std::filesystem::remove_all(directory); }
  std::string path(const std::string &name) const { return (directory / name).string(); }
  void write(const std::string &name, const std::string &content) const {
    // The stream is a temporary that closes at the end of the statement, so the content is in the
    // file before the platform opens it.
    std::ofstream(directory / name, std::ios::binary) << content;
  }

  std::filesystem::path directory;
  textio::PosixPlatform platform{0, nullptr};
};

TEST_F(PosixPlatformTest, OpenFailuresComeBackAsTheirCauses) {
  write("file", "x");
  std::filesystem::create_directory(directory / "folder");
  struct Case {
    std::string name;
    Disposition disposition;
    FailureCause expected;
  };
  // A file used as a folder, as in file/inside, counts as not found like a missing folder. The 300
  // letters exceed the 255 bytes that common file systems allow for one name.
  const Case cases[] = {
      {"absent", Disposition::OpenExisting, FailureCause::NotFound},
      {"missing/file", Disposition::CreateNew, FailureCause::NotFound},
      {"file/inside", Disposition::CreateNew, FailureCause::NotFound},
      {"file", Disposition::CreateNew, FailureCause::AlreadyExists},
      {"folder", Disposition::OpenExisting, FailureCause::AccessDenied},
      {std::string(300, 'n'), Disposition::CreateNew, FailureCause::InvalidName},
  };
  for (const Case &example : cases) {
    // The cause must not depend on the access. The folder is the telling case: POSIX lets a
    // directory be opened for reading, so the layer has to refuse that one itself.
    for (Access access : {Access::ReadWrite, Access::ReadOnly, Access::WriteOnly}) {
      auto opened = platform.open(path(example.name), example.disposition, access);
      EXPECT_EQ(opened.cause, example.expected) << example.name;
    }
  }
  // The query only says that the name is taken; that a folder cannot be used as a file comes out
  // at the open, as AccessDenied above.
  EXPECT_EQ(platform.probeName(path("folder")), textio::NameKind::File);
  EXPECT_EQ(platform.probeName(path("absent")), textio::NameKind::Missing);
}

TEST_F(PosixPlatformTest, ASymbolicLinkIsProbedAsWhatItLeadsTo) {
  write("file", "x");
  // A relative target is resolved from the folder that holds the link, so these targets need no
  // directory in front.
  std::filesystem::create_symlink("file", directory / "to-file");
  std::filesystem::create_symlink("absent", directory / "to-nothing");
  std::filesystem::create_symlink("missing/absent", directory / "to-nowhere");
  // Two steps lead to nothing here: this link to to-nothing, and that one to absent. The probe has
  // to follow the whole chain.
  std::filesystem::create_symlink("to-nothing", directory / "to-a-link-to-nothing");
  EXPECT_EQ(platform.probeName(path("to-file")), textio::NameKind::File);
  EXPECT_EQ(platform.probeName(path("to-nothing")), textio::NameKind::LinkToNothing);
  EXPECT_EQ(platform.probeName(path("to-nowhere")), textio::NameKind::LinkToNothing);
  EXPECT_EQ(platform.probeName(path("to-a-link-to-nothing")), textio::NameKind::LinkToNothing);
  // A name under a missing folder is missing, whatever the folder's name.
  EXPECT_EQ(platform.probeName(path("to-nothing/file")), textio::NameKind::Missing);
}

// The program's own file is opened only under its one name: a symbolic
// link, to a file or to nothing, and a file of two names are refused by the
// open itself, and the file behind stays as it was.
TEST_F(PosixPlatformTest, AnOwnFileIsOpenedOnlyUnderItsOneName) {
  write("file", "kept");
  write("plain", "mine");
  std::filesystem::create_symlink("file", directory / "symbolic");
  std::filesystem::create_symlink("absent", directory / "to-nothing");
  std::filesystem::create_hard_link(directory / "file", directory / "hard");
  struct Case {
    const char *name;
    Disposition disposition;
    FailureCause cause;
  };
  const Case cases[] = {
      {"symbolic", Disposition::OpenExisting, FailureCause::LinkedFile},
      {"hard", Disposition::OpenExisting, FailureCause::LinkedFile},
      {"file", Disposition::OpenExisting, FailureCause::LinkedFile},
      {"to-nothing", Disposition::OpenExisting, FailureCause::LinkedFile},
      {"to-nothing", Disposition::CreateNew, FailureCause::AlreadyExists},
      {"plain", Disposition::OpenExisting, FailureCause::None},
      {"new", Disposition::CreateNew, FailureCause::None},
  };
  for (const Case &example : cases) {
    auto opened = platform.openOwnFile(path(example.name), example.disposition, Access::ReadWrite);
    EXPECT_EQ(opened.cause, example.cause) << example.name;
    if (opened.succeeded())
      platform.close(opened.value);
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "absent"));
  std::ifstream file(directory / "file");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "kept");
}

// An ending signal cuts each file to the length last given for it and ends
// the process as the signal does; one that the process was started ignoring
// stays ignored and cuts nothing; a file whose cut was stopped is not cut,
// the other still is. Each case runs in a child process of its own.
TEST_F(PosixPlatformTest, AnEndingSignalCutsTheFileAndEndsAsTheSignalWould) {
  struct Case {
    int signalNumber;
    bool ignoredAtStart;
    bool firstStopped;
    bool endedBySignal;
    std::string firstLeft;
    std::string secondLeft;
  };
  const Case cases[] = {
      {SIGINT, false, false, true, "0123", "012345"},
      {SIGTERM, false, false, true, "0123", "012345"},
      {SIGHUP, false, false, true, "0123", "012345"},
      {SIGTERM, true, false, false, "0123456789", "012345ghij"},
      {SIGTERM, false, true, true, "0123456789", "012345"},
  };
  for (const Case &example : cases) {
    write("cut", "0123456789");
    write("other", "abcdefghij");
    const pid_t child = fork();
    if (child == 0) {
      if (example.ignoredAtStart)
        signal(example.signalNumber, SIG_IGN);
      textio::PosixPlatform own(0, nullptr);
      auto first = own.open(path("cut"), Disposition::OpenExisting, Access::ReadWrite);
      auto second = own.open(path("other"), Disposition::OpenExisting, Access::ReadWrite);
      own.cutAtInterrupt(first.value, 8);
      own.cutAtInterrupt(second.value, 6);
      own.cutAtInterrupt(first.value, 4);
      // The second file's own bytes, written after it was named: the cut is
      // by its length, not by what it held then.
      own.writeAt(second.value, 0, "012345", 6);
      if (example.firstStopped)
        own.stopCutAtInterrupt(first.value);
      raise(example.signalNumber);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WIFSIGNALED(status), example.endedBySignal) << example.signalNumber;
    if (example.endedBySignal)
      EXPECT_EQ(WTERMSIG(status), example.signalNumber);
    else
      EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream first(directory / "cut");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), example.firstLeft)
        << example.signalNumber;
    std::ifstream second(directory / "other");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), example.secondLeft)
        << example.signalNumber;
  }
}

TEST_F(PosixPlatformTest, ReadsWritesAndCutsByOffset) {
  auto opened = platform.open(path("data"), Disposition::CreateNew, Access::ReadWrite);
  ASSERT_TRUE(opened.succeeded());
  EXPECT_EQ(platform.writeAt(opened.value, 0, "abcdef", 6), FailureCause::None);
  // Overwrites the middle and leaves abXYef, although the write before it ended at offset 6: the
  // offset given counts, not where the last transfer stopped.
  EXPECT_EQ(platform.writeAt(opened.value, 2, "XY", 2), FailureCause::None);
  char buffer[16] = {};
  // Asks for 16 bytes from offset 1 where only 5 remain. A short read is no failure;
  // received.value tells how much of the buffer is filled.
  auto received = platform.readAt(opened.value, 1, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, received.value), "bXYef");
  // Keeps the first three bytes, abX, so offset 3 is now the end of the file.
  EXPECT_EQ(platform.truncate(opened.value, 3), FailureCause::None);
  EXPECT_EQ(platform.fileSize(opened.value).value, 3u);
  // A read that starts at the end gives zero bytes, which is how a caller recognises the end.
  EXPECT_EQ(platform.readAt(opened.value, 3, buffer, sizeof buffer).value, 0u);
  EXPECT_EQ(platform.close(opened.value), FailureCause::None);
}

TEST_F(PosixPlatformTest, AFileOpenedForReadingOnlyRefusesWritesAndCuts) {
  write("read-only", "content");
  auto opened = platform.open(path("read-only"), Disposition::OpenExisting, Access::ReadOnly);
  ASSERT_TRUE(opened.succeeded());
  // POSIX answers a write on such a descriptor with EBADF and not with a permission error, so
  // AccessDenied is the layer's own translation.
  EXPECT_EQ(platform.writeAt(opened.value, 0, "x", 1), FailureCause::AccessDenied);
  EXPECT_EQ(platform.truncate(opened.value, 0), FailureCause::AccessDenied);
  platform.close(opened.value);
}

TEST_F(PosixPlatformTest, AnotherNameForTheSameFileHasTheSameIdentity) {
  write("file", "x");
  // Same content as file, so an identity that differs cannot come from the bytes.
  write("other", "x");
  std::filesystem::create_hard_link(directory / "file", directory / "link");
  auto opened = platform.open(path("file"), Disposition::OpenExisting, Access::ReadWrite);
  ASSERT_TRUE(opened.succeeded());
  auto identity = platform.identify(opened.value).value;
  EXPECT_EQ(platform.probeIdentity(path("link")), identity);
  // The folder sub does not exist yet, so the system cannot walk through it and there is no
  // identity. The path must not be shortened to file as text. This check has to come before sub is
  // created; afterwards the detour leads to the same file.
  EXPECT_EQ(platform.probeIdentity(path("./sub/../file")), std::nullopt);
  std::filesystem::create_directory(directory / "sub");
  EXPECT_EQ(platform.probeIdentity(path("sub/../file")), identity);
  EXPECT_NE(platform.probeIdentity(path("other")), identity);
  EXPECT_EQ(platform.probeIdentity(path("absent")), std::nullopt);
  platform.close(opened.value);
}

TEST_F(PosixPlatformTest, TheNullDeviceIsACharacterDeviceAndFilesAreNot) {
  auto device = platform.openDevice(textio::DeviceName::Null);
  ASSERT_TRUE(device.succeeded());
  EXPECT_TRUE(platform.isCharacterDevice(device.value));
  // The null device takes all three bytes and reports them as written, so a caller sees a complete
  // transfer.
  EXPECT_EQ(platform.write(device.value, "abc", 3).value, 3u);
  write("file", "x");
  auto file = platform.open(path("file"), Disposition::OpenExisting, Access::ReadOnly);
  // The counterpart: an ordinary file's handle must not pass for a device.
  EXPECT_FALSE(platform.isCharacterDevice(file.value));
  platform.close(device.value);
  platform.close(file.value);
}

TEST_F(PosixPlatformTest, AFullDeviceIsDiskFullAndStopsTheRunWith6422) {
  // The kernel's full device refuses every write with ENOSPC, as a full
  // disk does: by offset, as a unit writes, and in sequence, as the
  // console and a device unit write.
  auto full = platform.open("/dev/full", Disposition::OpenExisting, Access::WriteOnly);
  ASSERT_TRUE(full.succeeded()) << "no /dev/full";
  const FailureCause byOffset = platform.writeAt(full.value, 0, "report\r\n", 8);
  EXPECT_EQ(byOffset, FailureCause::DiskFull);
  EXPECT_EQ(textio::writeErrorFor(byOffset), textio::ErrorNumber::DiskFull);
  const textio::Outcome<std::size_t> inSequence = platform.write(full.value, "banner", 6);
  EXPECT_EQ(inSequence.cause, FailureCause::DiskFull);
  EXPECT_EQ(inSequence.value, 0u);
  EXPECT_EQ(textio::consoleWriteErrorFor(inSequence), textio::ErrorNumber::DiskFull);
  EXPECT_EQ(static_cast<int>(textio::ErrorNumber::DiskFull), 6422);
  platform.close(full.value);
}

// The waiting notice names the holder only while the lock is held: once it
// is gone, nothing is named, so the notice says "another run" alone.
TEST_F(PosixPlatformTest, TheHolderOfALockIsNamedOnlyWhileItHoldsIt) {
  write("scratch", "");
  auto opened = platform.open(path("scratch"), Disposition::OpenExisting, Access::ReadWrite);
  ASSERT_EQ(opened.cause, FailureCause::None);
  EXPECT_EQ(platform.lockHolder(opened.value), std::nullopt);
  const int other = ::open(path("scratch").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_EQ(platform.lockHolder(opened.value), static_cast<std::uint64_t>(::getpid()));
  ASSERT_EQ(::flock(other, LOCK_UN), 0);
  EXPECT_EQ(platform.lockHolder(opened.value), std::nullopt);
  ::close(other);
  platform.close(opened.value);
}

// A socket cannot be opened by name: the cause says so, and says apart the
// socket that standard output is, which /dev/stdout leads to.
TEST_F(PosixPlatformTest, ASocketByNameIsASocketAndStandardOutputsIsSaidApart) {
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = path("s");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  EXPECT_EQ(platform.open(socketPath, Disposition::OpenExisting, Access::WriteOnly).cause,
            FailureCause::Socket);
  ::close(listening);

  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const int savedOutput = ::dup(STDOUT_FILENO);
  ASSERT_GE(savedOutput, 0);
  ASSERT_EQ(::dup2(pair[0], STDOUT_FILENO), STDOUT_FILENO);
  const FailureCause cause =
      platform.open("/dev/stdout", Disposition::OpenExisting, Access::WriteOnly).cause;
  ::dup2(savedOutput, STDOUT_FILENO);
  ::close(savedOutput);
  ::close(pair[0]);
  ::close(pair[1]);
  EXPECT_EQ(cause, FailureCause::StandardOutputSocket);
}

} // namespace
