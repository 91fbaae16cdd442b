// What a run of the program is expected to show, shared by the end-to-end
// tests of every platform build: the dialogue's bytes, the bundled example
// and its report, the fixtures, the first line of an error report.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace end_to_end {

inline const std::string ASTERISKS(49, '*');
inline const std::string BANNER = ASTERISKS +
                                  " \r\nLeitura de ficheiros GSI gerados pelo TC307/KV380 \r\n" +
                                  ASTERISKS + " \r\n\r\n";
// With standard input or output redirected, each prompt is followed by the
// one-blank record written whole behind it.
inline const std::string REDIRECTED_DIALOGUE =
    BANNER + "Nome do ficheiro de input:  \r\nNome do ficheiro de output:  \r\n";
// On a terminal the answers stand on the prompt lines.
inline const std::string TERMINAL_DIALOGUE =
    BANNER + "Nome do ficheiro de input: \r\nNome do ficheiro de output: \r\n";

// A file of examples/, byte for byte.
inline std::string example(const std::string &name) {
  std::ifstream file(std::filesystem::path(GSI2CSV_EXAMPLES) / name, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// A file of tests/fixtures/, byte for byte.
inline std::string fixture(const std::string &name) {
  std::ifstream file(std::filesystem::path(GSI2CSV_FIXTURES) / name, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// The example with point ids that hold apostrophes, at the end of the first
// line's id and inside the second's, and the report it must give.
struct QuotedExample {
  std::string gsi;
  std::string report;
};
inline QuotedExample quotedExample() {
  QuotedExample quoted{example("station.gsi"), example("station.csv")};
  quoted.gsi.replace(7, 8, "0000100'");
  quoted.gsi.replace(quoted.gsi.find("\r\n") + 2 + 7, 8, "00'01002");
  quoted.report.replace(4, 8, "0000100'");
  quoted.report.replace(quoted.report.find("\r\n") + 2 + 4, 8, "00'01002");
  return quoted;
}

// "run-time error F6416: OPEN(name)" from the bytes of an error report.
inline std::string firstReportLine(const std::string &standardError) {
  if (standardError.size() < 2)
    return standardError;
  return standardError.substr(2, standardError.find('\r', 2) - 2);
}

} // namespace end_to_end
