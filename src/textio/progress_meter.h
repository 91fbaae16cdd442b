// How far a long piece of work is, on the status line of standard error:
// the bytes read of the file it reads, of its size where that is known;
// where a second pass reads back what the first wrote, the share of that
// done; and where the work is one of a batch, the files of the batch done.
// The work makes one meter for itself and calls afterRecord once per record
// it reads; the meter looks at the clock only every so many records, and
// shows nothing until the work has taken more than a second, nor while a
// file the work writes shows on the same screen.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "textio/runtime.h"
#include "textio/unit_connection.h"

namespace textio {

// No line for work that ends within this time of its start.
inline constexpr std::uint64_t PROGRESS_DELAY_MILLISECONDS = 1000;
// The shortest time between two rewrites of the line: a terminal given a
// line per check would spend more on showing it than the work on itself.
inline constexpr std::uint64_t PROGRESS_REWRITE_MILLISECONDS = 200;
// Records between two looks at the clock.
inline constexpr std::uint64_t PROGRESS_RECORDS_PER_CHECK = 64;

// Where a file stands in a batch: filesDone of files are converted.
struct BatchPosition {
  std::uint64_t filesDone = 0;
  std::uint64_t files = 0;
};

struct ProgressState {
  std::uint64_t bytesRead = 0;
  // Nothing where the size is not known (a pipe).
  std::optional<std::uint64_t> totalBytes;
  // The second pass's share done, from its start; nothing before it.
  std::optional<std::uint64_t> secondPassPercent;
  std::optional<BatchPosition> batch;
};

// The line's text: "3 of 9 files done, " before the bytes in a batch;
// "8192 of 32768 bytes read (25%)" where the size is known, the percentage
// rounded down, so that 100% means every byte; "8192 bytes read" where it
// is not, or where the file has grown beyond the size it had; in the second
// pass ", 46% written" after them.
std::string progressText(const ProgressState &state);

class ProgressMeter {
public:
  // source: the unit the work reads; a device has no bytes to count, and
  // gives no line. startMilliseconds: when the work began on the
  // platform's monotonic clock, now where not given; a batch gives its own
  // start, so that its line comes a second after the batch began.
  ProgressMeter(Runtime &runtime, const UnitConnection &source,
                std::optional<std::uint64_t> startMilliseconds = std::nullopt,
                std::optional<BatchPosition> batch = std::nullopt);

  ProgressMeter(const ProgressMeter &) = delete;
  ProgressMeter &operator=(const ProgressMeter &) = delete;

  // No line while the work writes to written where the line would stand
  // among its records or overwrite them: a device (the console, standard
  // error), a terminal or other character device, standard output.
  void quietWhileWriting(const UnitConnection &written);

  // From now on the records are those of reread, which the first pass
  // wrote: the bytes read stay as the first pass left them.
  void beginSecondPass(const UnitConnection &reread);

  // One record read: inline and a count only, but at every
  // PROGRESS_RECORDS_PER_CHECK-th.
  void afterRecord() {
    if (--recordsUntilCheck_ == 0)
      check();
  }

private:
  void check();
  void silence() { recordsUntilCheck_ = NEVER; }

  // A count that no run of records reaches: the meter is silent.
  static constexpr std::uint64_t NEVER = std::numeric_limits<std::uint64_t>::max();

  Runtime &runtime_;
  // The disk connection whose logical position is the bytes read; null for
  // a silent meter.
  const class DiskConnection *source_ = nullptr;
  // The second pass's connection and its size; null and nothing before it,
  // or where it has no size to measure by.
  const class DiskConnection *reread_ = nullptr;
  std::uint64_t rereadSize_ = 0;
  std::uint64_t start_ = 0;
  std::optional<std::uint64_t> totalBytes_;
  std::optional<BatchPosition> batch_;
  std::optional<std::uint64_t> shownAt_;
  std::uint64_t recordsUntilCheck_ = NEVER;
};

} // namespace textio
