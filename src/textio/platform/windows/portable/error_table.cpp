// Looking a Windows error code up in the one table of causes.
#include "textio/platform/windows/portable/error_table.h"

namespace textio::windows_rules {

FailureCause causeOfWindowsError(std::uint32_t error) {
  for (const ErrorCause &entry : WINDOWS_ERROR_CAUSES) {
    if (entry.error == error)
      return entry.cause;
  }
  return FailureCause::Other;
}

bool meansMissing(FailureCause cause) {
  return cause == FailureCause::NotFound;
}

} // namespace textio::windows_rules
