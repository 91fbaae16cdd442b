// The survey tables over the fake platform: the rows each kind of line
// gives, with the set-up and the code block before it; the tables after a
// stop; a coordinate file converted for its points; the opens of the
// tables; and scratch as it was without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/program_run.h"

namespace {

using testing_support::FakePlatform;
using testing_support::ProgramRun;

const std::string OBSERVATIONS_HEADER =
    "gsi_line,station,instrument_height,point,hz,v,slope_distance,horizontal_distance,"
    "height_difference,target_height,angle_unit,length_unit,code,code_block\r\n";
const std::string POINTS_HEADER =
    "gsi_line,point,easting,northing,height,length_unit,kind,code\r\n";

struct TablesRun {
  ProgramRun outcome;
  std::string report;
  std::string observations;
  std::string points;
  std::string scratch;
};

std::string contentsOr(FakePlatform &platform, const std::string &name) {
  return platform.hasFile(name) ? platform.contents(name) : "<none>";
}

TablesRun runWith(const std::vector<std::string> &options, const std::string &gsi) {
  FakePlatform platform;
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"in.gsi", "out.csv"});
  platform.setArguments(arguments);
  platform.addFile("in.gsi", gsi);
  platform.setStandardInput({});
  TablesRun run{testing_support::runProgram(platform), {}, {}, {}, {}};
  run.report = contentsOr(platform, "out.csv");
  run.observations = contentsOr(platform, "o.csv");
  run.points = contentsOr(platform, "p.csv");
  run.scratch = contentsOr(platform, "scratch");
  return run;
}

const std::vector<std::string> BOTH = {"--observations", "o.csv", "--points", "p.csv"};

std::string lines(std::initializer_list<std::string> each) {
  std::string joined;
  for (const std::string &line : each)
    joined += line + "\r\n";
  return joined;
}

TEST(SurveyTables, EachKindOfLineGivesItsRowsWithItsSetUpAndCodeBlock) {
  struct Case {
    std::string gsi;
    std::string observations;
    std::string points;
  };
  const Case cases[] = {
      // Before any station line the station is empty; an observation's own
      // 88 is its instrument height.
      {lines({"110001+00000101 21.322+01000000 22.322+10000000 31..00+00010000 "
              "88..10+00001600 "}),
       "1,,1.600,00000101,10.00000,100.00000,10.000,,,,gon,m,,\r\n", ""},
      // A station line begins a set-up: its id and 88 go to each
      // observation after it, its coordinates are a station point; the
      // next set-up takes its place.
      {lines({"110001+STN00001 84..10+00100000 85..10-00200000 86..10+00000000 "
              "88..10+00001450 ",
              "110002+00000102 21.322+02000000 22.322+09950000 31..00+00020000 ",
              "110003+STN00002 84..10+00050000 ",
              "110004+00000103 21.322+03000000 22.322+10050000 31..00+00030000 "}),
       "2,STN00001,1.450,00000102,20.00000,99.50000,20.000,,,,gon,m,,\r\n"
       "4,STN00002,,00000103,30.00000,100.50000,30.000,,,,gon,m,,\r\n",
       "1,STN00001,100.000,-200.000,0.000,m,station,\r\n3,STN00002,50.000,,,m,station,\r\n"},
      // A code block belongs to the observations after it, until the next
      // set-up; a point code is trimmed of its padding.
      {lines({"410001+00000021 42....+0000BP04 43....+00001538 ",
              "110002+00000201 21.322+01000000 71....+0000TREE ",
              "110003+STN00009 84..10+00100000 ",
              "110004+00000202 22.322+10000000 71....+00000000 "}),
       "2,,,00000201,10.00000,,,,,,gon,,TREE,21 BP04 1538\r\n"
       "4,STN00009,,00000202,,100.00000,,,,,gon,,,\r\n",
       "3,STN00009,100.000,,,m,station,\r\n"},
      // Every digit in its unit's decimals; the distances 32 and 33; a
      // measured point's coordinates with the observation's code.
      {lines({"110001+00000401 21.322+01000000 31..06+00578473 32..08+05784731 "
              "33..00-00000407 87..16+00015005 81..10+00001000 82..10+00002000 "
              "71....+00000-A- "}),
       "1,,,00000401,10.00000,,57.8473,57.84731,-0.407,1.5005,gon,m,-A-,\r\n",
       "1,00000401,1.000,2.000,,m,measured,-A-\r\n"},
      // Units: dms and feet, metres beside feet, a mil angle.
      {lines({"110001+00000501 21.324+12315120 31..07+00241118 87..17+00050000 ",
              "110002+00000502 22.325+16001234 31..00+00010000 87..11+00004921 "}),
       "1,,,00000501,123.15120,,24.1118,,,5.0000,dms,ft,,\r\n"
       "2,,,00000502,,1600.1234,10.000,,,4.921,mil,mixed,,\r\n",
       ""},
      // Ids and codes with commas and double quotes are quoted; blanks that
      // pad an id are not shown.
      {lines({"110001+STN\"A,B1 84..10+00100000 ",
              "110002+  P,12   21.322+01000000 71....+00\"A,B\" "}),
       "2,\"STN\"\"A,B1\",,\"P,12\",10.00000,,,,,,gon,,\"\"\"A,B\"\"\",\r\n",
       "1,\"STN\"\"A,B1\",100.000,,,m,station,\r\n"},
      // A value too wide for its report field, or negative below 1, is
      // still every digit here.
      {lines({"*110001+0000000000000001 21.322-0000000000012345 31..00+1234567890123456 "
              "87..10-0000000000000000 "}),
       "1,,,00000001,-0.12345,,1234567890123.456,,,0.000,gon,m,,\r\n", ""},
      // A coordinate line's point, GSI-16, its id as the report shows one;
      // a height of dashes is an empty field.
      {lines({"*110001+0000000000009001 81..10+0000000698460332 83..10+00000000000----- ",
              "*110002+00000000000000P2 21.322+0000000001000000 "}),
       "2,,,000000P2,10.00000,,,,,,gon,,,\r\n", "1,00009001,698460.332,,,m,point,\r\n"},
  };
  for (const Case &example : cases) {
    const TablesRun run = runWith(BOTH, example.gsi);
    EXPECT_EQ(run.outcome.exitStatus, 0) << example.gsi << run.outcome.standardError;
    EXPECT_EQ(run.observations, OBSERVATIONS_HEADER + example.observations) << example.gsi;
    EXPECT_EQ(run.points, POINTS_HEADER + example.points) << example.gsi;
  }
}

TEST(SurveyTables, EitherTableAloneGivesTheSameRows) {
  const std::string gsi =
      lines({"110001+STN00001 84..10+00100000 88..10+00001450 ", "410002+00000021 ",
             "110003+00000102 21.322+02000000 81..10+00001000 71....+0000TREE "});
  const std::string observations = "3,STN00001,1.450,00000102,20.00000,,,,,,gon,,TREE,21\r\n";
  const std::string points =
      "1,STN00001,100.000,,,m,station,\r\n3,00000102,1.000,,,m,measured,TREE\r\n";
  const TablesRun both = runWith(BOTH, gsi);
  const TablesRun observationsOnly = runWith({"--observations=o.csv"}, gsi);
  const TablesRun pointsOnly = runWith({"--points=p.csv"}, gsi);
  EXPECT_EQ(both.observations, OBSERVATIONS_HEADER + observations);
  EXPECT_EQ(both.points, POINTS_HEADER + points);
  EXPECT_EQ(observationsOnly.observations, both.observations);
  EXPECT_EQ(observationsOnly.points, "<none>");
  EXPECT_EQ(pointsOnly.points, both.points);
  EXPECT_EQ(pointsOnly.observations, "<none>");
  for (const TablesRun *run : {&both, &observationsOnly, &pointsOnly})
    EXPECT_EQ(run->report, "    00000102,    20.00000,            ,         ,         \r\n");
}

TEST(SurveyTables, AfterAStopEachTableHoldsTheRowsOfTheLinesBeforeIt) {
  const TablesRun run = runWith(BOTH, lines({"110001+STN00001 84..10+00100000 ",
                                             "110002+00000102 21.322+02000000 81..10+00001000 ",
                                             "110003+00000103 21.322+0200000x ",
                                             "110004+00000104 21.322+02000000 81..10+00001000 "}));
  EXPECT_EQ(run.outcome.exitStatus, 1);
  EXPECT_NE(run.outcome.standardError.find("F6103"), std::string::npos);
  EXPECT_EQ(run.observations,
            OBSERVATIONS_HEADER + "2,STN00001,,00000102,20.00000,,,,,,gon,,,\r\n");
  EXPECT_EQ(run.points, POINTS_HEADER + "1,STN00001,100.000,,,m,station,\r\n"
                                        "2,00000102,1.000,,,m,measured,\r\n");
  EXPECT_EQ(run.report, "    00000102,    20.00000,            ,         ,         \r\n");
}

TEST(SurveyTables, PointsWithoutAnObservationAreAConversionOnlyWithThePointsTable) {
  const std::string gsi = lines({"110001+00000P01 81..10+00001000 82..10+00002000 ",
                                 "110002+00000P02 81..10+00003000 82..10+00004000 "});
  const TablesRun points = runWith({"--points", "p.csv"}, gsi);
  EXPECT_EQ(points.outcome.exitStatus, 0);
  EXPECT_EQ(points.report, "");
  EXPECT_EQ(points.points, POINTS_HEADER + "1,00000P01,1.000,2.000,,m,point,\r\n"
                                           "2,00000P02,3.000,4.000,,m,point,\r\n");
  EXPECT_EQ(points.outcome.standardError,
            "\r\nno observation lines, the report is empty: 2 coordinate lines (GSI lines 1, "
            "2)\r\n");
  for (const std::vector<std::string> &options :
       {std::vector<std::string>{}, std::vector<std::string>{"--observations", "o.csv"}}) {
    const TablesRun refused = runWith(options, gsi);
    EXPECT_EQ(refused.outcome.exitStatus, 1);
    EXPECT_NE(refused.outcome.standardError.find("F6105"), std::string::npos);
  }
}

TEST(SurveyTables, TheNoticeNamesTheLinesOfMixedUnitsAndOfValuesThatAreNoNumbers) {
  const TablesRun run = runWith(BOTH, lines({"110001+00000101 31..00+00010000 87..11+00004921 ",
                                             "110002+00000P02 81..10+00001000 83..10+000----- ",
                                             "110003+00000103 31..01+00010000 87..11+00004921 "}));
  EXPECT_EQ(run.outcome.exitStatus, 0);
  EXPECT_EQ(run.outcome.standardError,
            "\r\n1 line gives \"mixed\" as its length unit: it holds metres and feet (GSI line "
            "1)\r\n"
            "\r\n1 line holds a value for the tables that is not a number, shown as an empty "
            "field (GSI line 2)\r\n"
            "\r\n1 line is not an observation and is not in the report: 1 coordinate line (GSI "
            "line 2)\r\n");
}

TEST(SurveyTables, ATableNamedAsAnotherFileOfTheRunStopsAtItsOpen) {
  struct Case {
    std::vector<std::string> options;
    std::string firstLine;
  };
  const Case cases[] = {
      {{"--observations", "out.csv"}, "run-time error F6413: OPEN(out.csv)"},
      {{"--points", "./out.csv"}, "run-time error F6413: OPEN(./out.csv)"},
      {{"--points", "in.gsi"}, "run-time error F6413: OPEN(in.gsi)"},
      {{"--observations", "scratch"}, "run-time error F6413: OPEN(scratch)"},
      {{"--observations", "o.csv", "--points", "./o.csv"}, "run-time error F6413: OPEN(./o.csv)"},
  };
  for (const Case &example : cases) {
    FakePlatform platform;
    std::vector<std::string> arguments = example.options;
    arguments.insert(arguments.end(), {"in.gsi", "out.csv"});
    platform.setArguments(arguments);
    const std::string gsi = "110001+00000101 21.322+01000000 \r\n";
    platform.addFile("in.gsi", gsi);
    platform.addFile("out.csv", "earlier report\r\n");
    platform.setStandardInput({});
    const ProgramRun run = testing_support::runProgram(platform);
    const std::string shown = testing::PrintToString(example.options);
    EXPECT_EQ(run.exitStatus, 1) << shown;
    EXPECT_EQ(run.standardError.substr(0, run.standardError.find('\r', 2)),
              "\r\n" + example.firstLine)
        << shown << run.standardError;
    // Nothing was emptied or written.
    EXPECT_EQ(platform.contents("in.gsi"), gsi) << shown;
    EXPECT_EQ(platform.contents("out.csv"), "earlier report\r\n") << shown;
  }
}

TEST(SurveyTables, ALineNotInTheUsualLayoutIsLeftOutWithOrWithoutTables) {
  const std::string gsi = lines({"110001+00000101 21.322+01000000 ",
                                 "110002+STN00001 84..10+00100000  86..+00000500 88..10+00001450 ",
                                 "41+21 42..+BP04", "110004+00000102 21.322+02000000 "});
  const std::string report = "    00000101,    10.00000,            ,         ,         \r\n"
                             "    00000102,    20.00000,            ,         ,         \r\n";
  const std::string notice =
      "\r\n2 lines are not observations and are not in the report: 1 station line (GSI line 2), "
      "not in the usual layout, 1 code line (GSI line 3), not in the usual layout\r\n";
  const TablesRun plain = runWith({}, gsi);
  EXPECT_EQ(plain.outcome.exitStatus, 0);
  EXPECT_EQ(plain.report, report);
  EXPECT_EQ(plain.outcome.standardError, notice);
  const TablesRun tables = runWith(BOTH, gsi);
  EXPECT_EQ(tables.report, report);
  EXPECT_EQ(tables.outcome.standardError, notice);
  // The station's id and its words of the full form; the 86 of two
  // information characters is empty. The code block's tokens are its words.
  EXPECT_EQ(tables.observations, OBSERVATIONS_HEADER +
                                     "1,,,00000101,10.00000,,,,,,gon,,,\r\n"
                                     "4,STN00001,1.450,00000102,20.00000,,,,,,gon,,,21 BP04\r\n");
  EXPECT_EQ(tables.points, POINTS_HEADER + "2,STN00001,100.000,,,m,station,\r\n");
  // A line of text among them stops the run as before.
  const TablesRun stopped =
      runWith(BOTH, lines({"110001+00000101 21.322+01000000 ", "84..10+00100000 station four"}));
  EXPECT_EQ(stopped.outcome.exitStatus, 1);
  EXPECT_NE(stopped.outcome.standardError.find("F6103"), std::string::npos);
}

TEST(SurveyTables, WithoutTablesScratchHoldsOnlyTheReportsRecords) {
  const std::string gsi = lines(
      {"110001+STN00001 84..10+00100000 ", "110002+00000102 21.322+02000000 87..10+00001500 "});
  EXPECT_EQ(runWith({}, gsi).scratch, "\r\n'00000102',20.00000,,,1.500\r\n");
  EXPECT_EQ(runWith(BOTH, gsi).scratch, "'STN00001';S;P100.000,,,m,station,\r\n"
                                        "'00000102',20.00000,,,1.500;O,,,,,,,gon,m,\r\n");
}

} // namespace
