// The whole conversion, in memory on the fake platform, over an arbitrary
// GSI file image: the dialogue answers in.gsi and out.csv, an earlier
// "scratch" and report exist, and Program::run ends through the runtime's end
// of run. The run must end with status 0 or 1, never crash. What it must
// give is worked out here by a plain reading of the layout, written apart
// from the program's: lines split at CR LF, LF or a lone CR, a UTF-8
// byte-order mark before the first taken off, the lines ending at a Ctrl-Z
// after which only blanks and further Ctrl-Z may stand; GSI-16 ('*',
// then 24-column words) or GSI-8 (16-column words); each line's kind; an
// observation's id without its padding, and each value as a whole number
// of its unit's last place, rounded half away from zero in integer
// arithmetic. At status 0 the report is whole 60-byte lines, one per
// observation line, each exactly this reading's line, and standard error
// holds the notice of the lines left out or nothing; at status 1 the report
// holds the lines of every observation before the line that stops the run,
// and the error report names that line and what is wrong with it. "scratch"
// holds one record per line read before the stop, so that record n is GSI
// line n; what a record holds is the program's own affair.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "convert/error_messages.h"
#include "convert/program_errors.h"
#include "fuzz_check.h"
#include "support/fake_platform.h"
#include "support/program_run.h"
#include "textio/error_stop.h"

namespace {

using fuzzing::require;

constexpr std::size_t REPORT_RECORD = 60;
constexpr std::size_t LONGEST_LINE = 65536;

// The lines of a file image: each ends at its first CR or LF, a CR LF
// being one line end; a last one without a line end is complete.
std::vector<std::string> linesOf(const std::string &image) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < image.size()) {
    std::size_t end = image.find_first_of("\r\n", start);
    if (end == std::string::npos)
      end = image.size();
    lines.push_back(image.substr(start, end - start));
    start = end + 1;
    if (end < image.size() && image[end] == '\r' && start < image.size() && image[start] == '\n')
      ++start;
  }
  return lines;
}

bool isDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

struct Word {
  int index = 0;
  char unit = ' ';
  bool negative = false;
  std::string data;
};

// One line as this reading sees it.
struct Reading {
  enum Form { Blank, Words, Malformed } form = Blank;
  bool gsi16 = false;
  std::vector<Word> words;
  // For a malformed line: the words of its flaw.
  std::string flaw;
};

std::string ofLine(std::size_t line) {
  return "GSI line " + std::to_string(line);
}

Reading readLine(const std::string &text, std::size_t line) {
  Reading reading;
  const auto malformed = [&](std::string flaw) {
    reading.form = Reading::Malformed;
    reading.flaw = std::move(flaw);
    return reading;
  };
  if (text.size() > LONGEST_LINE)
    return malformed(ofLine(line) + " is longer than 65,536 bytes");
  reading.gsi16 = !text.empty() && text[0] == '*';
  const std::size_t first = reading.gsi16 ? 1 : 0;
  const std::size_t width = reading.gsi16 ? 24 : 16;
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ')
    --end;
  if (end <= first) {
    if (reading.gsi16)
      return malformed(ofLine(line) + " starts as GSI-16 ('*') but holds no word");
    return reading;
  }
  // Word n covers width - 1 columns from first + (n - 1) * width, then a
  // blank; the line's words run on while a word starts before its end.
  bool pointWordSeen = false;
  for (std::size_t number = 1;; ++number) {
    const std::size_t start = first + (number - 1) * width;
    if (start >= end)
      break;
    const std::string name = "word " + std::to_string(number) + " of " + ofLine(line);
    if (start + width - 1 > text.size())
      return malformed(name + " is cut short");
    const std::string word = text.substr(start, width - 1);
    if (!isDigit(word[0]) || !isDigit(word[1]))
      return malformed(name + " does not start with a two-digit word index");
    if (word[6] != '+' && word[6] != '-')
      return malformed(name + " has no '+' or '-' in its sign column");
    const std::size_t after = start + width - 1;
    if (after < end && text[after] != ' ')
      return malformed(name + " is not followed by a blank");
    const int index = (word[0] - '0') * 10 + (word[1] - '0');
    if (index == 11 && pointWordSeen)
      return malformed("word 11 (word " + std::to_string(number) + ") of " + ofLine(line) +
                       " stands twice - two lines joined?");
    pointWordSeen = pointWordSeen || index == 11;
    reading.words.push_back({index, word[5], word[6] == '-', word.substr(7)});
  }
  reading.form = Reading::Words;
  return reading;
}

enum Kind { STATION, COORDINATE, CODE, OTHER, OBSERVATION };

Kind kindOf(const std::vector<Word> &words) {
  bool measures = false;
  bool station = false;
  bool coordinate = false;
  for (const Word &word : words) {
    measures = measures || word.index == 21 || word.index == 22 || word.index == 31;
    station = station || (word.index >= 84 && word.index <= 86);
    coordinate = coordinate || (word.index >= 81 && word.index <= 83);
  }
  if (words[0].index == 11 && measures)
    return OBSERVATION;
  if (station)
    return STATION;
  if (coordinate)
    return COORDINATE;
  return words[0].index >= 41 && words[0].index <= 49 ? CODE : OTHER;
}

// A GSI-16 id less its leading zeros and blanks, down to eight characters.
std::string pointIdOf(const Reading &reading) {
  std::string id = reading.words[0].data;
  if (!reading.gsi16)
    return id;
  while (id.size() > 8 && (id[0] == '0' || id[0] == ' '))
    id.erase(0, 1);
  return id;
}

// A measured value: its data as a whole number of the unit's last place.
struct Value {
  bool negative = false;
  std::uint64_t units = 0;
  int decimals = 0;
};

int decimalsOf(int wordIndex, char unit) {
  if (wordIndex == 21 || wordIndex == 22)
    return unit == '5' ? 4 : 5;
  if (unit == '6' || unit == '7')
    return 4;
  return unit == '8' ? 5 : 3;
}

std::uint64_t powerOfTen(int exponent) {
  std::uint64_t power = 1;
  for (int step = 0; step < exponent; ++step)
    power *= 10;
  return power;
}

// The text of a value in a field of width with places decimals: rounded
// half away from zero, no zero before the point, no sign on zero,
// asterisks when too wide. At most 16 digits: 10^16 times 100 is below
// 2^64, so the integers never overflow.
std::string fieldOf(const Value &value, std::size_t width, int places) {
  std::uint64_t shown = value.units;
  if (value.decimals > places) {
    const std::uint64_t divisor = powerOfTen(value.decimals - places);
    shown = value.units / divisor + (2 * (value.units % divisor) >= divisor ? 1 : 0);
  } else {
    shown = value.units * powerOfTen(places - value.decimals);
  }
  const std::uint64_t scale = powerOfTen(places);
  const std::uint64_t whole = shown / scale;
  std::string fraction = std::to_string(shown % scale);
  fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
  const std::string text = (value.negative && shown != 0 ? "-" : "") +
                           (whole == 0 ? std::string() : std::to_string(whole)) + "." + fraction;
  if (text.size() > width)
    return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

// What an observation line gives: its report line, or the words of the
// stop and its number.
struct ObservationResult {
  std::string reportLine;
  std::optional<textio::ErrorNumber> stop;
  std::string stopWords;
};

ObservationResult readLineMeaning(const Reading &reading, std::size_t line) {
  ObservationResult result;
  const std::string id = pointIdOf(reading);
  if (id.size() > 12) {
    result.stop = convert::POINT_ID_TOO_LONG;
    result.stopWords =
        "the point id of " + ofLine(line) + " has " + std::to_string(id.size()) + " characters";
    return result;
  }
  constexpr std::array<int, 4> INDICES = {21, 22, 31, 87};
  std::array<std::optional<Value>, 4> values;
  for (std::size_t place = 0; place < reading.words.size(); ++place) {
    const Word &word = reading.words[place];
    std::size_t slot = 0;
    while (slot < INDICES.size() && INDICES[slot] != word.index)
      ++slot;
    if (slot == INDICES.size() || values[slot])
      continue;
    const std::string name = "word " + std::to_string(word.index / 10) +
                             std::to_string(word.index % 10) + " (word " +
                             std::to_string(place + 1) + ") of " + ofLine(line);
    const std::size_t firstDigit = word.data.find_first_not_of(' ');
    if (firstDigit == std::string::npos) {
      result.stop = convert::MALFORMED_LINE;
      result.stopWords = name + " holds no digits";
      return result;
    }
    Value value{word.negative, 0, decimalsOf(word.index, word.unit)};
    for (std::size_t at = firstDigit; at < word.data.size(); ++at) {
      if (!isDigit(word.data[at])) {
        result.stop = convert::MALFORMED_LINE;
        result.stopWords = name + " is not a number: its data must be digits after leading blanks";
        return result;
      }
      value.units = value.units * 10 + static_cast<std::uint64_t>(word.data[at] - '0');
    }
    values[slot] = value;
  }

  result.reportLine = std::string(12 - id.size(), ' ') + id;
  constexpr std::array<std::size_t, 4> WIDTHS = {12, 12, 9, 9};
  constexpr std::array<int, 4> PLACES = {5, 5, 3, 3};
  for (std::size_t slot = 0; slot < values.size(); ++slot) {
    result.reportLine += ",";
    if (!values[slot]) {
      result.reportLine += std::string(WIDTHS[slot], ' ');
      continue;
    }
    result.reportLine += fieldOf(*values[slot], WIDTHS[slot], PLACES[slot]);
  }
  result.reportLine += "\r\n";
  return result;
}

// The kind (0 station, 1 coordinate, 2 code) as which a line that is not a
// row of words is left out, read from its blank-separated tokens, or -1
// when it stops the run.
int unusualKindOf(const std::string &text) {
  std::istringstream tokens(text.starts_with("*") ? text.substr(1) : text);
  std::vector<int> indices;
  // Blanks alone split the tokens; other white space is a byte of one.
  for (std::string token; std::getline(tokens, token, ' ');) {
    if (token.empty())
      continue;
    const std::size_t sign = token.find_first_of("+-", 2);
    const bool wordForm = token.size() >= 4 && std::isdigit(static_cast<unsigned char>(token[0])) &&
                          std::isdigit(static_cast<unsigned char>(token[1])) &&
                          sign != std::string::npos && sign <= 6 && sign + 1 < token.size();
    if (!wordForm)
      return -1;
    indices.push_back(std::stoi(token.substr(0, 2)));
  }
  const auto holds = [&](int low, int high) {
    return std::any_of(indices.begin(), indices.end(),
                       [&](int index) { return index >= low && index <= high; });
  };
  if (holds(21, 22) || holds(31, 33) || std::count(indices.begin(), indices.end(), 11) > 1)
    return -1;
  if (holds(84, 86))
    return 0;
  if (holds(81, 83))
    return 1;
  return !indices.empty() && indices[0] >= 41 && indices[0] <= 49 ? 2 : -1;
}

// The lines left out, by kind, and the words that count them.
struct LeftOut {
  std::array<std::vector<std::size_t>, 4> lines;
  // Those of them not in the usual layout.
  std::array<std::vector<std::size_t>, 4> unusual;

  static std::string named(const std::vector<std::size_t> &numbers) {
    std::string text = numbers.size() == 1 ? " (GSI line " : " (GSI lines ";
    for (std::size_t at = 0; at < numbers.size() && at < 5; ++at)
      text += (at > 0 ? ", " : "") + std::to_string(numbers[at]);
    return text + (numbers.size() > 5 ? ", ...)" : ")");
  }

  std::size_t count() const {
    return lines[0].size() + lines[1].size() + lines[2].size() + lines[3].size();
  }

  std::string kinds() const {
    constexpr std::array<const char *, 4> NAMES = {"station", "coordinate", "code", "other"};
    std::string text;
    for (std::size_t kind = 0; kind < lines.size(); ++kind) {
      const std::vector<std::size_t> &numbers = lines[kind];
      if (numbers.empty())
        continue;
      if (!text.empty())
        text += ", ";
      const bool one = numbers.size() == 1;
      text += std::to_string(numbers.size()) + " " + NAMES[kind] + (one ? " line" : " lines") +
              named(numbers);
      const std::vector<std::size_t> &unusualLines = unusual[kind];
      if (unusualLines.size() == 1 && one)
        text += ", not in the usual layout";
      else if (!unusualLines.empty())
        text += ", " + std::to_string(unusualLines.size()) + " of them not in the usual layout" +
                named(unusualLines);
    }
    return text;
  }
};

// What the whole run must give.
struct Expected {
  std::string report;
  // The lines pass 1 reads before the stop: each has its record.
  std::size_t linesRead = 0;
  std::optional<textio::ErrorNumber> stop;
  std::string stopWords;
  std::string notice;
};

Expected convertImage(const std::string &image) {
  Expected expected;
  LeftOut leftOut;
  std::size_t observations = 0;
  std::size_t endOfFileMarkLine = 0;
  const std::vector<std::string> lines = linesOf(image);
  for (std::size_t at = 0; at < lines.size() && !expected.stop; ++at) {
    const std::size_t line = at + 1;
    std::string text = lines[at];
    if (at == 0 && text.starts_with("\xEF\xBB\xBF"))
      text.erase(0, 3);
    // A line too long to be held whole is malformed, whatever it holds.
    if (text.size() <= LONGEST_LINE) {
      if (endOfFileMarkLine != 0) {
        if (text.find_first_not_of(" \x1a") != std::string::npos) {
          expected.stop = convert::MALFORMED_LINE;
          expected.stopWords = ofLine(line) +
                               " holds more than blanks after the end-of-file mark " +
                               "(Ctrl-Z) of " + ofLine(endOfFileMarkLine);
          break;
        }
        ++expected.linesRead;
        continue;
      }
      const std::size_t mark = text.find('\x1a');
      if (mark != std::string::npos) {
        if (text.find_first_not_of(" \x1a", mark) != std::string::npos) {
          expected.stop = convert::MALFORMED_LINE;
          expected.stopWords = ofLine(line) +
                               " holds more than blanks after its end-of-file mark (Ctrl-Z) in " +
                               "column " + std::to_string(mark + 1);
          break;
        }
        endOfFileMarkLine = line;
        text.resize(mark);
      }
    }
    const Reading reading = readLine(text, line);
    switch (reading.form) {
    case Reading::Malformed:
      if (const int kind = text.size() <= LONGEST_LINE ? unusualKindOf(text) : -1; kind >= 0) {
        leftOut.lines[static_cast<std::size_t>(kind)].push_back(line);
        leftOut.unusual[static_cast<std::size_t>(kind)].push_back(line);
        ++expected.linesRead;
        continue;
      }
      expected.stop = convert::MALFORMED_LINE;
      expected.stopWords = reading.flaw;
      continue;
    case Reading::Blank:
      ++expected.linesRead;
      continue;
    case Reading::Words:
      break;
    }
    const Kind kind = kindOf(reading.words);
    if (kind != OBSERVATION) {
      leftOut.lines[kind].push_back(line);
      ++expected.linesRead;
      continue;
    }
    const ObservationResult observation = readLineMeaning(reading, line);
    if (observation.stop) {
      expected.stop = observation.stop;
      expected.stopWords = observation.stopWords;
      continue;
    }
    ++observations;
    expected.report += observation.reportLine;
    ++expected.linesRead;
  }
  if (expected.stop)
    return expected;
  if (observations > 0) {
    if (leftOut.count() > 0)
      expected.notice =
          (leftOut.count() == 1
               ? std::string("1 line is not an observation and is not in the report: ")
               : std::to_string(leftOut.count()) +
                     " lines are not observations and are not in the report: ") +
          leftOut.kinds();
    return expected;
  }
  if (leftOut.count() > 0) {
    expected.stop = convert::NO_OBSERVATION_LINE;
    expected.stopWords = "no observation lines: " + leftOut.kinds();
    return expected;
  }
  expected.notice = std::string(convert::NOTHING_TO_CONVERT_NOTICE);
  return expected;
}

// The error report of a stop in pass 2 with its words: the usual words'
// part that says what it may mean follows them.
std::string errorReportOf(textio::ErrorNumber number, const std::string &words) {
  const std::string usual(convert::errorMessage(number));
  const std::size_t reason = usual.find(" - ");
  return "\r\nrun-time error F" + std::to_string(static_cast<int>(number)) +
         ": READ(in.gsi)\r\n- " + words +
         (reason == std::string::npos ? std::string() : usual.substr(reason)) + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string image(reinterpret_cast<const char *>(data), size);
  testing_support::FakePlatform platform;
  platform.addFile("in.gsi", image);
  platform.addFile("scratch", "'99999999',1.00000,1.00000,1.000,1.000\r\n");
  platform.addFile("out.csv", "an earlier report\r\n");
  platform.setStandardInput({"in.gsi\nout.csv\n"});
  const testing_support::ProgramRun run = testing_support::runProgram(platform);

  require(run.exitStatus == 0 || run.exitStatus == 1,
          "exit status " + std::to_string(run.exitStatus));
  require(platform.openHandleCount() == 0, "a handle is left open");
  require(platform.contents("in.gsi") == image, "the GSI file changed");

  const std::string report = platform.contents("out.csv");
  require(report.size() % REPORT_RECORD == 0, "the report holds a part of a line");
  const Expected expected = convertImage(image);
  for (std::size_t at = 0; at < report.size() && at < expected.report.size(); at += REPORT_RECORD) {
    const std::string line = report.substr(at, REPORT_RECORD);
    const std::string wanted = expected.report.substr(at, REPORT_RECORD);
    require(line == wanted, "report line " + std::to_string(at / REPORT_RECORD + 1) + " is '" +
                                line + "', the reading gives '" + wanted + "'");
  }
  require(report.size() == expected.report.size(),
          "the report has " + std::to_string(report.size() / REPORT_RECORD) +
              " lines, the reading gives " +
              std::to_string(expected.report.size() / REPORT_RECORD));
  const std::string scratch = platform.contents("scratch");
  std::size_t records = 0;
  for (std::size_t end = scratch.find("\r\n"); end != std::string::npos;
       end = scratch.find("\r\n", end + 2))
    ++records;
  require(records == expected.linesRead && scratch.ends_with("\r\n") == (records > 0),
          "scratch holds " + std::to_string(records) + " records for " +
              std::to_string(expected.linesRead) + " lines read");

  if (!expected.stop) {
    require(run.exitStatus == 0,
            "status 1 where the reading converts it all: " + run.standardError);
    const std::string notice = expected.notice.empty() ? "" : "\r\n" + expected.notice + "\r\n";
    require(run.standardError == notice,
            "standard error is '" + run.standardError + "', the reading gives '" + notice + "'");
    return 0;
  }
  require(run.exitStatus == 1, "status 0 where the reading stops: " + expected.stopWords);
  const std::string errorReport = errorReportOf(*expected.stop, expected.stopWords);
  require(run.standardError == errorReport,
          "error report '" + run.standardError + "', the reading gives '" + errorReport + "'");
  return 0;
}
