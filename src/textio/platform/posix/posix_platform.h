// The platform layer on POSIX: files by path, positional reads and writes,
// the standard streams as raw descriptors, terminals and null devices as
// character devices.
#pragma once

#include <string>
#include <vector>

#include "textio/platform/platform.h"

namespace textio {

class PosixPlatform : public Platform {
public:
  PosixPlatform(int argumentCount, char **arguments);

  NameKind probeName(const std::string &name) override;
  Outcome<FileHandle> open(const std::string &name, Disposition disposition,
                           Access access) override;
  Outcome<FileHandle> openDevice(DeviceName device) override;
  Outcome<FileHandle> openOwnFile(const std::string &name, Disposition disposition,
                                  Access access) override;
  std::optional<FileIdentity> probeIdentity(const std::string &name) override;
  Outcome<FileIdentity> identify(FileHandle handle) override;
  LockOutcome lockFile(FileHandle handle, bool wait) override;
  std::optional<std::uint64_t> lockHolder(FileHandle handle) override;

  Outcome<std::size_t> readAt(FileHandle handle, std::uint64_t offset, char *buffer,
                              std::size_t count) override;
  FailureCause writeAt(FileHandle handle, std::uint64_t offset, const char *data,
                       std::size_t count) override;
  Outcome<std::uint64_t> fileSize(FileHandle handle) override;
  FailureCause truncate(FileHandle handle, std::uint64_t length) override;
  FailureCause close(FileHandle handle) override;

  FileHandle standardStream(StandardStream stream) override;
  std::optional<FileIdentity> standardFileIdentity(StandardStream stream) override;
  std::optional<FileIdentity> standardStreamIdentity(StandardStream stream) override;
  void sendStandardOutputToError() override { standardOutputToError_ = true; }
  bool isCharacterDevice(FileHandle handle) override;
  bool onOneTerminal(StandardStream first, StandardStream second) override;
  Outcome<std::size_t> read(FileHandle handle, char *buffer, std::size_t count) override;
  Outcome<std::size_t> write(FileHandle handle, const char *data, std::size_t count) override;
  void cutAtInterrupt(FileHandle handle, std::uint64_t length) override;
  void stopCutAtInterrupt(FileHandle handle) override;

  LocalDate localDate() override;

  std::uint64_t monotonicMilliseconds() override;
  std::size_t argumentCount() override { return arguments_.size(); }
  std::string argument(std::size_t index) override { return arguments_.at(index); }
  void dropArgument(std::size_t index) override;

private:
  // open's work, with flags beyond the access and the disposition.
  Outcome<FileHandle> openWithFlags(const std::string &name, Disposition disposition, Access access,
                                    int extraFlags);
  std::vector<std::string> arguments_;
  // A terminal delivers a typed line ending in LF; the console expects CR LF.
  // When a read had no room for the LF after the CR, the LF waits here.
  bool terminalLineFeedOwed_ = false;
  bool standardOutputToError_ = false;
  // The handlers of the ending signals are in place (they stay, and cut
  // nothing while no file is to be cut).
  bool cutAtSignalsInstalled_ = false;
};

} // namespace textio
