// Splitting a line into word tokens and judging what it may be left out as.
#include "convert/unusual_line.h"

namespace convert {
namespace {

constexpr char GSI16_MARK = '*';
constexpr int POINT_INDEX = 11;
// The sign stands after the index and at most four information characters.
constexpr std::size_t FIRST_SIGN_COLUMN = 2;
constexpr std::size_t LAST_SIGN_COLUMN = FIRST_SIGN_COLUMN + WordToken::FULL_INFORMATION;

bool isDigit(char byte) {
  return static_cast<unsigned char>(byte - '0') <= 9;
}

std::optional<WordToken> wordToken(std::string_view token) {
  if (token.size() < FIRST_SIGN_COLUMN + 2 || !isDigit(token[0]) || !isDigit(token[1]))
    return std::nullopt;
  for (std::size_t sign = FIRST_SIGN_COLUMN; sign <= LAST_SIGN_COLUMN && sign + 1 < token.size();
       ++sign) {
    if (token[sign] != '+' && token[sign] != '-')
      continue;
    return WordToken{(token[0] - '0') * 10 + (token[1] - '0'),
                     token.substr(FIRST_SIGN_COLUMN, sign - FIRST_SIGN_COLUMN), token[sign] == '-',
                     token.substr(sign + 1)};
  }
  return std::nullopt;
}

bool holdsMeasurement(int index) {
  return index == 21 || index == 22 || (index >= 31 && index <= 33);
}

} // namespace

bool splitWordTokens(std::string_view bytes, std::vector<WordToken> &tokens) {
  tokens.clear();
  std::size_t at = !bytes.empty() && bytes[0] == GSI16_MARK ? 1 : 0;
  while (at < bytes.size()) {
    if (bytes[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t blank = bytes.find(' ', at);
    const std::size_t end = blank == std::string_view::npos ? bytes.size() : blank;
    const std::optional<WordToken> token = wordToken(bytes.substr(at, end - at));
    if (!token)
      return false;
    tokens.push_back(*token);
    at = end;
  }
  return true;
}

std::optional<LineKind> kindOfUnusualLine(const std::vector<WordToken> &tokens) {
  bool station = false;
  bool coordinate = false;
  bool pointSeen = false;
  for (const WordToken &token : tokens) {
    if (holdsMeasurement(token.index))
      return std::nullopt;
    if (token.index == POINT_INDEX) {
      if (pointSeen)
        return std::nullopt;
      pointSeen = true;
    }
    station |= token.index >= 84 && token.index <= 86;
    coordinate |= token.index >= 81 && token.index <= 83;
  }
  if (station)
    return LineKind::Station;
  if (coordinate)
    return LineKind::Coordinate;
  if (!tokens.empty() && tokens.front().index >= 41 && tokens.front().index <= 49)
    return LineKind::Code;
  return std::nullopt;
}

std::optional<LineKind> kindOfUnusualLine(std::string_view bytes) {
  std::vector<WordToken> tokens;
  if (!splitWordTokens(bytes, tokens))
    return std::nullopt;
  return kindOfUnusualLine(tokens);
}

} // namespace convert
