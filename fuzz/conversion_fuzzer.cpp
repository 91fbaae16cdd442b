// The whole conversion, in memory on the fake platform, over an arbitrary
// GSI file image: the dialogue answers in.gsi and out.csv, an earlier
// "scratch" and report exist, and Program::run ends through the runtime's end
// of run. The run must end with status 0 or 1; "scratch" must hold exactly
// one record per GSI record, cut from its columns as this file computes them
// (ScratchRecord::LENGTH characters, and one more for each apostrophe of the point id, which is
// written twice); the report is whole 60-byte lines, one per record at status
// 0 with the point id as it stood, and at status 1 the error report is
// exact: a read of "scratch" with a reader's number and its message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/error_messages.h"
#include "convert/report_line.h"
#include "fuzz_check.h"
#include "support/fake_platform.h"
#include "support/program_run.h"
#include "textio/error_stop.h"

namespace {

using fuzzing::require;

constexpr std::size_t LINE_LENGTH = 112;
constexpr std::size_t REPORT_RECORD = 60;

// The records of a file image: each ends at its first CR or LF, a CR LF
// being one record end; a last one without a record end is complete.
std::vector<std::string> recordData(const std::string &image) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < image.size()) {
    std::size_t end = image.find_first_of("\r\n", start);
    if (end == std::string::npos)
      end = image.size();
    records.push_back(image.substr(start, end - start));
    start = end + 1;
    if (end < image.size() && image[end] == '\r' && start < image.size() && image[start] == '\n')
      ++start;
  }
  return records;
}

// The text with every apostrophe written twice.
std::string doubledApostrophes(const std::string &text) {
  std::string doubled;
  for (const char byte : text) {
    doubled += byte;
    if (byte == '\'')
      doubled += byte;
  }
  return doubled;
}

struct ScratchFields {
  std::string pointId, hz, v, distance, height;
};

ScratchFields fieldsOf(const std::string &data) {
  std::string line = data.substr(0, LINE_LENGTH);
  line.resize(LINE_LENGTH, ' ');
  return {line.substr(7, 8), line.substr(23, 8), line.substr(39, 8), line.substr(55, 8),
          line.substr(91, 4)};
}

bool allDigits(const std::string &text) {
  return text.find_first_not_of("0123456789") == std::string::npos;
}

// The report line of a record whose four number fields are plain digits:
// every value is then read from the record itself.
std::string lineOf(const ScratchFields &fields) {
  const convert::ReportLine line = convert::formatReportLine(
      fields.pointId, std::stod(fields.hz) / 100000.0, std::stod(fields.v) / 100000.0,
      std::stod(fields.distance) / 1000.0, std::stod(fields.height) / 1000.0);
  return std::string(line.data(), line.size()) + "\r\n";
}

void checkErrorReport(const std::string &report) {
  const std::string start = "\r\nrun-time error F";
  require(report.compare(0, start.size(), start) == 0, "error report starts wrongly: " + report);
  const int number = std::stoi(report.substr(start.size(), 4));
  const auto errorNumber = static_cast<textio::ErrorNumber>(number);
  require(fuzzing::isReadError(errorNumber), "unexpected error number " + std::to_string(number));
  const std::string expected = start + std::to_string(number) + ": READ(scratch)\r\n- " +
                               std::string(convert::errorMessage(errorNumber)) + "\r\n";
  require(report == expected, "error report not exact: " + report);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string image(reinterpret_cast<const char *>(data), size);
  testing_support::FakePlatform platform;
  platform.addFile("in.gsi", image);
  platform.addFile("scratch", "'99999999' 99999999 99999999 99999999 9999\r\n");
  platform.addFile("out.csv", "an earlier report\r\n");
  platform.setStandardInput({"in.gsi\nout.csv\n"});
  const testing_support::ProgramRun run = testing_support::runProgram(platform);

  require(run.exitStatus == 0 || run.exitStatus == 1,
          "exit status " + std::to_string(run.exitStatus));
  require(platform.openHandleCount() == 0, "a handle is left open");
  require(platform.contents("in.gsi") == image, "the GSI file changed");

  const std::vector<std::string> records = recordData(image);
  std::string expectedScratch;
  for (const std::string &record : records) {
    const ScratchFields fields = fieldsOf(record);
    expectedScratch += "'" + doubledApostrophes(fields.pointId) + "' " + fields.hz + " " +
                       fields.v + " " + fields.distance + " " + fields.height + "\r\n";
  }
  require(platform.contents("scratch") == expectedScratch, "scratch is not the records' columns");

  const std::string report = platform.contents("out.csv");
  require(report.size() % REPORT_RECORD == 0, "the report holds a part of a line");
  const std::size_t lines = report.size() / REPORT_RECORD;
  require(lines <= records.size(), "more report lines than records");
  for (std::size_t line = 0; line < lines; ++line) {
    const std::string text = report.substr(line * REPORT_RECORD, REPORT_RECORD);
    require(text[12] == ',' && text[25] == ',' && text[38] == ',' && text[48] == ',' &&
                text.compare(58, 2, "\r\n") == 0,
            "a report line out of shape: " + text);
  }
  if (run.exitStatus == 1) {
    checkErrorReport(run.standardError);
    return 0;
  }
  require(run.standardError.empty(), "status 0 with an error report");
  require(lines == records.size(), "status 0 without a line for every record");
  for (std::size_t line = 0; line < lines; ++line) {
    const ScratchFields fields = fieldsOf(records[line]);
    const std::string text = report.substr(line * REPORT_RECORD, REPORT_RECORD);
    require(text.compare(0, 12, "    " + fields.pointId) == 0, "a point id changed: " + text);
    if (allDigits(fields.hz + fields.v + fields.distance + fields.height))
      require(text == lineOf(fields), "a record of digits gave the line " + text);
  }
  return 0;
}
