// The error numbers that platform failure causes become for the units and
// the console, and the causes that are no failure of the run.
#pragma once

#include <cstddef>
#include <optional>

#include "textio/error_stop.h"
#include "textio/platform/platform.h"

namespace textio {

// The number for an open whose last attempt failed with cause.
inline ErrorNumber openErrorFor(FailureCause cause) {
  switch (cause) {
  case FailureCause::NotFound:
    return ErrorNumber::FileNotFound;
  case FailureCause::AccessDenied:
  case FailureCause::OwnedByAnotherUser:
  case FailureCause::ReadOnly:
  case FailureCause::InUse:
    return ErrorNumber::AccessDenied;
  case FailureCause::AlreadyExists:
    return ErrorNumber::FileAppeared;
  case FailureCause::InvalidName:
    return ErrorNumber::InvalidName;
  case FailureCause::TooManyOpenFiles:
    return ErrorNumber::TooManyOpenFiles;
  default:
    return ErrorNumber::OpenFailed;
  }
}

// The number for a write or a cut that failed with cause.
inline ErrorNumber writeErrorFor(FailureCause cause) {
  switch (cause) {
  case FailureCause::AccessDenied:
  case FailureCause::OwnedByAnotherUser:
  case FailureCause::ReadOnly:
  case FailureCause::InUse:
    return ErrorNumber::WriteRefused;
  case FailureCause::DiskFull:
  case FailureCause::QuotaExceeded:
    return ErrorNumber::DiskFull;
  default:
    return ErrorNumber::WriteFailed;
  }
}

// A stream write that wrote fewer bytes than asked without saying why found
// the device full.
inline FailureCause streamWriteFailure(const Outcome<std::size_t> &outcome, std::size_t count) {
  if (!outcome.succeeded())
    return outcome.cause;
  return outcome.value < count ? FailureCause::DiskFull : FailureCause::None;
}

// A read of a pipe or terminal whose writer has gone has come to the end of
// the input, as a read of no bytes from any other source does.
inline Outcome<std::size_t> endOfInputAtBrokenPipe(const Outcome<std::size_t> &outcome) {
  if (outcome.cause == FailureCause::BrokenPipe)
    return {};
  return outcome;
}

// The number for a write of count bytes to the console that failed, or none
// where the run goes on: the console is only a view of the run, not one of
// its products, so only a refusal and a full device stop it; any other
// failure, a partial write included, does not.
inline std::optional<ErrorNumber> consoleWriteErrorFor(const Outcome<std::size_t> &written) {
  if (written.cause == FailureCause::AccessDenied)
    return ErrorNumber::WriteRefused;
  const bool nothingWritten = written.value == 0;
  if (nothingWritten && (written.succeeded() || written.cause == FailureCause::DiskFull))
    return ErrorNumber::DiskFull;
  return std::nullopt;
}

} // namespace textio
