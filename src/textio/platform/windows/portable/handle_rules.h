// What an open Windows handle turned out to be, by the file type the
// system reports for it. Nothing here calls the system, so the rules are
// built and tested on every platform; the values are those of the system's
// headers, which the Windows layer checks against them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "textio/platform/platform.h"

namespace textio::windows_rules {

inline constexpr std::uint32_t FILE_TYPE_UNKNOWN_VALUE = 0x0000;
inline constexpr std::uint32_t FILE_TYPE_DISK_VALUE = 0x0001;
inline constexpr std::uint32_t FILE_TYPE_CHAR_VALUE = 0x0002;
inline constexpr std::uint32_t FILE_TYPE_PIPE_VALUE = 0x0003;
inline constexpr std::uint32_t FILE_TYPE_REMOTE_VALUE = 0x8000;

// A disk file is a file; a pipe is a stream; a character device (a serial
// port, the null device, a console, under whatever name it was reached) is
// a device. A type the system cannot tell is taken as a file, which is what
// the name said before the open.
OpenedKind openedKindOfFileType(std::uint32_t fileType);

inline constexpr std::uint32_t FILE_ATTRIBUTE_READONLY_VALUE = 0x0001;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY_VALUE = 0x0010;
inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES_VALUE = 0xFFFFFFFF;

// The cause of an open that failed with cause, given the attributes of the
// name (INVALID_FILE_ATTRIBUTES_VALUE where they could not be had): an open
// for writing that is denied a file with the read-only attribute was denied
// for that attribute, which the user can clear; any other keeps its cause.
FailureCause causeOfRefusedOpen(FailureCause cause, bool writing, std::uint32_t attributes);

inline constexpr std::uint32_t DRIVE_REMOVABLE_VALUE = 2;
inline constexpr std::uint32_t DRIVE_REMOTE_VALUE = 4;

// Whether a file's close must first write what the system still buffers
// for it: CloseHandle does not, and on a network share or a removable
// drive a write that fails later ("Delayed Write Failed") would follow a
// run that ended with 0. Only a handle that may write has such bytes.
bool flushesBeforeClose(bool writable, std::uint32_t driveType, bool remoteFile);

// What the system answered when asked who a handle's file is; nothing for
// a question it refused.
struct IdentityAnswers {
  // GetFileInformationByHandleEx with FileIdInfo: the 64-bit volume serial
  // number and the 128-bit file id, as its 16 bytes.
  struct FileIdInfo {
    std::uint64_t volume = 0;
    std::array<std::uint8_t, 16> id{};
  };
  std::optional<FileIdInfo> fileIdInfo;
  // GetFileInformationByHandle: the 32-bit serial number and 64-bit index,
  // for file systems and systems that do not answer the first question.
  struct ByHandle {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
  };
  std::optional<ByHandle> byHandle;
  // GetFinalPathNameByHandle, in UTF-8, spelt as the file system keeps it;
  // empty when refused.
  std::string finalPath;
  // The same in upper case, as the system folds letters; empty when refused.
  std::string finalPathInOneCase;
};

// The identity to trust: the 128-bit id where it is answered and not all
// zeros, else the older 64-bit index where it is not zero, and the final
// path beside either; nothing when neither an index nor a path is had.
std::optional<FileIdentity> identityFrom(const IdentityAnswers &answers);

} // namespace textio::windows_rules
