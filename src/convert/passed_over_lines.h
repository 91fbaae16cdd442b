// The GSI lines that carry something but are not observations, counted by
// kind with the first few line numbers of each: the report leaves them
// out, and the run says so, so that a surveyor sees that the station lines
// were read and not lost, or what a file without one observation holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/observation.h"

namespace convert {

class PassedOverLines {
public:
  // How many line numbers of a kind are named.
  static constexpr std::size_t NAMED_LINES = 5;

  void add(LineKind kind, std::uint64_t line);
  std::uint64_t count() const { return count_; }

  // The kinds with their counts and first lines, station lines first:
  //   4 station lines (GSI lines 498, 499, 527, 531), 1 coordinate line (GSI line 528)
  std::string kinds() const;
  // The notice of a run that reported observations, for a count above 0:
  //   5 lines are not observations and are not in the report: <kinds>
  std::string notice() const;

private:
  struct Kind {
    std::uint64_t count = 0;
    std::array<std::uint64_t, NAMED_LINES> lines{};
  };
  std::array<Kind, PASSED_OVER_KIND_COUNT> kinds_{};
  std::uint64_t count_ = 0;
};

} // namespace convert
