// Runs a statement and hands back the error stop it raised, if any, so a
// test can check the number, the label and the unit name it carries.
#pragma once

#include <functional>
#include <optional>

#include "textio/error_stop.h"

namespace testing_support {

inline std::optional<textio::ErrorStop> errorStopOf(const std::function<void()> &statement) {
  try {
    statement();
  } catch (const textio::ErrorStop &stop) {
    return stop;
  }
  return std::nullopt;
}

inline int errorNumberOf(const std::function<void()> &statement) {
  std::optional<textio::ErrorStop> stop = errorStopOf(statement);
  return stop ? static_cast<int>(stop->number()) : 0;
}

} // namespace testing_support
