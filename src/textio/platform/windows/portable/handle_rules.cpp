// The file types of open handles, as the units are to use them.
#include "textio/platform/windows/portable/handle_rules.h"

namespace textio::windows_rules {

OpenedKind openedKindOfFileType(std::uint32_t fileType) {
  // The remote bit may be set along with a type, so it is cleared before the comparison: 0x8003
  // becomes 0x0003 and is still a pipe, where the unmasked value would fall to the default and
  // pass for a file.
  switch (fileType & ~FILE_TYPE_REMOTE_VALUE) {
  case FILE_TYPE_CHAR_VALUE:
    return OpenedKind::Device;
  case FILE_TYPE_PIPE_VALUE:
    return OpenedKind::Stream;
  default:
    return OpenedKind::File;
  }
}

namespace {

bool allZero(const std::array<std::uint8_t, 16> &bytes) {
  for (const std::uint8_t byte : bytes) {
    if (byte != 0)
      return false;
  }
  return true;
}

// Eight bytes of the id, least significant first, as the system stores it.
std::uint64_t half(const std::array<std::uint8_t, 16> &bytes, std::size_t first) {
  std::uint64_t value = 0;
  // The test runs before the decrement, so index goes from 7 down to 0 and the unsigned counter
  // cannot wrap inside the body. Bytes 01 02 followed by six zeros give 0x0201.
  for (std::size_t index = 8; index-- > 0;)
    value = (value << 8) | bytes[first + index];
  return value;
}

} // namespace

FailureCause causeOfRefusedOpen(FailureCause cause, bool writing, std::uint32_t attributes) {
  if (cause != FailureCause::AccessDenied || !writing ||
      attributes == INVALID_FILE_ATTRIBUTES_VALUE)
    return cause;
  const bool readOnlyFile = (attributes & FILE_ATTRIBUTE_READONLY_VALUE) != 0 &&
                            (attributes & FILE_ATTRIBUTE_DIRECTORY_VALUE) == 0;
  return readOnlyFile ? FailureCause::ReadOnly : cause;
}

bool flushesBeforeClose(bool writable, std::uint32_t driveType, bool remoteFile) {
  if (!writable)
    return false;
  return remoteFile || driveType == DRIVE_REMOTE_VALUE || driveType == DRIVE_REMOVABLE_VALUE;
}

std::optional<FileIdentity> identityFrom(const IdentityAnswers &answers) {
  FileIdentity identity;
  identity.finalPath = answers.finalPath;
  identity.finalPathInOneCase = answers.finalPathInOneCase;
  if (answers.fileIdInfo && !allZero(answers.fileIdInfo->id)) {
    identity.volume = answers.fileIdInfo->volume;
    identity.index = half(answers.fileIdInfo->id, 0);
    identity.indexHigh = half(answers.fileIdInfo->id, 8);
  } else if (answers.byHandle && answers.byHandle->index != 0) {
    identity.volume = answers.byHandle->volume;
    identity.index = answers.byHandle->index;
  }
  if (!identity.hasIndex() && identity.finalPath.empty())
    return std::nullopt;
  return identity;
}

} // namespace textio::windows_rules
