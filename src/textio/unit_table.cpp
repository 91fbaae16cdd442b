// The unit table: finding a unit's connection, the open by name in its fixed
// order of steps, and the closing of every unit at the end of the run.
#include "textio/unit_table.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <stdexcept>
#include <utility>

#include "textio/unit_errors.h"

namespace textio {

// A connected unit seen by the free-format reader.
class UnitTable::UnitSource : public RecordSource {
public:
  UnitSource(UnitTable &table, int unit, UnitConnection &connection)
      : table_(table), unit_(unit), connection_(connection) {}

  void beginReadStatement() override { table_.beginReading(connection_); }
  char nextChar() override { return table_.nextChar(unit_); }
  void unreadChar() override { table_.unreadChar(unit_); }
  void skipRestOfRecord() override { table_.skipRestOfRecord(unit_); }
  std::string_view name() const override { return connection_.name; }

  // A connection that is writing switches to reading at its next byte, so
  // only a reading one has bytes at hand; a record end given back comes
  // before them.
  std::string_view bufferedBytes() override {
    if (connection_.mode != ConnectionMode::Reading || connection_.position >= connection_.filled ||
        connection_.recordEnd == RecordEndState::GivenBack)
      return {};
    return {connection_.buffer.data() + connection_.position,
            connection_.filled - connection_.position};
  }
  void skipBufferedBytes(std::size_t count) override {
    connection_.position += count;
    connection_.recordEnd = RecordEndState::None;
  }

private:
  UnitTable &table_;
  int unit_;
  // The slot's connection, which stays in place while the unit is connected.
  UnitConnection &connection_;
};

namespace {

constexpr Access ACCESS_ATTEMPTS[] = {Access::ReadWrite, Access::ReadOnly, Access::WriteOnly};

// A stream gets one attempt, for the unit's one direction: a FIFO opened for
// reading and writing would be its own writer and never reach its end.
std::span<const Access> streamAccess(UnitAction action) {
  static constexpr Access READ_ONLY[] = {Access::ReadOnly};
  static constexpr Access WRITE_ONLY[] = {Access::WriteOnly};
  return action == UnitAction::Read ? std::span<const Access>(READ_ONLY)
                                    : std::span<const Access>(WRITE_ONLY);
}

bool sameTextIgnoringCase(std::string_view left, std::string_view right) {
  return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  });
}

DeviceName platformDevice(DeviceTarget target) {
  switch (target) {
  case DeviceTarget::Com1:
    return DeviceName::Com1;
  case DeviceTarget::Com2:
    return DeviceName::Com2;
  case DeviceTarget::Com3:
    return DeviceName::Com3;
  case DeviceTarget::Com4:
    return DeviceName::Com4;
  case DeviceTarget::Lpt1:
    return DeviceName::Lpt1;
  case DeviceTarget::Lpt2:
    return DeviceName::Lpt2;
  case DeviceTarget::Lpt3:
    return DeviceName::Lpt3;
  case DeviceTarget::Lpt4:
    return DeviceName::Lpt4;
  default:
    return DeviceName::Null;
  }
}

} // namespace

UnitTable::UnitTable(Platform &platform, FileNameSupplier &names)
    : platform_(platform), names_(names) {
  forgetRecentUnits();
}

UnitTable::~UnitTable() = default;

// --- Finding units ---

const UnitConnection *UnitTable::connection(int unit) const {
  for (const Slot &slot : slots_) {
    if (slot.connection && slot.unit == unit)
      return slot.connection.get();
  }
  return nullptr;
}

UnitConnection *UnitTable::connection(int unit) {
  return const_cast<UnitConnection *>(std::as_const(*this).connection(unit));
}

UnitConnection *UnitTable::findConnection(int unit) {
  UnitConnection *found = connection(unit);
  if (!found)
    throw std::logic_error("unit " + std::to_string(unit) + " is not connected");
  recent_[recentIndex(unit)] = {unit, found};
  return found;
}

std::size_t UnitTable::connectedCount() const {
  return static_cast<std::size_t>(std::count_if(
      slots_.begin(), slots_.end(), [](const Slot &slot) { return slot.connection != nullptr; }));
}

RecordSource &UnitTable::recordSource(int unit) {
  for (Slot &slot : slots_) {
    if (slot.connection && slot.unit == unit)
      return *slot.source;
  }
  throw std::logic_error("unit " + std::to_string(unit) + " is not connected");
}

// --- Opening ---

void UnitTable::openUnit(int unit, std::string_view name, UnitAction action, Existence existence) {
  std::string prepared = prepareFileName(name);
  if (unit < -UNIT_NUMBER_LIMIT || unit > UNIT_NUMBER_LIMIT)
    errorStop(ErrorNumber::UnitNumberOutOfRange, Statement::Open, prepared);
  if (connection(unit))
    throw std::logic_error("unit " + std::to_string(unit) + " is already connected");
  if (prepared.empty())
    prepared = prepareFileName(names_.askFileName(unit));
  // Cut to the longest name, it would be another file's name.
  if (prepared.size() > MAX_FILE_NAME_LENGTH)
    errorStop(ErrorNumber::InvalidName, Statement::Open, prepared);
  const NameMeaning meaning = classifyFileName(std::move(prepared));
  checkSameFile(unit, meaning);
  UnitConnection opened =
      meaning.device ? openDevice(meaning) : openDiskFile(meaning.name, action, existence);
  addConnection(unit, std::move(opened));
}

void UnitTable::checkSameFile(int unit, const NameMeaning &meaning) {
  if (meaning.device) {
    // Any number of units may discard their records into the null device.
    if (*meaning.device == DeviceTarget::Null)
      return;
    for (const Slot &slot : slots_) {
      const UnitConnection *other = slot.connection.get();
      if (other && slot.unit != unit && other->kind == ConnectionKind::Device &&
          sameTextIgnoringCase(other->name, meaning.name))
        errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, meaning.name);
    }
    return;
  }
  const std::optional<FileIdentity> identity = platform_.probeIdentity(meaning.name);
  if (!identity)
    return;
  for (const Slot &slot : slots_) {
    const UnitConnection *other = slot.connection.get();
    if (other && slot.unit != unit && other->identity == identity)
      errorStop(ErrorNumber::FileAlreadyConnected, Statement::Open, meaning.name);
  }
}

UnitConnection UnitTable::openDevice(const NameMeaning &meaning) {
  UnitConnection opened;
  opened.name = meaning.name;
  opened.kind = ConnectionKind::Device;
  opened.device = *meaning.device;
  opened.buffer.resize(DEVICE_BUFFER_SIZE);
  if (opened.device == DeviceTarget::Console) {
    opened.handle = platform_.standardStream(StandardStream::Output);
    return opened;
  }
  if (opened.device == DeviceTarget::StandardError) {
    opened.handle = platform_.standardStream(StandardStream::Error);
    return opened;
  }
  const Outcome<FileHandle> outcome = platform_.openDevice(platformDevice(opened.device));
  if (!outcome.succeeded())
    errorStop(openErrorFor(outcome.cause), Statement::Open, opened.name);
  opened.handle = outcome.value;
  return opened;
}

UnitConnection UnitTable::openDiskFile(const std::string &name, UnitAction action,
                                       Existence existence) {
  const NameKind kind = platform_.probeName(name);
  const bool existed = kind != NameKind::Missing;
  if (!existed && existence == Existence::MustExist)
    errorStop(ErrorNumber::FileNotFound, Statement::Open, name);
  const bool sequential = kind == NameKind::Stream;
  // What is rewound must be read again from its start, which a stream
  // cannot give: refused before it is opened, so nothing of it is lost.
  if (sequential && action == UnitAction::ReadWrite)
    errorStop(ErrorNumber::AccessDenied, Statement::Open, name);
  const Disposition disposition = existed ? Disposition::OpenExisting : Disposition::CreateNew;
  FailureCause lastCause = FailureCause::Other;
  for (const Access access :
       sequential ? streamAccess(action) : std::span<const Access>(ACCESS_ATTEMPTS)) {
    const Outcome<FileHandle> outcome = platform_.open(name, disposition, access);
    if (!outcome.succeeded()) {
      lastCause = outcome.cause;
      continue;
    }
    UnitConnection opened;
    opened.name = name;
    opened.handle = outcome.value;
    opened.mode = existed ? ConnectionMode::Reading : ConnectionMode::Writing;
    opened.sequential = sequential;
    opened.buffer.resize(DISK_BUFFER_SIZE);
    const Outcome<FileIdentity> identity = platform_.identify(opened.handle);
    opened.identity =
        identity.succeeded() ? std::optional(identity.value) : platform_.probeIdentity(name);
    return opened;
  }
  errorStop(openErrorFor(lastCause), Statement::Open, name);
}

void UnitTable::addConnection(int unit, UnitConnection opened) {
  for (Slot &slot : slots_) {
    if (slot.connection)
      continue;
    slot.unit = unit;
    slot.connection = std::make_unique<UnitConnection>(std::move(opened));
    slot.source = std::make_unique<UnitSource>(*this, unit, *slot.connection);
    return;
  }
  // The file is open but has no slot to be closed from at the end of run.
  if (!opened.usesStandardStream())
    platform_.close(opened.handle);
  errorStop(ErrorNumber::UnitTableFull, Statement::Open, opened.name);
}

// --- Closing ---

std::vector<ErrorStop> UnitTable::closeAllUnits() {
  std::vector<ErrorStop> failures;
  forgetRecentUnits();
  for (Slot &slot : slots_) {
    if (!slot.connection)
      continue;
    closeConnection(*slot.connection, failures);
    slot.connection.reset();
    slot.source.reset();
  }
  return failures;
}

void UnitTable::closeConnection(UnitConnection &connection, std::vector<ErrorStop> &failures) {
  const auto fail = [&](ErrorNumber number) {
    failures.emplace_back(number, Statement::Close, connection.name);
  };
  if (connection.kind == ConnectionKind::Device) {
    std::string bytes;
    if (connection.dirty)
      renderConsoleRecord(std::string_view(connection.buffer.data(), connection.position), false,
                          connection.record, bytes);
    if (connection.record.lineEndPending)
      bytes += "\r\n";
    connection.dirty = false;
    connection.record.lineEndPending = false;
    if (!bytes.empty()) {
      const FailureCause cause = streamWriteFailure(
          platform_.write(connection.handle, bytes.data(), bytes.size()), bytes.size());
      if (cause != FailureCause::None)
        fail(writeErrorFor(cause));
    }
  } else if (connection.mode == ConnectionMode::Writing && connection.dirty) {
    connection.dirty = false;
    const FailureCause cause = writeBlock(connection);
    if (cause != FailureCause::None)
      fail(writeErrorFor(cause));
  }
  if (connection.usesStandardStream())
    return;
  if (platform_.close(connection.handle) != FailureCause::None)
    fail(ErrorNumber::CloseFailed);
}

} // namespace textio
