// The start-up guard of the standard handles on Windows: each one that is
// missing or stale is replaced by the null device, opened for reading only,
// before any file is opened (textio/platform/windows/portable/standard_handles.h says
// why and decides which).
#include "textio/platform/windows/portable/standard_handles.h"

#include "textio/platform/windows/win32.h"

#include "textio/platform/windows/windows_platform.h"

namespace textio {
namespace {

struct StandardHandleSlot {
  StandardStream stream;
  DWORD id;
};

constexpr StandardHandleSlot STANDARD_HANDLES[] = {
    {StandardStream::Input, STD_INPUT_HANDLE},
    {StandardStream::Output, STD_OUTPUT_HANDLE},
    {StandardStream::Error, STD_ERROR_HANDLE},
};

StandardHandleState stateOf(HANDLE handle) {
  const bool hasValue = handle != nullptr && handle != INVALID_HANDLE_VALUE;
  if (!hasValue)
    return standardHandleState(false, false);
  // The type of an open console, file, pipe or device is known, and an
  // object of another kind answers without an invalid-handle error.
  SetLastError(NO_ERROR);
  const bool refused =
      GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() == ERROR_INVALID_HANDLE;
  return standardHandleState(true, refused);
}

} // namespace

void WindowsPlatform::holdMissingStandardStreams() {
  for (const StandardHandleSlot &slot : STANDARD_HANDLES) {
    const std::optional<Access> access =
        nullDeviceAccessFor(slot.stream, stateOf(GetStdHandle(slot.id)));
    if (!access)
      continue;
    const DWORD rights = *access == Access::WriteOnly ? GENERIC_WRITE : GENERIC_READ;
    HANDLE nullDevice = CreateFileA("NUL", rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // Without the null device the stream stays as it was found: nothing
    // better can take its place.
    if (nullDevice == INVALID_HANDLE_VALUE)
      continue;
    SetStdHandle(slot.id, nullDevice);
    heldStreams_.hold(reinterpret_cast<FileHandle>(nullDevice));
  }
}

} // namespace textio
