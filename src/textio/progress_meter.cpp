// The meter of a long piece of work (textio/progress_meter.h).
#include "textio/progress_meter.h"

#include <algorithm>

#include "textio/disk_connection.h"

namespace textio {
namespace {

// Rounded down; a total beyond what 100 times fits in 64 bits is divided
// first, which costs a fraction of a percent only of such totals.
std::uint64_t percentOf(std::uint64_t part, std::uint64_t total) {
  constexpr std::uint64_t LARGEST_EXACT = std::numeric_limits<std::uint64_t>::max() / 100;
  if (total <= LARGEST_EXACT)
    return part * 100 / total;
  return part / (total / 100);
}

// The size of the file behind a connection that reads a regular file;
// nothing for a stream, and for a file that reports no size (those of
// /proc report 0 whatever they hold).
std::optional<std::uint64_t> sizeOfFile(Platform &platform, const DiskConnection &source) {
  if (source.sequential())
    return std::nullopt;
  const Outcome<std::uint64_t> size = platform.fileSize(source.handle());
  if (!size.succeeded() || size.value == 0)
    return std::nullopt;
  return size.value;
}

} // namespace

std::string progressText(const ProgressState &state) {
  std::string text;
  if (state.batch) {
    text += std::to_string(state.batch->filesDone) + " of " + std::to_string(state.batch->files) +
            " files done, ";
  }
  text += std::to_string(state.bytesRead);
  if (state.totalBytes && state.bytesRead <= *state.totalBytes) {
    text += " of " + std::to_string(*state.totalBytes) + " bytes read (" +
            std::to_string(percentOf(state.bytesRead, *state.totalBytes)) + "%)";
  } else {
    text += " bytes read";
  }
  if (state.secondPassPercent)
    text += ", " + std::to_string(*state.secondPassPercent) + "% written";
  return text;
}

ProgressMeter::ProgressMeter(Runtime &runtime, const UnitConnection &source,
                             std::optional<std::uint64_t> startMilliseconds,
                             std::optional<BatchPosition> batch)
    : runtime_(runtime), batch_(batch) {
  // Nothing more is asked of the platform for a line that cannot be shown.
  if (!runtime.statusLine().available() || source.kind() != ConnectionKind::DiskFile)
    return;
  Platform &platform = runtime.platform();
  source_ = static_cast<const DiskConnection *>(&source);
  totalBytes_ = sizeOfFile(platform, *source_);
  start_ = startMilliseconds ? *startMilliseconds : platform.monotonicMilliseconds();
  recordsUntilCheck_ = PROGRESS_RECORDS_PER_CHECK;
}

void ProgressMeter::quietWhileWriting(const UnitConnection &written) {
  if (source_ == nullptr)
    return;
  Platform &platform = runtime_.platform();
  bool onScreen =
      written.kind() == ConnectionKind::Device || platform.isCharacterDevice(written.handle());
  if (!onScreen) {
    // Standard output by a name of its file or pipe (/dev/stdout).
    const std::optional<FileIdentity> output =
        platform.standardStreamIdentity(StandardStream::Output);
    const std::optional<FileIdentity> &identity =
        static_cast<const DiskConnection &>(written).identity();
    onScreen = output && identity && *output == *identity;
  }
  if (onScreen) {
    source_ = nullptr;
    silence();
  }
}

void ProgressMeter::beginSecondPass(const UnitConnection &reread) {
  if (source_ == nullptr || reread.kind() != ConnectionKind::DiskFile)
    return;
  reread_ = static_cast<const DiskConnection *>(&reread);
  rereadSize_ = sizeOfFile(runtime_.platform(), *reread_).value_or(0);
}

void ProgressMeter::check() {
  recordsUntilCheck_ = PROGRESS_RECORDS_PER_CHECK;
  const std::uint64_t now = runtime_.platform().monotonicMilliseconds();
  if (now - start_ <= PROGRESS_DELAY_MILLISECONDS)
    return;
  if (shownAt_ && now - *shownAt_ < PROGRESS_REWRITE_MILLISECONDS)
    return;
  ProgressState state{source_->logicalPosition(), totalBytes_, std::nullopt, batch_};
  if (reread_ != nullptr && rereadSize_ != 0)
    state.secondPassPercent =
        percentOf(std::min(reread_->logicalPosition(), rereadSize_), rereadSize_);
  runtime_.statusLine().show(progressText(state));
  shownAt_ = now;
}

} // namespace textio
