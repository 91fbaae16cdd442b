// The identity of a file by its name, with the cause where none was had: a
// file that cannot be told from another stops its open with 6413, one that
// this user may not open at all stops with the number of that refusal.
#include <gtest/gtest.h>

#include "support/unit_fixture.h"

namespace {

using testing_support::CallKind;
using testing_support::FakePlatform;
using testing_support::stopOf;
using testing_support::stoppedWith;
using textio::ErrorNumber;
using textio::FailureCause;
using textio::Statement;

// A platform whose identity probe gives no cause of its own.
class ProbeOnly : public FakePlatform {
public:
  textio::Outcome<textio::FileIdentity> queryIdentity(const std::string &name) override {
    return Platform::queryIdentity(name);
  }
};

TEST(IdentityQuery, AProbeWithoutCauseAnswersNoIdentity) {
  ProbeOnly platform;
  platform.addFile("station.gsi", "line\r\n");
  const auto found = platform.queryIdentity("station.gsi");
  ASSERT_TRUE(found.succeeded());
  EXPECT_EQ(found.value, platform.probeIdentity("station.gsi"));
  EXPECT_EQ(platform.queryIdentity("absent.gsi").cause, FailureCause::NoIdentity);
}

class IdentityOpenTest : public testing_support::UnitFixture {};

TEST(IdentityOpen, TheProbesCauseDecidesTheNumberOfTheRefusal) {
  struct Case {
    FailureCause cause;
    ErrorNumber expected;
  };
  const Case cases[] = {
      // An ACL that denies the user, or mode 000: the open's own refusal.
      {FailureCause::AccessDenied, ErrorNumber::AccessDenied},
      {FailureCause::InUse, ErrorNumber::AccessDenied},
      // Opened, but neither an index nor a path: it cannot be told apart.
      {FailureCause::NoIdentity, ErrorNumber::FileAlreadyConnected},
  };
  for (const Case &example : cases) {
    FakePlatform fake;
    testing_support::ListedFileNames supplied;
    textio::UnitTable table(fake, supplied);
    fake.addFile("denied.gsi", "line\r\n");
    fake.refuseIdentityProbe("denied.gsi", example.cause);
    const auto stop = stopOf([&] {
      table.openUnit(100, testing_support::fixedName("denied.gsi"), textio::UnitAction::Read,
                     textio::Existence::MustExist);
    });
    EXPECT_TRUE(stoppedWith(stop, example.expected, Statement::Open, "denied.gsi"))
        << static_cast<int>(example.cause);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->cause(), example.cause);
    EXPECT_EQ(fake.callCount(CallKind::Open), 0u);
  }
}

TEST_F(IdentityOpenTest, AMissingNameWhoseProbeIsRefusedIsStillCreated) {
  platform.refuseIdentityProbe("new.csv", FailureCause::AccessDenied);
  open(300, "new.csv", textio::UnitAction::Write);
  EXPECT_TRUE(platform.hasFile("new.csv"));
}

} // namespace
