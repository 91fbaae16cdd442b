// The error numbers that platform failure causes become for the units.
#pragma once

#include <cstddef>

#include "textio/error_stop.h"
#include "textio/platform/platform.h"

namespace textio {

// The number for an open whose last attempt failed with cause.
inline ErrorNumber openErrorFor(FailureCause cause) {
  switch (cause) {
  case FailureCause::NotFound:
    return ErrorNumber::FileNotFound;
  case FailureCause::AccessDenied:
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

} // namespace textio
