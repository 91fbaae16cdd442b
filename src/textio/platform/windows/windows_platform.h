// The platform layer on Windows: files by name through the Win32 file calls,
// reads and writes by offset on synchronous handles, the standard handles as
// raw byte streams, and the console's own line input.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "textio/platform/platform.h"
#include "textio/platform/windows/portable/name_text.h"
#include "textio/platform/windows/portable/standard_handles.h"

namespace textio {

class WindowsPlatform : public Platform {
public:
  // The arguments are taken from the wide command line, in UTF-8; those of
  // the C runtime are the fallback should the system not split it.
  WindowsPlatform(int argumentCount, char **arguments);

  // Replaces each standard handle that is missing or stale with the null
  // device; called once at start-up, before anything is opened.
  void holdMissingStandardStreams();

  NameKind probeName(const std::string &name) override;
  Outcome<NameKind> queryName(const std::string &name) override;
  Outcome<FileHandle> open(const std::string &name, Disposition disposition,
                           Access access) override;
  Outcome<FileHandle> openDevice(DeviceName device) override;
  Outcome<FileHandle> openOwnFile(const std::string &name, Disposition disposition,
                                  Access access) override;
  std::optional<FileIdentity> probeIdentity(const std::string &name) override;
  Outcome<FileIdentity> queryIdentity(const std::string &name) override;
  Outcome<FileIdentity> identify(FileHandle handle) override;
  OpenedKind openedKind(FileHandle handle) override;
  LockOutcome lockFile(FileHandle handle, bool wait) override;

  Outcome<std::size_t> readAt(FileHandle handle, std::uint64_t offset, char *buffer,
                              std::size_t count) override;
  FailureCause writeAt(FileHandle handle, std::uint64_t offset, const char *data,
                       std::size_t count) override;
  Outcome<std::uint64_t> fileSize(FileHandle handle) override;
  FailureCause truncate(FileHandle handle, std::uint64_t length) override;
  FailureCause close(FileHandle handle) override;

  FileHandle standardStream(StandardStream stream) override;
  std::optional<FileIdentity> standardFileIdentity(StandardStream stream) override;
  void sendStandardOutputToError() override { standardOutputToError_ = true; }
  bool isCharacterDevice(FileHandle handle) override;
  bool onOneTerminal(StandardStream first, StandardStream second) override;
  Outcome<std::size_t> read(FileHandle handle, char *buffer, std::size_t count) override;
  Outcome<std::size_t> write(FileHandle handle, const char *data, std::size_t count) override;
  void cutAtInterrupt(FileHandle handle, std::uint64_t length) override;
  void stopCutAtInterrupt(FileHandle handle) override;

  std::string nameText(std::string name) override;
  void noteAnswer(const std::string &prepared, bool typed) override;
  std::optional<std::string> createdFileNotice(const std::string &name) override;
  std::string standardErrorText(std::string report) override;

  LocalDate localDate() override;

  std::uint64_t monotonicMilliseconds() override;
  std::size_t argumentCount() override { return arguments_.size(); }
  std::string argument(std::size_t index) override { return arguments_.at(index); }
  void dropArgument(std::size_t index) override {
    if (index < arguments_.size())
      arguments_.erase(arguments_.begin() + static_cast<std::ptrdiff_t>(index));
  }

private:
  // open's work, with flags beyond FILE_ATTRIBUTE_NORMAL.
  Outcome<FileHandle> openWithFlags(const std::string &name, Disposition disposition, Access access,
                                    unsigned long extraFlags);
  std::vector<std::string> arguments_;
  bool standardOutputToError_ = false;
  HeldStandardStreams heldStreams_;
  windows_rules::RedirectedAnswers redirectedAnswers_;
  // Handles that may write to a network share or a removable drive: their
  // close writes what the system still buffers first.
  std::set<FileHandle> flushedAtClose_;
};

} // namespace textio
