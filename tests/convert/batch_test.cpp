// The batch's pieces over the fake platform: the names of a GSI file's
// outputs, the options of a batch on the command line, and what tells this
// program's outputs from other files.
#include "convert/batch.h"

#include <gtest/gtest.h>

#include <vector>

#include "convert/own_output.h"
#include "support/fake_platform.h"

namespace {

using convert::CommandLineRequest;
using testing_support::FakePlatform;

TEST(BatchNames, TheExtensionOfTheLastPartIsReplacedOrAdded) {
  struct Case {
    std::string gsiFile;
    textio::NameRules rules;
    std::string stem;
  };
  const Case cases[] = {
      {"day1.gsi", textio::NameRules::Posix, "day1"},
      {"jobs/day.1.GSI", textio::NameRules::Posix, "jobs/day.1"},
      {"noext", textio::NameRules::Posix, "noext"},
      {"trailing.", textio::NameRules::Posix, "trailing"},
      // A leading dot names the file, it begins no extension.
      {".gsi", textio::NameRules::Posix, ".gsi"},
      {"jobs.d/raw", textio::NameRules::Posix, "jobs.d/raw"},
      // A backslash and a drive's colon end a folder on Windows only.
      {"jobs.d\\raw", textio::NameRules::Windows, "jobs.d\\raw"},
      {"jobs.d\\raw", textio::NameRules::Posix, "jobs"},
      {"c:.gsi", textio::NameRules::Windows, "c:.gsi"},
      {"  padded.gsi  ", textio::NameRules::Posix, "padded"},
  };
  for (const Case &example : cases) {
    const convert::BatchFileNames names =
        convert::batchFileNames(example.gsiFile, {true, true, true}, example.rules);
    EXPECT_EQ(names.report, example.stem + ".csv") << example.gsiFile;
    EXPECT_EQ(names.tables.observations, example.stem + ".observations.csv") << example.gsiFile;
    EXPECT_EQ(names.tables.points, example.stem + ".points.csv") << example.gsiFile;
    EXPECT_EQ(names.tables.plan, example.stem + ".svg") << example.gsiFile;
  }
  const convert::BatchFileNames reportOnly =
      convert::batchFileNames("a.gsi", {}, textio::NameRules::Posix);
  EXPECT_EQ(reportOnly.report, "a.csv");
  EXPECT_EQ(reportOnly.tables.observations, "");
  EXPECT_EQ(reportOnly.tables.points, "");
  EXPECT_EQ(reportOnly.tables.plan, "");
}

TEST(BatchNames, TheOptionsOfABatchTakeNoFileAndLeaveEveryName) {
  struct Case {
    std::vector<std::string> arguments;
    CommandLineRequest request;
    convert::BatchOutputs outputs;
    std::vector<std::string> names;
    std::string fault;
  };
  const Case cases[] = {
      {{"--batch", "a.gsi", "b.gsi", "c.gsi"},
       CommandLineRequest::Convert,
       {},
       {"a.gsi", "b.gsi", "c.gsi"},
       ""},
      {{"--batch", "--points", "--plan", "a.gsi"},
       CommandLineRequest::Convert,
       {false, true, true},
       {"a.gsi"},
       ""},
      // Found among the first options, whatever stands before it.
      {{"--observations", "--batch", "--", "-a.gsi"},
       CommandLineRequest::Convert,
       {true, false, false},
       {"-a.gsi"},
       ""},
      {{"--batch", "--help"}, CommandLineRequest::Help, {}, {}, ""},
      {{"--batch"},
       CommandLineRequest::WrongOption,
       {},
       {},
       "--batch needs the GSI files to convert: --batch FILE..."},
      {{"--batch", "--points=p.csv", "a.gsi"},
       CommandLineRequest::WrongOption,
       {},
       {},
       "in a batch --points takes no file name: each GSI file's is written beside it"},
      {{"--points", "p.csv", "--batch", "a.gsi"},
       CommandLineRequest::WrongOption,
       {},
       {},
       "--batch comes before the other options: in a batch they take no file name"},
      {{"--batch", "--plan", "--plan", "a.gsi"},
       CommandLineRequest::WrongOption,
       {},
       {},
       "--plan is given twice"},
      {{"--batch", "--batch", "a.gsi"},
       CommandLineRequest::WrongOption,
       {},
       {},
       "--batch is given twice"},
      // After the first name, nothing is an option: a file named --batch.
      {{"a.gsi", "--batch"}, CommandLineRequest::Convert, {}, {"a.gsi", "--batch"}, ""},
  };
  for (const Case &example : cases) {
    FakePlatform platform;
    platform.setArguments(example.arguments);
    const convert::CommandLine commandLine = convert::readCommandLine(platform);
    const std::string shown = testing::PrintToString(example.arguments);
    ASSERT_EQ(commandLine.request, example.request) << shown;
    EXPECT_EQ(commandLine.fault, example.fault) << shown;
    if (example.request != CommandLineRequest::Convert)
      continue;
    // The one case of names alone is no batch.
    EXPECT_EQ(commandLine.batch, example.arguments[0] != "a.gsi") << shown;
    EXPECT_EQ(commandLine.batchOutputs.observations, example.outputs.observations) << shown;
    EXPECT_EQ(commandLine.batchOutputs.points, example.outputs.points) << shown;
    EXPECT_EQ(commandLine.batchOutputs.plan, example.outputs.plan) << shown;
    std::vector<std::string> names;
    for (std::size_t index = 1; index < platform.argumentCount(); ++index)
      names.push_back(platform.argument(index));
    EXPECT_EQ(names, example.names) << shown;
  }
}

TEST(BatchNames, ThePlanOptionOfARunTakesItsFileAndNoFileTwice) {
  FakePlatform platform;
  platform.setArguments({"--plan", "site.svg", "--points=p.csv", "a.gsi"});
  const convert::CommandLine commandLine = convert::readCommandLine(platform);
  EXPECT_EQ(commandLine.request, CommandLineRequest::Convert);
  EXPECT_EQ(commandLine.tables.plan, "site.svg");
  EXPECT_EQ(commandLine.tables.points, "p.csv");
  EXPECT_FALSE(commandLine.batch);
  FakePlatform twice;
  twice.setArguments({"--plan=t.csv", "--points", "t.csv", "a.gsi"});
  const convert::CommandLine refused = convert::readCommandLine(twice);
  EXPECT_EQ(refused.request, CommandLineRequest::WrongOption);
  EXPECT_EQ(refused.fault, "--points and --plan name the same file, t.csv");
}

TEST(OwnOutput, ReportLinesTablesAndPlansAreTheProgramsAndNothingElse) {
  const std::string line = "    00001001,   217.32048,    91.32707,  106.000,    1.300\r\n";
  struct Case {
    std::string bytes;
    bool own;
  };
  const Case cases[] = {
      {line, true},
      {line + line, true},
      // Bytes cut within a line, as a first block may be.
      {line + line.substr(0, 30), true},
      {"    ABC,DEF ,   217.32048,    91.32707,  106.000,    1.300\r\n", true},
      {"    00001001,   217.32048,    91.32707,  *******,    1.300\r\n", true},
      {line.substr(0, 30), false},
      {line.substr(0, 58) + "\n", false},
      {"    00001001,   217.32048,    91.32707,  106.000,    1.30x\r\n", false},
      {"    00001001;   217.32048,    91.32707,  106.000,    1.300\r\n", false},
      {line + "a remark\r\n", false},
      {"gsi_line,point,easting,northing,height,length_unit,kind,code\r\n", true},
      {"gsi_line,point,easting,northing,height,length_unit,kind,code,remark\r\n", false},
      {"gsi_line,station,instrument_height,point,hz,v,slope_distance,horizontal_distance,"
       "height_difference,target_height,angle_unit,length_unit,code,code_block\r\n1,",
       true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
       "version=\"1.1\" width=\"1200\" height=\"900\" viewBox=\"0 0 1200 900\">\r\n<rect "
       "width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\r\n",
       true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
       "version=\"1.1\" width=\"800\" height=\"600\">\r\n",
       false},
      {"110001+00001001 21.322+21732048 \r\n", false},
      {"", false},
  };
  for (const Case &example : cases)
    EXPECT_EQ(convert::beginsAsOwnOutput(example.bytes), example.own) << example.bytes;
}

} // namespace
