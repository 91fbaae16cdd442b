// The free-format reader over arbitrary bytes, with the two target lists
// a program reads: one character value of 112 (a console answer), and one
// of 8 followed by four doubles (a record of a character value and numbers). The first byte
// chooses the list and the source: a string, or a disk unit on the fake
// platform whose file holds the rest of the bytes. Statements are read one
// after another until the input ends, as pass 2 does. Every statement must
// set its values or end in an error stop with a reader's or a source's
// number; each must take at least one byte, or the pass would never end.
// For the record list the statements are also read whole, over the same
// bytes in blocks of a size the first byte gives, and on the disk unit: the
// values, the stop and the bytes left must be those of the single reads.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "fuzz_check.h"
#include "support/fake_platform.h"
#include "support/string_record_source.h"
#include "support/windowed_record_source.h"
#include "textio/file_name_supplier.h"
#include "textio/free_format_reader.h"
#include "textio/unit_table.h"

namespace {

class NoFileNames : public textio::FileNameSupplier {
public:
  std::string askFileName(int) override { return "scratch"; }
};

constexpr int STATEMENT_LIMIT = 10000;

enum class Statement { SingleReads, Whole };
constexpr std::array WHOLE_STATEMENTS = {Statement::Whole};

struct Targets {
  std::array<char, 112> answer{};
  std::array<char, 8> pointId{};
  std::array<double, 4> numbers{};
  std::array<double *, 4> numberTargets = {&numbers[0], &numbers[1], &numbers[2], &numbers[3]};
};

void readStatement(textio::FreeFormatReader &reader, bool scratchRecord, Statement statement,
                   Targets &targets) {
  if (!scratchRecord) {
    reader.beginFreeFormatRead();
    reader.readCharacterValue(targets.answer);
    reader.endFreeFormatRead();
    return;
  }
  switch (statement) {
  case Statement::SingleReads:
    reader.beginFreeFormatRead();
    reader.readCharacterValue(targets.pointId);
    for (double &number : targets.numbers)
      reader.readDoubleValue(number);
    reader.endFreeFormatRead();
    return;
  case Statement::Whole:
    reader.readCharacterAndDoubles(targets.pointId, targets.numberTargets);
    return;
  }
}

// What the statements made of the input: the record list's values after
// each (doubles by their bits) and after a stop, and the stop's number.
struct Outcome {
  std::string values;
  int stop = 0;
  bool operator==(const Outcome &) const = default;
};

void keepValues(const Targets &targets, Outcome &outcome) {
  outcome.values.append(targets.pointId.data(), targets.pointId.size());
  for (const double number : targets.numbers)
    outcome.values += std::to_string(std::bit_cast<std::uint64_t>(number)) + ",";
}

// Reads statements while progress() grows and input is left.
template <typename Left>
Outcome readAll(textio::FreeFormatReader &reader, bool scratchRecord, Statement statement,
                Left left) {
  Targets targets;
  Outcome outcome;
  try {
    for (int count = 0; count < STATEMENT_LIMIT && left() > 0; ++count) {
      const std::size_t before = left();
      readStatement(reader, scratchRecord, statement, targets);
      fuzzing::require(left() < before, "a statement took no input");
      for (const double number : targets.numbers)
        fuzzing::require(std::isfinite(number), "a double target holds a value that is not finite");
      keepValues(targets, outcome);
    }
  } catch (const textio::ErrorStop &stop) {
    fuzzing::require(fuzzing::isReadError(stop.number()),
                     "a read ended with error " + std::to_string(static_cast<int>(stop.number())));
    fuzzing::require(stop.statement() == textio::Statement::Read, "a read not reported as READ");
    keepValues(targets, outcome);
    outcome.stop = static_cast<int>(stop.number());
  }
  return outcome;
}

// The statements over bytes as a unit reads a disk file, in blocks of
// blockSize (0: no buffered bytes), with what is left unread.
std::pair<Outcome, std::string> readWindowed(const std::string &bytes, std::size_t blockSize,
                                             Statement statement) {
  testing_support::WindowedSource source(bytes, blockSize);
  textio::FreeFormatReader reader(source);
  const Outcome outcome = readAll(reader, true, statement, [&] { return source.rest().size(); });
  return {outcome, source.rest()};
}

// The statements on a disk unit of the fake platform whose file holds bytes.
Outcome readFromUnit(const std::string &bytes, bool scratchRecord, Statement statement) {
  testing_support::FakePlatform platform;
  platform.addFile("scratch", bytes);
  NoFileNames names;
  textio::UnitTable units(platform, names);
  units.openUnit(200, "scratch");
  textio::FreeFormatReader reader(units.recordSource(200));
  const auto left = [&] {
    const textio::DiskConnection *connection = units.diskConnection(200);
    return bytes.size() - static_cast<std::size_t>(connection->logicalPosition());
  };
  // Pass 2's loop: the end-of-file test before every statement.
  const Outcome outcome = readAll(reader, scratchRecord, statement, [&] {
    return units.endOfFile(200) ? std::size_t{0} : left() + 1;
  });
  units.closeAllUnits();
  return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const bool scratchRecord = (data[0] & 1) != 0;
  const bool fromFile = (data[0] & 2) != 0;
  const std::size_t blockSize = 1 + (data[0] >> 2);
  const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);

  if (!fromFile) {
    testing_support::StringRecordSource source(bytes);
    textio::FreeFormatReader reader(source);
    readAll(reader, scratchRecord, Statement::SingleReads, [&] { return source.rest().size(); });
    if (!scratchRecord)
      return 0;
    const auto expected = readWindowed(bytes, 0, Statement::SingleReads);
    for (const Statement statement : WHOLE_STATEMENTS)
      fuzzing::require(readWindowed(bytes, blockSize, statement) == expected,
                       "a whole statement read differently from single reads");
    return 0;
  }
  const Outcome expected = readFromUnit(bytes, scratchRecord, Statement::SingleReads);
  if (!scratchRecord)
    return 0;
  for (const Statement statement : WHOLE_STATEMENTS)
    fuzzing::require(readFromUnit(bytes, true, statement) == expected,
                     "a whole statement on a unit read differently from single reads");
  return 0;
}
