// Micro-benchmarks of the conversion's hot operations: a GSI line read into
// its words (GSI-8 and GSI-16), the observation judged from them, its
// scratch record written, a value's field text and the whole report line
// made from the record.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "convert/gsi_line.h"
#include "convert/line_meaning.h"
#include "convert/report_line.h"
#include "convert/scratch_record.h"
#include "textio/numeric/digit_field.h"

namespace {

constexpr std::size_t SAMPLES = 1024;

class Sequence {
public:
  explicit Sequence(std::uint64_t seed) : state_(seed) {}
  std::uint64_t below(std::uint64_t limit) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state_ >> 24) % limit;
  }

private:
  std::uint64_t state_;
};

std::string digitsOf(std::uint64_t value, int count) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llu", count, static_cast<unsigned long long>(value));
  return text;
}

std::vector<std::string> sampleFields() {
  std::vector<std::string> fields;
  Sequence sequence(54321);
  for (std::size_t index = 0; index < SAMPLES; ++index)
    fields.push_back(digitsOf(sequence.below(100'000'000), 8));
  return fields;
}

// GSI lines as the benchmark's generator writes them, without their line
// ends: seven words, the observation's values from the sequence.
std::vector<std::string> sampleGsiLines(bool gsi16) {
  const int digits = gsi16 ? 16 : 8;
  const auto word = [&](const char *head, std::uint64_t value) {
    return std::string(head) + "+" + digitsOf(value, digits) + " ";
  };
  std::vector<std::string> lines;
  Sequence sequence(20240601);
  for (std::size_t number = 1; number <= SAMPLES; ++number) {
    std::string line = gsi16 ? "*" : "";
    line += word("11....", number);
    line += word("21.324", sequence.below(100'000'000));
    line += word("22.324", sequence.below(100'000'000));
    line += word("31..00", sequence.below(10'000'000));
    line += word("51....", 0);
    line += word("87..10", sequence.below(10'000));
    line += word("88..10", 0);
    lines.push_back(line);
  }
  return lines;
}

// The scratch records of those lines, as pass 1 writes them.
std::vector<std::string> sampleScratchRecords() {
  std::vector<std::string> records;
  for (const std::string &text : sampleGsiLines(false)) {
    convert::GsiLine line;
    const convert::LineMeaning observation = convert::readLineMeaning(text, line);
    convert::ScratchRecordBytes record;
    const std::size_t length =
        convert::writeScratchRecord(convert::OBSERVATION_REPORT, observation, line, record.data());
    records.emplace_back(record.data(), length);
  }
  return records;
}

void readGsiLine(benchmark::State &state, bool gsi16) {
  const std::vector<std::string> lines = sampleGsiLines(gsi16);
  std::size_t index = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(convert::readGsiLine(lines[index++ % lines.size()]));
}
BENCHMARK_CAPTURE(readGsiLine, gsi8, false);
BENCHMARK_CAPTURE(readGsiLine, gsi16, true);

// The words read and what they mean: the kind, the id, the values' words.
void readLineMeaning(benchmark::State &state, bool gsi16) {
  const std::vector<std::string> texts = sampleGsiLines(gsi16);
  std::size_t index = 0;
  for (auto _ : state) {
    convert::GsiLine line;
    benchmark::DoNotOptimize(convert::readLineMeaning(texts[index++ % texts.size()], line));
  }
}
BENCHMARK_CAPTURE(readLineMeaning, gsi8, false);
BENCHMARK_CAPTURE(readLineMeaning, gsi16, true);

// The whole of pass 1's work on a line: its words, its judging, its record.
void gsiLineToScratchRecord(benchmark::State &state, bool gsi16) {
  const std::vector<std::string> lines = sampleGsiLines(gsi16);
  std::size_t index = 0;
  for (auto _ : state) {
    convert::GsiLine line;
    const convert::LineMeaning observation =
        convert::readLineMeaning(lines[index++ % lines.size()], line);
    convert::ScratchRecordBytes record;
    benchmark::DoNotOptimize(
        convert::writeScratchRecord(convert::OBSERVATION_REPORT, observation, line, record.data()));
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK_CAPTURE(gsiLineToScratchRecord, gsi8, false);
BENCHMARK_CAPTURE(gsiLineToScratchRecord, gsi16, true);

void writeFixedTextAngle(benchmark::State &state) {
  const std::vector<std::string> fields = sampleFields();
  std::size_t index = 0;
  for (auto _ : state) {
    std::array<char, 12 + textio::FIXED_TEXT_SPILL> text;
    benchmark::DoNotOptimize(textio::writeFixedTextOfDigitField(fields[index++ % fields.size()], 5,
                                                                false, {12, 5}, text.data()));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(writeFixedTextAngle);

// The whole of pass 2's work on a record: checked and right-justified.
void scratchRecordToReportLine(benchmark::State &state) {
  const std::vector<std::string> records = sampleScratchRecords();
  std::size_t index = 0;
  for (auto _ : state) {
    std::array<char, convert::OBSERVATION_REPORT.lineLength()> line;
    benchmark::DoNotOptimize(convert::writeReportLineOfRecord(
        convert::OBSERVATION_REPORT, records[index++ % records.size()], line.data()));
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(scratchRecordToReportLine);

} // namespace

BENCHMARK_MAIN();
