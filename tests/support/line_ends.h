// The lines of a text whose lines end in CR LF, with another line end in
// place of each CR LF: for checking that LF and CR alone read as CR LF does.
#pragma once

#include <string>

namespace testing_support {

inline std::string withLineEnds(const std::string &crLfLines, const std::string &lineEnd) {
  std::string lines;
  for (std::size_t at = 0; at < crLfLines.size();) {
    const std::size_t end = crLfLines.find("\r\n", at);
    lines += crLfLines.substr(at, end - at) + lineEnd;
    at = end + 2;
  }
  return lines;
}

} // namespace testing_support
