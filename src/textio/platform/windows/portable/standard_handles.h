// The guard of the standard streams that a process was started without, as
// the Windows layer keeps it; portable, so that its decisions are tested on
// every build. A parent may start the program with a standard handle that is
// null, or with a value that names no open object of this process. Such a
// value is the trap: the next file the program opens may be given exactly
// that value, and a prompt or an error report written to the stream would
// then land in the file. The null device, opened for reading only, takes
// the stream's place, as a closed stream's is taken on Linux: a missing
// input reads as an input that has ended, and a write to a missing output
// fails and never reaches a file.
#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "textio/platform/platform.h"

namespace textio {

// What start-up finds behind a standard handle.
enum class StandardHandleState {
  Open,    // an object of the process: a console, file, pipe or device
  Missing, // no handle at all: null, or the value that means none
  Stale,   // a value that the system refuses as no handle of this process
};

// Missing when the handle has no value; else Stale exactly when the
// question of its type was refused for the handle itself. A handle whose
// type is unknown but was asked without complaint is an object of the
// process, and is left alone.
inline StandardHandleState standardHandleState(bool hasValue, bool refusedAsInvalidHandle) {
  if (!hasValue)
    return StandardHandleState::Missing;
  return refusedAsInvalidHandle ? StandardHandleState::Stale : StandardHandleState::Open;
}

// The access with which the null device holds a stream that is not open:
// reading only, for all three. Standard input then gives the end of the
// data at its first read, so that a run started without it takes its names
// from the command line, as on Linux; every write to a held output is
// refused. Nothing for an open stream, which stays as it is.
inline std::optional<Access> nullDeviceAccessFor(StandardStream, StandardHandleState state) {
  if (state == StandardHandleState::Open)
    return std::nullopt;
  return Access::ReadOnly;
}

// The handles that hold standard streams. A transfer refused on one of them
// is the failure of a stream that is not there, not a refusal of a file: it
// is reported as the missing handle's own failure would have been.
class HeldStandardStreams {
public:
  void hold(FileHandle handle) {
    if (count_ < held_.size())
      held_[count_++] = handle;
  }
  bool holds(FileHandle handle) const {
    return std::find(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count_), handle) !=
           held_.begin() + static_cast<std::ptrdiff_t>(count_);
  }
  // The cause to report for a transfer on handle that failed with cause.
  FailureCause failureOf(FileHandle handle, FailureCause cause) const {
    if (cause == FailureCause::None || !holds(handle))
      return cause;
    return FailureCause::Other;
  }

private:
  std::array<FileHandle, 3> held_{};
  std::size_t count_ = 0;
};

} // namespace textio
