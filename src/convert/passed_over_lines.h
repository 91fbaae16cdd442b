// The GSI lines that carry something but are not observations, counted by
// kind with the first few line numbers of each: the report leaves them
// out, and the run says so, so that a surveyor sees that the station lines
// were read and not lost, or what a file without one observation holds.
// A line that is not a row of words but is left out all the same (an
// instrument's station line with words of fewer information characters)
// is counted with its kind, and as not in the usual layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/line_meaning.h"

namespace convert {

class PassedOverLines {
public:
  // How many line numbers of a kind are named.
  static constexpr std::size_t NAMED_LINES = 5;

  // A count of lines with the first few of them.
  struct CountedLines {
    std::uint64_t count = 0;
    std::array<std::uint64_t, NAMED_LINES> lines{};

    void add(std::uint64_t line);
    // " (GSI lines 498, 499, ...)"
    std::string namedLines() const;
  };

  void add(LineKind kind, std::uint64_t line, bool unusualLayout = false);
  std::uint64_t count() const { return count_; }

  // The kinds with their counts and first lines, station lines first, and
  // those not in the usual layout after their kind:
  //   4 station lines (GSI lines 498, 499, 527, 531), 1 coordinate line (GSI line 528)
  //   19 station lines (GSI lines 1, 40, ...), 19 of them not in the usual
  //   layout (GSI lines 1, 40, ...)
  std::string kinds() const;
  // The notice of a run that reported observations, for a count above 0:
  //   5 lines are not observations and are not in the report: <kinds>
  std::string notice() const;

private:
  std::array<CountedLines, PASSED_OVER_KIND_COUNT> kinds_{};
  std::array<CountedLines, PASSED_OVER_KIND_COUNT> unusual_{};
  std::uint64_t count_ = 0;
};

} // namespace convert
