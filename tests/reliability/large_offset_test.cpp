// A whole conversion, Program::run and its end of run, with the GSI file read,
// "scratch" read back and the report written at offsets beyond 4 GiB.
// Writing gigabytes is not needed: the fake's files are sparse, and a thin
// platform in front of it moves each connection past 2^32 at the moment the
// program is about to use it, as if the bytes before had been read or
// written already. The report must be byte for byte the one a run near
// offset 0 gives, and every platform call must carry its 64-bit offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "convert/program.h"
#include "support/fake_platform.h"
#include "support/program_run.h"
#include "textio/runtime.h"

namespace {

using testing_support::CallKind;
using testing_support::FakePlatform;
using testing_support::PlatformCall;
using namespace textio;

constexpr std::uint64_t GSI_START = (std::uint64_t{4} << 30) + 11;
constexpr std::uint64_t SCRATCH_START = (std::uint64_t{5} << 30) + 7;
constexpr std::uint64_t REPORT_START = (std::uint64_t{6} << 30) + 3;
constexpr int LINES = 40;

// Passes every call on to the fake, first telling a hook which call comes.
class HookedPlatform : public Platform {
public:
  HookedPlatform(FakePlatform &fake, std::function<void(CallKind, const std::string &)> hook)
      : fake_(fake), hook_(std::move(hook)) {}

  textio::NameKind probeName(const std::string &name) override { return fake_.probeName(name); }
  Outcome<FileHandle> open(const std::string &name, Disposition disposition,
                           Access access) override {
    return fake_.open(name, disposition, access);
  }
  Outcome<FileHandle> openOwnFile(const std::string &name, Disposition disposition,
                                  Access access) override {
    return fake_.openOwnFile(name, disposition, access);
  }
  Outcome<FileHandle> openDevice(DeviceName device) override { return fake_.openDevice(device); }
  std::optional<FileIdentity> probeIdentity(const std::string &name) override {
    hook_(CallKind::ProbeIdentity, name);
    return fake_.probeIdentity(name);
  }
  Outcome<FileIdentity> identify(FileHandle handle) override { return fake_.identify(handle); }
  textio::LockOutcome lockFile(FileHandle handle, bool wait) override {
    return fake_.lockFile(handle, wait);
  }
  Outcome<std::size_t> readAt(FileHandle handle, std::uint64_t offset, char *buffer,
                              std::size_t count) override {
    return fake_.readAt(handle, offset, buffer, count);
  }
  FailureCause writeAt(FileHandle handle, std::uint64_t offset, const char *data,
                       std::size_t count) override {
    return fake_.writeAt(handle, offset, data, count);
  }
  Outcome<std::uint64_t> fileSize(FileHandle handle) override {
    hook_(CallKind::FileSize, nameOf(handle));
    return fake_.fileSize(handle);
  }
  FailureCause truncate(FileHandle handle, std::uint64_t length) override {
    hook_(CallKind::Truncate, nameOf(handle));
    return fake_.truncate(handle, length);
  }
  FailureCause close(FileHandle handle) override { return fake_.close(handle); }
  FileHandle standardStream(StandardStream stream) override { return fake_.standardStream(stream); }
  std::optional<FileIdentity> standardFileIdentity(StandardStream stream) override {
    return fake_.standardFileIdentity(stream);
  }
  bool isCharacterDevice(FileHandle handle) override { return fake_.isCharacterDevice(handle); }
  std::uint64_t monotonicMilliseconds() override { return fake_.monotonicMilliseconds(); }
  Outcome<std::size_t> read(FileHandle handle, char *buffer, std::size_t count) override {
    return fake_.read(handle, buffer, count);
  }
  Outcome<std::size_t> write(FileHandle handle, const char *data, std::size_t count) override {
    return fake_.write(handle, data, count);
  }
  void cutAtInterrupt(FileHandle handle, std::uint64_t length) override {
    fake_.cutAtInterrupt(handle, length);
  }
  void stopCutAtInterrupt(FileHandle handle) override { fake_.stopCutAtInterrupt(handle); }
  std::size_t argumentCount() override { return fake_.argumentCount(); }
  std::string argument(std::size_t index) override { return fake_.argument(index); }
  void dropArgument(std::size_t index) override { fake_.dropArgument(index); }
  textio::LocalDate localDate() override { return fake_.localDate(); }
  void sendStandardOutputToError() override { fake_.sendStandardOutputToError(); }

private:
  // The fake logs every call by file name; the last entry is this call's.
  std::string nameOf(FileHandle handle) {
    fake_.identify(handle);
    return fake_.calls().back().target;
  }

  FakePlatform &fake_;
  std::function<void(CallKind, const std::string &)> hook_;
};

// Moves what "scratch" holds to SCRATCH_START, through a handle of the test's own.
void moveScratchRecords(FakePlatform &fake) {
  const std::string records = fake.contents("scratch");
  const Outcome<FileHandle> handle =
      fake.open("scratch", Disposition::OpenExisting, Access::ReadWrite);
  ASSERT_TRUE(handle.succeeded());
  ASSERT_EQ(fake.truncate(handle.value, 0), FailureCause::None);
  ASSERT_EQ(fake.writeAt(handle.value, SCRATCH_START, records.data(), records.size()),
            FailureCause::None);
  ASSERT_EQ(fake.close(handle.value), FailureCause::None);
}

std::vector<std::uint64_t> offsetsOf(const FakePlatform &fake, CallKind kind,
                                     std::string_view name) {
  std::vector<std::uint64_t> offsets;
  for (const PlatformCall &call : fake.callsOf(kind, name))
    offsets.push_back(call.offset);
  return offsets;
}

std::vector<std::uint64_t> blocksFrom(std::uint64_t start, int count) {
  std::vector<std::uint64_t> offsets;
  for (int block = 0; block < count; ++block)
    offsets.push_back(start + static_cast<std::uint64_t>(block) * DISK_BUFFER_SIZE);
  return offsets;
}

TEST(LargeOffsets, ConvertsWithEveryFileBeyond4GiB) {
  const std::string gsi = testing_support::gsiLines(LINES);
  FakePlatform reference;
  reference.addFile("in.gsi", gsi);
  reference.setStandardInput({"in.gsi\nout.csv\n"});
  ASSERT_EQ(testing_support::runProgram(reference).exitStatus, 0);

  FakePlatform fake;
  fake.addSparseFile("in.gsi", GSI_START, gsi);
  fake.addFile("out.csv", "an earlier report\r\n");
  fake.setStandardInput({"in.gsi\nout.csv\n"});
  UnitTable *units = nullptr;
  bool reportEmptied = false;
  bool passTwoPlaced = false;
  HookedPlatform platform(fake, [&](CallKind kind, const std::string &name) {
    // The GSI unit is connected and not yet read when "scratch" is opened.
    if (kind == CallKind::ProbeIdentity && name == "scratch")
      units->diskConnection(convert::UNIT_INPUT)->placeAt(GSI_START);
    if (kind == CallKind::Truncate && name == "out.csv")
      reportEmptied = true;
    // Pass 2's first end-of-file test: "scratch" is rewound and the
    // report emptied, neither used yet.
    if (kind == CallKind::FileSize && name == "scratch" && reportEmptied && !passTwoPlaced) {
      passTwoPlaced = true;
      moveScratchRecords(fake);
      units->diskConnection(convert::UNIT_SCRATCH)->placeAt(SCRATCH_START);
      units->diskConnection(convert::UNIT_REPORT)->placeAt(REPORT_START);
    }
  });
  Runtime runtime(platform);
  units = &runtime.units();
  convert::Program program(runtime);
  ASSERT_EQ(runtime.run([&] { program.run(); }), 0) << fake.standardError();

  ASSERT_TRUE(passTwoPlaced);
  EXPECT_EQ(fake.sizeOf("out.csv"), REPORT_START + 60u * LINES);
  EXPECT_EQ(fake.contentsFrom("out.csv", REPORT_START), reference.contents("out.csv"));
  EXPECT_EQ(fake.contentsFrom("scratch", SCRATCH_START), reference.contents("scratch"));
  EXPECT_EQ(fake.contentsFrom("in.gsi", GSI_START), gsi);
  EXPECT_EQ(fake.openHandleCount(), 0u);
  // 4560 GSI bytes are five blocks, 1760 of scratch two, 2400 of report
  // two whole blocks and the rest at the close.
  EXPECT_EQ(offsetsOf(fake, CallKind::ReadAt, "in.gsi"), blocksFrom(GSI_START, 5));
  EXPECT_EQ(offsetsOf(fake, CallKind::ReadAt, "scratch"), blocksFrom(SCRATCH_START, 2));
  EXPECT_EQ(offsetsOf(fake, CallKind::WriteAt, "out.csv"), blocksFrom(REPORT_START, 3));
}

} // namespace
