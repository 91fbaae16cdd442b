// The guard of missing standard streams: which handles are replaced, with
// which access the null device holds them, and how a failure on a held one
// is reported.
#include "textio/platform/windows/portable/standard_handles.h"

#include <gtest/gtest.h>

namespace {

using textio::Access;
using textio::FailureCause;
using textio::FileHandle;
using textio::StandardHandleState;
using textio::StandardStream;

TEST(StandardHandleState, OnlyAHandleRefusedAsInvalidIsStale) {
  // The two flags are independent inputs, so the table below lists all four combinations.
  struct Case {
    bool hasValue;
    bool refusedAsInvalidHandle;
    StandardHandleState expected;
  };
  // Without a value the refusal flag has no say: both such rows are Missing. Only a handle that
  // has a value can be Open or Stale.
  const Case cases[] = {
      {false, false, StandardHandleState::Missing},
      {false, true, StandardHandleState::Missing},
      {true, false, StandardHandleState::Open},
      {true, true, StandardHandleState::Stale},
  };
  for (const Case &example : cases)
    EXPECT_EQ(textio::standardHandleState(example.hasValue, example.refusedAsInvalidHandle),
              example.expected)
        << example.hasValue << example.refusedAsInvalidHandle;
}

TEST(NullDeviceAccess, HoldsEachStreamThatIsNotOpenForReadingOnly) {
  // A held input then reads as ended, and a held output refuses writes.
  struct Case {
    StandardStream stream;
    StandardHandleState state;
    std::optional<Access> expected;
  };
  const Case cases[] = {
      {StandardStream::Input, StandardHandleState::Open, std::nullopt},
      {StandardStream::Output, StandardHandleState::Open, std::nullopt},
      {StandardStream::Error, StandardHandleState::Open, std::nullopt},
      {StandardStream::Input, StandardHandleState::Missing, Access::ReadOnly},
      {StandardStream::Input, StandardHandleState::Stale, Access::ReadOnly},
      {StandardStream::Output, StandardHandleState::Missing, Access::ReadOnly},
      {StandardStream::Output, StandardHandleState::Stale, Access::ReadOnly},
      {StandardStream::Error, StandardHandleState::Missing, Access::ReadOnly},
      {StandardStream::Error, StandardHandleState::Stale, Access::ReadOnly},
  };
  for (const Case &example : cases)
    EXPECT_EQ(textio::nullDeviceAccessFor(example.stream, example.state), example.expected)
        << static_cast<int>(example.stream) << " " << static_cast<int>(example.state);
}

TEST(HeldStandardStreams, ARefusalOnAHeldStreamIsTheMissingStreamsFailure) {
  textio::HeldStandardStreams held;
  // The handles are plain numbers that nothing has opened; the class only has to remember and
  // compare them.
  const FileHandle heldOutput = 40;
  const FileHandle heldInput = 44;
  const FileHandle report = 48;
  held.hold(heldOutput);
  held.hold(heldInput);
  // The null device refuses the transfer it was not opened for; that must
  // not read as a read-only report (6421) or any other file's failure.
  EXPECT_EQ(held.failureOf(heldOutput, FailureCause::AccessDenied), FailureCause::Other);
  // Input and output are both held, so a second hold must not push out the first.
  EXPECT_EQ(held.failureOf(heldInput, FailureCause::AccessDenied), FailureCause::Other);
  // A transfer that succeeded stays a success: holding a stream changes refusals and does not
  // invent failures.
  EXPECT_EQ(held.failureOf(heldOutput, FailureCause::None), FailureCause::None);
  // For a handle that is not held the cause passes through unchanged, so a report that really is
  // read-only still says AccessDenied.
  EXPECT_EQ(held.failureOf(report, FailureCause::AccessDenied), FailureCause::AccessDenied);
  EXPECT_EQ(held.failureOf(report, FailureCause::DiskFull), FailureCause::DiskFull);
  EXPECT_FALSE(held.holds(report));
}

TEST(HeldStandardStreams, HoldsAllThreeStreamsAndNothingUntilTold) {
  textio::HeldStandardStreams held;
  // Zero is the value an unused slot would most likely contain, so a new object must not take it
  // for a held handle.
  EXPECT_FALSE(held.holds(0));
  for (const FileHandle handle : {4, 8, 12})
    held.hold(handle);
  for (const FileHandle handle : {4, 8, 12})
    EXPECT_TRUE(held.holds(handle)) << handle;
  // With three handles stored, a fourth number must still be unknown.
  EXPECT_FALSE(held.holds(16));
}

} // namespace
