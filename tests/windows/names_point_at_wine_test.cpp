// What names point at, in the Windows build under Wine: a device as the GSI
// file stops at its open and keeps an earlier report, a reserved name with
// an extension stays the device there, and --version keeps the system's
// CR LF. The program command is set by wine_end_to_end_test.cpp's
// environment, which this test program shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "end_to_end/expected_output.h"
#include "end_to_end/program_runner.h"

namespace {

using end_to_end::example;
using end_to_end::firstReportLine;
using end_to_end::runWithPipes;
using end_to_end::TemporaryDirectory;

const std::string EARLIER = "an earlier report\r\n";

TEST(NamesPointAtUnderWine, ADeviceAsTheGsiFileStopsAtItsOpenAndKeepsTheEarlierReport) {
  for (const std::string name : {"nul", "NUL.gsi", "con"}) {
    TemporaryDirectory directory;
    directory.write("r.csv", EARLIER);
    const end_to_end::ProgramRun run = runWithPipes(directory.path(), name + "\nr.csv\n");
    ASSERT_FALSE(run.timedOut) << name;
    EXPECT_EQ(run.exitStatus, 1) << name;
    const std::string device = name.substr(0, 3);
    EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6401: OPEN(" + device + ")")
        << name;
    EXPECT_EQ(directory.read("r.csv"), EARLIER) << name;
    EXPECT_FALSE(directory.exists("scratch")) << name;
  }
}

TEST(NamesPointAtUnderWine, AReservedNameWithAnExtensionIsTheDeviceOnWindows) {
  TemporaryDirectory directory;
  directory.write("station.gsi", example("station.gsi"));
  const end_to_end::ProgramRun run = runWithPipes(directory.path(), "station.gsi\nnul.csv\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_FALSE(directory.exists("nul.csv"));
}

TEST(NamesPointAtUnderWine, AReportThatIsASurveyIsRefused) {
  TemporaryDirectory directory;
  directory.write("a.gsi", example("station.gsi"));
  directory.write("b.gsi", example("station.gsi"));
  const end_to_end::ProgramRun run = runWithPipes(directory.path(), ",\n,\n", {"a.gsi", "b.gsi"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(firstReportLine(run.standardError), "run-time error F6413: OPEN(b.gsi)");
  EXPECT_EQ(directory.read("b.gsi"), example("station.gsi"));
  EXPECT_FALSE(directory.exists("scratch"));
}

TEST(NamesPointAtUnderWine, TheVersionEndsItsLineInCrLf) {
  TemporaryDirectory directory;
  const end_to_end::ProgramRun run = runWithPipes(directory.path(), "", {"--version"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardOutput, "gsi2csv " GSI2CSV_VERSION "\r\n");
}

} // namespace
