// The free-format reader over arbitrary bytes, with the two target lists
// the program reads: one character value of 112 (a console answer), and one
// of 8 followed by four doubles (a record of "scratch"). The first byte
// chooses the list and the source: a string, or a disk unit on the fake
// platform whose file holds the rest of the bytes. Statements are read one
// after another until the input ends, as pass 2 does. Every statement must
// set its values or end in an error stop with a reader's or a source's
// number; each must take at least one byte, or the pass would never end.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "support/fake_platform.h"
#include "support/string_record_source.h"
#include "textio/file_name_supplier.h"
#include "textio/free_format_reader.h"
#include "textio/unit_table.h"

namespace {

class NoFileNames : public textio::FileNameSupplier {
public:
  std::string askFileName(int) override { return "scratch"; }
};

constexpr int STATEMENT_LIMIT = 10000;

struct Targets {
  std::array<char, 112> answer{};
  std::array<char, 8> pointId{};
  std::array<double, 4> numbers{};
};

void readStatement(textio::FreeFormatReader &reader, bool scratchRecord, Targets &targets) {
  reader.beginFreeFormatRead();
  if (scratchRecord) {
    reader.readCharacterValue(targets.pointId);
    for (double &number : targets.numbers)
      reader.readDoubleValue(number);
  } else {
    reader.readCharacterValue(targets.answer);
  }
  reader.endFreeFormatRead();
}

// Reads statements while progress() grows and input is left.
template <typename Left>
void readAll(textio::FreeFormatReader &reader, bool scratchRecord, Left left) {
  Targets targets;
  try {
    for (int statement = 0; statement < STATEMENT_LIMIT && left() > 0; ++statement) {
      const std::size_t before = left();
      readStatement(reader, scratchRecord, targets);
      fuzzing::require(left() < before, "a statement took no input");
      for (const double number : targets.numbers)
        fuzzing::require(std::isfinite(number), "a double target holds a value that is not finite");
    }
  } catch (const textio::ErrorStop &stop) {
    fuzzing::require(fuzzing::isReadError(stop.number()),
                     "a read ended with error " + std::to_string(static_cast<int>(stop.number())));
    fuzzing::require(stop.statement() == textio::Statement::Read, "a read not reported as READ");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const bool scratchRecord = (data[0] & 1) != 0;
  const bool fromFile = (data[0] & 2) != 0;
  const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);

  if (!fromFile) {
    testing_support::StringRecordSource source(bytes);
    textio::FreeFormatReader reader(source);
    readAll(reader, scratchRecord, [&] { return source.rest().size(); });
    return 0;
  }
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
  readAll(reader, scratchRecord,
          [&] { return units.endOfFile(200) ? std::size_t{0} : left() + 1; });
  units.closeAllUnits();
  return 0;
}
