// The command line over the fake platform: which arguments are requests,
// their answers on the standard streams and their exit statuses, and that a
// request is answered with no file probed, opened or created and nothing read.
#include "convert/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/command_line_requests.h"
#include "support/fake_platform.h"
#include "support/program_run.h"

namespace {

using convert::CommandLineRequest;
using testing_support::CallKind;
using testing_support::FakePlatform;

TEST(CommandLine, OnlyALoneOptionIsARequestAndThreeNamesAreTooMany) {
  struct Case {
    std::vector<std::string> arguments;
    CommandLineRequest expected;
  };
  const Case cases[] = {
      {{}, CommandLineRequest::Convert},
      {{"--help"}, CommandLineRequest::Help},
      {{"-h"}, CommandLineRequest::Help},
      {{"--version"}, CommandLineRequest::Version},
      {{"-V"}, CommandLineRequest::Version},
      // Names, as they always were: a short request beside another
      // argument, and any argument after the first name.
      {{"-v"}, CommandLineRequest::Convert},
      {{"-h", "out.csv"}, CommandLineRequest::Convert},
      {{"in.gsi", "-V"}, CommandLineRequest::Convert},
      {{"in.gsi", "--help"}, CommandLineRequest::Convert},
      {{"-x.gsi"}, CommandLineRequest::Convert},
      // Before the first name an argument that begins with "--" is an
      // option, and the first that decides the run is answered.
      {{"--HELP"}, CommandLineRequest::WrongOption},
      {{"--help", "out.csv"}, CommandLineRequest::Help},
      {{"--version", "a.gsi", "b.csv"}, CommandLineRequest::Version},
      {{"--version", "--help"}, CommandLineRequest::Version},
      {{"--help", "--bogus"}, CommandLineRequest::Help},
      {{"--bogus", "--help"}, CommandLineRequest::WrongOption},
      {{"station.gsi"}, CommandLineRequest::Convert},
      {{"station.gsi", "station.csv"}, CommandLineRequest::Convert},
      {{"a.gsi", "b.gsi", "c.gsi"}, CommandLineRequest::TooManyNames},
      {{"--help", "-h", "-V"}, CommandLineRequest::Help},
      {{"-h", "-h", "-V"}, CommandLineRequest::TooManyNames},
      {{"", "", "", ""}, CommandLineRequest::TooManyNames},
      // "--" ends the options and is no name.
      {{"--"}, CommandLineRequest::Convert},
      {{"--", "--help"}, CommandLineRequest::Convert},
      {{"--", "-x.gsi", "r.csv"}, CommandLineRequest::Convert},
      {{"--", "a.gsi", "b.gsi", "c.gsi"}, CommandLineRequest::TooManyNames},
      {{"a.gsi", "--"}, CommandLineRequest::Convert},
      // No file has an empty name: most often a script's unset variable.
      {{"a.gsi", ""}, CommandLineRequest::EmptyName},
      {{"   "}, CommandLineRequest::EmptyName},
      {{"--", ""}, CommandLineRequest::EmptyName},
  };
  for (const Case &example : cases) {
    FakePlatform platform;
    platform.setArguments(example.arguments);
    EXPECT_EQ(convert::readCommandLine(platform).request, example.expected)
        << testing::PrintToString(example.arguments);
  }
}

TEST(CommandLine, TheEndOfTheOptionsLeavesTheNamesForTheBlankAnswers) {
  FakePlatform platform;
  platform.setArguments({"--", "-x.gsi", "r.csv"});
  ASSERT_EQ(convert::readCommandLine(platform).request, CommandLineRequest::Convert);
  EXPECT_EQ(platform.argumentCount(), 3u);
  EXPECT_EQ(platform.argument(1), "-x.gsi");
  EXPECT_EQ(platform.argument(2), "r.csv");
}

TEST(CommandLine, TheTablesOptionsTakeTheirFileAndLeaveTheNames) {
  struct Case {
    std::vector<std::string> arguments;
    std::string observations;
    std::string points;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{"--observations", "o.csv", "a.gsi"}, "o.csv", "", {"a.gsi"}},
      {{"--observations=o.csv", "a.gsi", "r.csv"}, "o.csv", "", {"a.gsi", "r.csv"}},
      {{"--points", "p.csv"}, "", "p.csv", {}},
      {{"--points=p.csv", "--observations", "o.csv", "--", "-x.gsi"}, "o.csv", "p.csv", {"-x.gsi"}},
      // The file is taken as it stands, '=' and '-' in it too.
      {{"--points=a=b.csv", "--observations", "-o.csv"}, "-o.csv", "a=b.csv", {}},
      // After the first name, or after "--", nothing is an option.
      {{"a.gsi", "--points=p.csv"}, "", "", {"a.gsi", "--points=p.csv"}},
      {{"--", "--points=p.csv"}, "", "", {"--points=p.csv"}},
  };
  for (const Case &example : cases) {
    FakePlatform platform;
    platform.setArguments(example.arguments);
    const convert::CommandLine commandLine = convert::readCommandLine(platform);
    const std::string shown = testing::PrintToString(example.arguments);
    EXPECT_EQ(commandLine.request, CommandLineRequest::Convert) << shown;
    EXPECT_EQ(commandLine.tables.observations, example.observations) << shown;
    EXPECT_EQ(commandLine.tables.points, example.points) << shown;
    std::vector<std::string> names;
    for (std::size_t index = 1; index < platform.argumentCount(); ++index)
      names.push_back(platform.argument(index));
    EXPECT_EQ(names, example.names) << shown;
  }
}

TEST(CommandLine, AWrongOptionIsAUsageErrorBeforeTheBannerWithNothingOpened) {
  const std::string usage =
      "Usage: gsi2csv [OPTION]... [--] [GSI-FILE [REPORT-FILE]]; gsi2csv --help tells more\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string standardError;
  };
  const Case cases[] = {
      {{"--word", "a.gsi"},
       "gsi2csv: unknown option --word; a file of that name is ./--word, or a name after --\n"},
      {{"--help=yes"},
       "gsi2csv: unknown option --help=yes; a file of that name is ./--help=yes, or a name "
       "after --\n"},
      {{"--points"}, "gsi2csv: --points needs a file name: --points FILE or --points=FILE\n"},
      {{"--points="}, "gsi2csv: --points needs a file name: --points FILE or --points=FILE\n"},
      {{"--observations", "", "a.gsi"},
       "gsi2csv: --observations needs a file name: --observations FILE or "
       "--observations=FILE\n"},
      {{"--observations", "--points", "p.csv"},
       "gsi2csv: --observations needs a file name: --observations FILE or "
       "--observations=FILE\n"},
      {{"--points=p.csv", "--points", "q.csv"}, "gsi2csv: --points is given twice\n"},
      {{"--observations=t.csv", "--points", "t.csv", "a.gsi"},
       "gsi2csv: --observations and --points name the same file, t.csv\n"},
  };
  for (const Case &example : cases) {
    FakePlatform platform;
    platform.addFile("a.gsi", "raw field data\r\n");
    platform.setArguments(example.arguments);
    platform.setStandardInput({"a.gsi\nr.csv\n"});
    const testing_support::ProgramRun run = testing_support::runProgram(platform);
    const std::string shown = testing::PrintToString(example.arguments);
    EXPECT_EQ(run.exitStatus, convert::EXIT_WRONG_COMMAND_LINE) << shown;
    EXPECT_EQ(run.standardOutput, "") << shown;
    EXPECT_EQ(run.standardError, example.standardError + usage) << shown;
    for (const CallKind kind : {CallKind::ProbeName, CallKind::Open, CallKind::Read})
      EXPECT_EQ(platform.callCount(kind), 0u) << shown;
    EXPECT_EQ(platform.fileNames(), std::vector<std::string>{"a.gsi"}) << shown;
  }
}

TEST(CommandLine, AnEmptyNameAfterTheOptionsIsNamedByItsPlaceAmongAllArguments) {
  FakePlatform platform;
  platform.setArguments({"--points", "p.csv", "a.gsi", ""});
  const convert::CommandLine commandLine = convert::readCommandLine(platform);
  EXPECT_EQ(commandLine.request, CommandLineRequest::EmptyName);
  EXPECT_EQ(commandLine.fault, convert::emptyNameText(4));
}

TEST(CommandLine, AnEmptyNameIsNamedByItsPositionWithStatus2AndNothingOpened) {
  FakePlatform platform;
  platform.addFile("a.gsi", "raw field data\r\n");
  platform.setArguments({"a.gsi", ""});
  const testing_support::ProgramRun run = testing_support::runProgram(platform);
  EXPECT_EQ(run.exitStatus, convert::EXIT_WRONG_COMMAND_LINE);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(run.standardError, convert::emptyNameText(2));
  EXPECT_TRUE(run.standardError.starts_with("gsi2csv: argument 2 is empty")) << run.standardError;
  EXPECT_EQ(platform.callCount(CallKind::Open), 0u);
  EXPECT_FALSE(platform.hasFile("scratch"));
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenSaysSoInOneLineOnStandardError) {
  for (const std::string argument : {"--help", "--version"}) {
    FakePlatform platform;
    platform.setArguments({argument});
    platform.failCall(CallKind::Write, textio::FailureCause::DiskFull);
    const testing_support::ProgramRun run = testing_support::runProgram(platform);
    EXPECT_EQ(run.exitStatus, 1) << argument;
    EXPECT_TRUE(run.standardError.starts_with("gsi2csv: ")) << run.standardError;
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
  }
}

TEST(CommandLine, RequestsAreAnsweredBeforeTheBannerWithNothingOpenedOrRead) {
  for (const testing_support::CommandLineRequestCase &example :
       testing_support::commandLineRequestCases()) {
    FakePlatform platform;
    // A scratch file is already there, so a run that created, emptied or rewrote it would show in
    // the names and contents checked at the end.
    platform.addFile("scratch", "earlier\r\n");
    platform.setArguments({example.argument});
    // Two usable answers wait on standard input: a run that went on to the questions would find
    // names to read, and the Read count below would no longer be zero.
    platform.setStandardInput({"in.gsi\nout.csv\n"});
    const testing_support::ProgramRun run = testing_support::runProgram(platform);
    EXPECT_EQ(run.exitStatus, 0) << example.argument;
    EXPECT_EQ(run.standardOutput, example.standardOutput) << example.argument;
    EXPECT_EQ(run.standardError, "") << example.argument;
    for (const CallKind kind : {CallKind::ProbeName, CallKind::Open, CallKind::Read})
      EXPECT_EQ(platform.callCount(kind), 0u) << example.argument;
    // The whole list of names is compared, so an out.csv left behind would fail here too.
    EXPECT_EQ(platform.fileNames(), std::vector<std::string>{"scratch"});
    EXPECT_EQ(platform.contents("scratch"), "earlier\r\n");
  }
}

TEST(CommandLine, ThreeNamesStopWithTheUsageOnStandardErrorAndStatus2) {
  FakePlatform platform;
  // All three files exist, so the stop can only come from the number of names and not from a
  // missing file.
  for (const std::string name : {"a.gsi", "b.gsi", "c.gsi"})
    platform.addFile(name, "raw field data\r\n");
  platform.setArguments({"a.gsi", "b.gsi", "c.gsi"});
  // Blank answers take the names from the command line, so a run that did not stop at the count
  // would have names to go on with.
  platform.setStandardInput({",\n,\n"});
  const testing_support::ProgramRun run = testing_support::runProgram(platform);
  EXPECT_EQ(run.exitStatus, convert::EXIT_WRONG_COMMAND_LINE);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(run.standardError, convert::tooManyNamesText());
  // The comparison above holds for whatever tooManyNamesText returns; this literal pins the words
  // themselves.
  EXPECT_TRUE(run.standardError.starts_with("gsi2csv: at most two names can be given"));
  for (const CallKind kind : {CallKind::ProbeName, CallKind::Open, CallKind::Read})
    EXPECT_EQ(platform.callCount(kind), 0u);
  for (const std::string name : {"a.gsi", "b.gsi", "c.gsi"})
    EXPECT_EQ(platform.contents(name), "raw field data\r\n");
  EXPECT_FALSE(platform.hasFile("scratch"));
}

TEST(CommandLine, AnAnswerThatDoesNotReachStandardOutputIsNoSuccess) {
  struct Case {
    textio::FailureCause cause;
    // How much of the write is accepted before it fails: with 10, the start of the answer is out
    // and the run must still not end with 0.
    std::size_t bytesWritten;
  };
  // Refused, cut short by a reader gone, and a write of nothing at all.
  const Case cases[] = {{textio::FailureCause::AccessDenied, 0},
                        {textio::FailureCause::BrokenPipe, 10},
                        {textio::FailureCause::None, 0}};
  for (const std::string argument : {"--help", "--version"}) {
    for (const Case &example : cases) {
      FakePlatform platform;
      platform.setArguments({argument});
      testing_support::Fault fault;
      fault.kind = CallKind::Write;
      // Only standard output fails. The fault has to be in place before runProgram, which makes
      // the write.
      fault.target = testing_support::STANDARD_OUTPUT;
      fault.cause = example.cause;
      fault.bytesWritten = example.bytesWritten;
      platform.injectFault(fault);
      EXPECT_EQ(testing_support::runProgram(platform).exitStatus, 1)
          << argument << " " << static_cast<int>(example.cause);
    }
  }
}

TEST(CommandLine, TheUsageTextNamesWhatAUserNeedsInLinesOfAtMost80Columns) {
  // Each platform's text shows the forms of its own shells and no other's.
  struct Platform {
    textio::NameRules rules;
    std::vector<std::string_view> shown;
    std::vector<std::string_view> absent;
  };
  const Platform platforms[] = {
      {textio::NameRules::Posix,
       {"printf 'station.gsi\\nstation.csv\\n' | gsi2csv", "</dev/null", "man gsi2csv"},
       {"< nul", "type answers.txt", "MANUAL.txt"}},
      {textio::NameRules::Windows,
       {"gsi2csv < answers.txt", "type answers.txt | gsi2csv",
        "gsi2csv station.gsi station.csv < nul", "(PowerShell)", "MANUAL.txt and README.txt"},
       {"printf", "/dev/null", "man gsi2csv"}},
  };
  for (const Platform &platform : platforms) {
    const std::string_view text = convert::usageText(platform.rules);
    std::vector<std::string_view> needed = {
        "Usage: gsi2csv [--] [GSI-FILE [REPORT-FILE]]",
        "Nome do ficheiro de input:",
        "Nome do ficheiro de output:",
        "A blank answer (a lone comma)",
        "the second is the report",
        "A report never replaces a GSI",
        "gsi2csv *.gsi",
        "is refused",
        "nul (discards the report)",
        "Exit status: 0",
        "2 for a command line",
        "an unknown option",
        "gsi2csv [--observations FILE] [--points FILE] [--] GSI-FILE",
        "--observations=FILE",
        "--points=FILE",
        "a file of such a name is given as ./--name"};
    needed.insert(needed.end(), platform.shown.begin(), platform.shown.end());
    for (const std::string_view shown : needed)
      EXPECT_NE(text.find(shown), std::string_view::npos) << shown;
    for (const std::string_view absent : platform.absent)
      EXPECT_EQ(text.find(absent), std::string_view::npos) << absent;
    EXPECT_EQ(text.find("overwrites"), std::string_view::npos);
    ASSERT_TRUE(text.ends_with("\n"));
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', start)) {
      const std::string_view line = text.substr(start, end - start);
      EXPECT_LE(line.size(), 80u) << line;
      EXPECT_EQ(line.find('\r'), std::string_view::npos) << line;
      start = end + 1;
    }
    EXPECT_EQ(start, text.size());
  }
  // The build's own is its platform's.
  EXPECT_EQ(convert::usageText(), convert::usageText(textio::NATIVE_NAME_RULES));
}

} // namespace
