// Micro-benchmarks of the conversion's hot operations: the fixed-point
// report field and a whole report line, the decimal conversion of an
// eight-digit field, and one free-format read statement over a ScratchRecord,
// value by value from a source without a buffer and as one statement from a
// buffered one.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/report_line.h"
#include "convert/scratch_record.h"
#include "textio/free_format_reader.h"
#include "textio/numeric/decimal_number.h"
#include "textio/numeric/fixed_field.h"
#include "textio/unit_connection.h"

namespace {

// Scaled values as pass 2 makes them: fields of up to eight digits over
// their divisor, 100000 for angles, 1000 for lengths.
std::vector<double> sampleValues(std::uint64_t limit, double divisor) {
  std::vector<double> values;
  std::uint64_t state = 12345;
  for (int index = 0; index < 1024; ++index) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    values.push_back(static_cast<double>((state >> 24) % limit) / divisor);
  }
  return values;
}

std::vector<double> sampleAngles() {
  return sampleValues(100'000'000, 100000.0);
}

std::vector<std::string> sampleFields() {
  std::vector<std::string> fields;
  std::uint64_t state = 54321;
  for (int index = 0; index < 1024; ++index) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    std::array<char, 9> text{};
    std::uint64_t value = (state >> 24) % 100'000'000;
    for (std::size_t position = 8; position-- > 0; value /= 10)
      text[position] = static_cast<char>('0' + value % 10);
    fields.emplace_back(text.data(), 8);
  }
  return fields;
}

void formatFixedFieldAngle(benchmark::State &state) {
  const std::vector<double> values = sampleAngles();
  std::size_t index = 0;
  for (auto _ : state) {
    std::array<char, 12> field;
    textio::writeFixedField(values[index++ % values.size()], 5, field);
    benchmark::DoNotOptimize(field);
  }
}
BENCHMARK(formatFixedFieldAngle);

void formatFixedFieldString(benchmark::State &state) {
  const std::vector<double> values = sampleAngles();
  std::size_t index = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(textio::formatFixedField(values[index++ % values.size()], 12, 5));
}
BENCHMARK(formatFixedFieldString);

void formatReportLine(benchmark::State &state) {
  const std::vector<double> angles = sampleAngles();
  const std::vector<double> distances = sampleValues(100'000'000, 1000.0);
  const std::vector<double> heights = sampleValues(10'000, 1000.0);
  std::size_t index = 0;
  for (auto _ : state) {
    const std::size_t at = index++ % angles.size();
    benchmark::DoNotOptimize(convert::formatReportLine(
        "00001001", angles[at], angles[angles.size() - 1 - at], distances[at], heights[at]));
  }
}
BENCHMARK(formatReportLine);

void convertEightDigitField(benchmark::State &state) {
  const std::vector<std::string> fields = sampleFields();
  std::size_t index = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(textio::convertNumber(fields[index++ % fields.size()]));
}
BENCHMARK(convertEightDigitField);

// The same record over and over, as a unit that never runs dry: its view
// is the record without its CR LF, and stepping past the end starts it again.
class RepeatingRecordSource : public textio::RecordSource {
public:
  explicit RepeatingRecordSource(std::string record) : record_(std::move(record)) { viewRecord(); }
  bool bringMoreOfRecord() override { return false; }
  void skipRestOfRecord() override { viewRecord(); }
  std::string_view name() const override { return "scratch"; }

private:
  void viewRecord() {
    setRecordView(record_.data(), record_.data() + record_.size() - textio::RECORD_END.size(),
                  true);
  }
  std::string record_;
};

void freeFormatReadOfScratchRecord(benchmark::State &state) {
  RepeatingRecordSource source("'00001001' 12345678 09012345 00012345 1500\r\n");
  textio::FreeFormatReader reader(source);
  std::array<char, 8> pointId{};
  double hz = 0;
  double v = 0;
  double distance = 0;
  double height = 0;
  for (auto _ : state) {
    reader.beginFreeFormatRead();
    reader.readCharacterValue(pointId);
    reader.readDoubleValue(hz);
    reader.readDoubleValue(v);
    reader.readDoubleValue(distance);
    reader.readDoubleValue(height);
    reader.endFreeFormatRead();
    benchmark::DoNotOptimize(pointId);
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(freeFormatReadOfScratchRecord);

void wholeStatementReadOfScratchRecord(benchmark::State &state) {
  RepeatingRecordSource source("'00001001' 12345678 09012345 00012345 1500\r\n");
  textio::FreeFormatReader reader(source);
  std::array<char, 8> pointId{};
  std::array<double, 4> numbers{};
  const std::array<double *, 4> targets = {&numbers[0], &numbers[1], &numbers[2], &numbers[3]};
  for (auto _ : state) {
    reader.readCharacterAndDoubles(convert::SCRATCH_RECORD, pointId, targets);
    benchmark::DoNotOptimize(pointId);
    benchmark::DoNotOptimize(numbers);
  }
}
BENCHMARK(wholeStatementReadOfScratchRecord);

} // namespace

BENCHMARK_MAIN();
