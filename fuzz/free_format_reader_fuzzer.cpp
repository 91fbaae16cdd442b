// The free-format reader over arbitrary bytes, with two target lists: one
// character value of 112 (a console answer), and five of 8 (a record of
// several values). The first byte chooses the list and the source: a
// string, or a disk unit on the fake platform whose file holds the rest of
// the bytes. Statements are read one after another until the input ends.
// Every statement must set its values or end in an error stop with a
// reader's or a source's number; each must take at least one byte, or the
// reading would never end. For the record list the statements are also read
// over the same bytes in blocks of a size the first byte gives: the values,
// the stop and the bytes left must be those of a source that holds no bytes
// ahead.
#include <array>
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

struct Targets {
  std::array<char, 112> answer{};
  std::array<std::array<char, 8>, 5> fields{};
};

void readStatement(textio::FreeFormatReader &reader, bool record, Targets &targets) {
  reader.beginFreeFormatRead();
  if (!record) {
    reader.readCharacterValue(targets.answer);
  } else {
    for (std::array<char, 8> &field : targets.fields)
      reader.readCharacterValue(field);
  }
  reader.endFreeFormatRead();
}

// What the statements made of the input: the record list's values after
// each and after a stop, and the stop's number.
struct Outcome {
  std::string values;
  int stop = 0;
  bool operator==(const Outcome &) const = default;
};

void keepValues(const Targets &targets, Outcome &outcome) {
  for (const std::array<char, 8> &field : targets.fields)
    outcome.values.append(field.data(), field.size());
}

// Reads statements while progress() grows and input is left.
template <typename Left> Outcome readAll(textio::FreeFormatReader &reader, bool record, Left left) {
  Targets targets;
  Outcome outcome;
  try {
    for (int count = 0; count < STATEMENT_LIMIT && left() > 0; ++count) {
      const std::size_t before = left();
      readStatement(reader, record, targets);
      fuzzing::require(left() < before, "a statement took no input");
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
std::pair<Outcome, std::string> readWindowed(const std::string &bytes, std::size_t blockSize) {
  testing_support::WindowedSource source(bytes, blockSize);
  textio::FreeFormatReader reader(source);
  const Outcome outcome = readAll(reader, true, [&] { return source.rest().size(); });
  return {outcome, source.rest()};
}

// The statements on a disk unit of the fake platform whose file holds bytes.
void readFromUnit(const std::string &bytes, bool record) {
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
  // A reading loop over a file: the end-of-file test before every statement.
  readAll(reader, record, [&] { return units.endOfFile(200) ? std::size_t{0} : left() + 1; });
  units.closeAllUnits();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const bool record = (data[0] & 1) != 0;
  const bool fromFile = (data[0] & 2) != 0;
  const std::size_t blockSize = 1 + (data[0] >> 2);
  const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);

  if (fromFile) {
    readFromUnit(bytes, record);
    return 0;
  }
  testing_support::StringRecordSource source(bytes);
  textio::FreeFormatReader reader(source);
  readAll(reader, record, [&] { return source.rest().size(); });
  if (record)
    fuzzing::require(readWindowed(bytes, blockSize) == readWindowed(bytes, 0),
                     "statements read in blocks differently from those read with nothing ahead");
  return 0;
}
