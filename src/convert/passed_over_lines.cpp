// Counting the lines left out, and the words that tell of them.
#include "convert/passed_over_lines.h"

#include <cassert>
#include <string_view>

namespace convert {
namespace {

constexpr std::array<std::string_view, PASSED_OVER_KIND_COUNT> KIND_NAMES = {
    "station", "coordinate", "code", "other"};
static_assert(static_cast<std::size_t>(LineKind::Station) == 0 &&
              static_cast<std::size_t>(LineKind::Other) == PASSED_OVER_KIND_COUNT - 1);

std::string counted(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

void PassedOverLines::CountedLines::add(std::uint64_t line) {
  if (count < NAMED_LINES)
    lines[count] = line;
  ++count;
}

std::string PassedOverLines::CountedLines::namedLines() const {
  std::string text = count == 1 ? " (GSI line " : " (GSI lines ";
  const std::size_t named = count < NAMED_LINES ? count : NAMED_LINES;
  for (std::size_t at = 0; at < named; ++at) {
    if (at > 0)
      text += ", ";
    text += std::to_string(lines[at]);
  }
  if (count > NAMED_LINES)
    text += ", ...";
  return text + ")";
}

void PassedOverLines::add(LineKind kind, std::uint64_t line, bool unusualLayout) {
  assert(kind != LineKind::Observation);
  kinds_[static_cast<std::size_t>(kind)].add(line);
  if (unusualLayout)
    unusual_[static_cast<std::size_t>(kind)].add(line);
  ++count_;
}

std::string PassedOverLines::kinds() const {
  std::string text;
  for (std::size_t kind = 0; kind < PASSED_OVER_KIND_COUNT; ++kind) {
    const CountedLines &counts = kinds_[kind];
    if (counts.count == 0)
      continue;
    if (!text.empty())
      text += ", ";
    const std::string name(KIND_NAMES[kind]);
    text += counted(counts.count, name + " line", name + " lines");
    text += counts.namedLines();
    const CountedLines &unusual = unusual_[kind];
    if (unusual.count == 1 && counts.count == 1)
      text += ", not in the usual layout";
    else if (unusual.count > 0)
      text += ", " + std::to_string(unusual.count) + " of them not in the usual layout" +
              unusual.namedLines();
  }
  return text;
}

std::string PassedOverLines::notice() const {
  return (count_ == 1 ? "1 line is not an observation and is not in the report: "
                      : std::to_string(count_) +
                            " lines are not observations and are not in the report: ") +
         kinds();
}

} // namespace convert
