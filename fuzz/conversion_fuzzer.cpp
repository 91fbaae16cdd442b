// The whole conversion, in memory on the fake platform, over an arbitrary
// GSI file image: the dialogue answers in.gsi and out.csv, an earlier
// "scratch" and report exist, and Program::run ends through the runtime's end
// of run. The run must end with status 0 or 1; "scratch" must hold exactly
// one record per GSI record, cut from its columns as this file computes them
// (ScratchRecord::LENGTH characters, and one more for each apostrophe of the point id, which is
// written twice); the report is whole 60-byte lines. A number field must be
// blanks only or digits after leading blanks: at status 0 every record's
// fields are digits and each line is exactly the one they give; at status 1
// the run stopped at the first record whose field breaks that rule (6103),
// or earlier at a record with a field of blanks only (6504, or 6501 at the
// last record), the report holding one line for each record before it and
// the error report naming that GSI line.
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

// The field rule, written apart from the program's.
bool isBlanksOnly(const std::string &field) {
  return field.find_first_not_of(' ') == std::string::npos;
}
bool isDigitsAfterBlanks(const std::string &field) {
  const std::size_t start = field.find_first_not_of(' ');
  return start != std::string::npos &&
         field.find_first_not_of("0123456789", start) == std::string::npos;
}
bool fieldsObeyTheRule(const ScratchFields &fields) {
  for (const std::string *field : {&fields.hz, &fields.v, &fields.distance, &fields.height}) {
    if (!isBlanksOnly(*field) && !isDigitsAfterBlanks(*field))
      return false;
  }
  return true;
}
bool hasBlankField(const ScratchFields &fields) {
  return isBlanksOnly(fields.hz) || isBlanksOnly(fields.v) || isBlanksOnly(fields.distance) ||
         isBlanksOnly(fields.height);
}

// The report line of a record whose four number fields are plain digits:
// every value is then read from the record itself.
std::string lineOf(const ScratchFields &fields) {
  const convert::ReportLine line = convert::formatReportLine(
      fields.pointId, std::stod(fields.hz) / 100000.0, std::stod(fields.v) / 100000.0,
      std::stod(fields.distance) / 1000.0, std::stod(fields.height) / 1000.0);
  return std::string(line.data(), line.size()) + "\r\n";
}

// The error report of a stop at GSI line `line` with number: the usual
// words with the line put before their " - " part, or after them.
void checkErrorReport(const std::string &report, textio::ErrorNumber number, std::size_t line) {
  std::string words(convert::errorMessage(number));
  const std::size_t dash = words.find(" - ");
  words.insert(dash == std::string::npos ? words.size() : dash,
               " (GSI line " + std::to_string(line) + ")");
  const std::string expected = "\r\nrun-time error F" + std::to_string(static_cast<int>(number)) +
                               ": READ(scratch)\r\n- " + words + "\r\n";
  require(report == expected, "error report not exact: " + report + " expected " + expected);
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
  // Where the run must stop: the first record with a field of blanks only,
  // unless a record that breaks the rule comes first.
  std::size_t stop = records.size();
  for (std::size_t index = 0; index < records.size() && stop == records.size(); ++index) {
    const ScratchFields fields = fieldsOf(records[index]);
    if (!fieldsObeyTheRule(fields) || hasBlankField(fields))
      stop = index;
  }
  require(lines == stop, "the report does not end at the line before the stop");
  for (std::size_t line = 0; line < lines; ++line) {
    const std::string text = report.substr(line * REPORT_RECORD, REPORT_RECORD);
    require(text == lineOf(fieldsOf(records[line])), "a record of digits gave the line " + text);
  }
  if (stop == records.size()) {
    require(run.exitStatus == 0, "status 1 where every field is a number: " + run.standardError);
    require(run.standardError.empty(), "status 0 with an error report");
    require(lines == records.size(), "status 0 without a line for every record");
    return 0;
  }
  require(run.exitStatus == 1, "status 0 past a field that is no number");
  const ScratchFields fields = fieldsOf(records[stop]);
  const textio::ErrorNumber number = !fieldsObeyTheRule(fields) ? textio::ErrorNumber::NotANumber
                                     : stop + 1 == records.size()
                                         ? textio::ErrorNumber::EndOfInput
                                         : textio::ErrorNumber::DelimitedValueForNumber;
  checkErrorReport(run.standardError, number, stop + 1);
  return 0;
}
