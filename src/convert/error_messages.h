// The wording of the error reports: one short line per error number, saying
// what the failure most likely means for the program's files. The runtime
// fixes the report's layout and asks here for the words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/error_stop.h"

namespace convert {

// The notices of a run that goes on: another run holds "scratch", and this
// one waits for it; or the file system keeps no locks.
inline constexpr std::string_view SCRATCH_WAIT_NOTICE =
    "waiting for another run using \"scratch\" in this folder";
inline constexpr std::string_view SCRATCH_WAIT_STOPS = " - Ctrl-C stops the wait";
// The waiting notice, naming the process that holds "scratch" where the
// system tells it.
std::string scratchWaitNotice(std::optional<std::uint64_t> holder);
inline constexpr std::string_view SCRATCH_UNGUARDED_NOTICE =
    "\"scratch\" cannot be locked here - runs side by side in this folder are not guarded";

// The notice of a run whose GSI file has no line that carries anything.
inline constexpr std::string_view NOTHING_TO_CONVERT_NOTICE =
    "the GSI file holds nothing to convert (no line, or blank lines only) - the report is empty";

// The words of a GSI file's open that found no file of the name, where the
// answer that named it begins as a GSI line: standard input was the GSI
// file, and its first line was taken as the first answer.
inline constexpr std::string_view GSI_LINES_AS_ANSWERS =
    "no such file: standard input holds GSI lines, not answers - give the names as arguments "
    "with no input (gsi2csv survey.gsi report.csv), or answer each question with a name";

// The usual words for number, or empty for a number the runtime never stops
// with.
std::string_view errorMessage(textio::ErrorNumber number);

// The message of the report for stop: the usual words of its number, or
// words that fit its cause better where the user can act on that cause.
std::string errorReportMessage(const textio::ErrorStop &stop);

// The message of the report for a floating-point trap.
std::string_view mathFaultMessage(textio::MathFault fault);

// --- The table of words, as its tests see it ---

// The occasion of the entries whose words fit a stop at any occasion.
inline constexpr std::string_view ANY_OCCASION = "any stop";

// An entry of the table: its words are for a stop of number at occasion,
// named, with cause (None: with any cause).
struct MessageTableEntry {
  textio::ErrorNumber number;
  std::string_view words;
  std::string_view occasion;
  textio::FailureCause cause;
};

// Every entry, in the order in which the words for a stop are looked up.
std::vector<MessageTableEntry> messageTable();

} // namespace convert
