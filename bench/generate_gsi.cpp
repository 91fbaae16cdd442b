// Writes a well-formed GSI file of a given number of lines for the
// benchmarks: seven words per line (point id, the two angles, the slope
// distance, word 51, the target height, word 88), CR LF after each. GSI-8
// lines are seven 16-column words; with --gsi16 the same observations are
// written as GSI-16 lines, a '*' and seven 24-column words whose sixteen
// data characters hold the same values with leading zeros, so that both
// files give the same report. The values come from a fixed linear
// congruential sequence, so every run with the same line count writes the
// same bytes.
//
// With --realistic the lines are shaped as instruments write them: lengths
// in mm (unit 0), 1/10 mm (unit 6, 3 lines in 8) and 1/100 mm (unit 8, 1 in
// 8); 1 value in 100 negative; 1 line in 10 without its last blank; 1 id in
// 4 with letters (GSI-16 ids padded with zeros to 16); in GSI-16, slope
// distances of up to ten digits; 1 target height in 20 over 10 m; and a
// station line every 50 lines and a code line every 40 among the
// observations.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::uint64_t ANGLE_LIMIT = 100'000'000; // 8 data digits: up to 99999999
constexpr std::uint64_t DISTANCE_LIMIT = 10'000'000;
constexpr std::uint64_t HEIGHT_LIMIT = 10'000;

class Sequence {
public:
  std::uint64_t below(std::uint64_t limit) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state_ >> 24) % limit;
  }

private:
  std::uint64_t state_ = 20240601;
};

// One word: index, four information characters, sign, the value in 8 or 16
// data digits with leading zeros, blank.
void appendWord(std::string &line, int dataDigits, const char *index, const char *information,
                std::uint64_t value) {
  char word[32];
  std::snprintf(word, sizeof word, "%s%s+%0*llu ", index, information, dataDigits,
                static_cast<unsigned long long>(value));
  line += word;
}

// One word with a sign of its own: '-' for 1 value in 100.
void appendSignedWord(std::string &line, Sequence &sequence, int dataDigits, const char *index,
                      const char *information, std::uint64_t value) {
  char word[40];
  const char sign = sequence.below(100) == 0 ? '-' : '+';
  std::snprintf(word, sizeof word, "%s%s%c%0*llu ", index, information, sign, dataDigits,
                static_cast<unsigned long long>(value));
  line += word;
}

// A word whose data are text, right-justified in the data columns and
// padded with zeros: an id with letters, a code.
void appendTextWord(std::string &line, int dataDigits, const char *index, const char *information,
                    const std::string &text) {
  line += index;
  line += information;
  line += '+';
  line.append(static_cast<std::size_t>(dataDigits) - text.size(), '0');
  line += text;
  line += ' ';
}

// The point id: digits, or 1 in 4 letters and digits ("BP0412", "GDEM5415").
std::string pointId(Sequence &sequence, unsigned long long number) {
  char text[24];
  switch (sequence.below(8)) {
  case 0:
    std::snprintf(text, sizeof text, "BP%04llu", number % 10000);
    return text;
  case 1:
    std::snprintf(text, sizeof text, "GDEM%04llu", number % 10000);
    return text;
  default:
    std::snprintf(text, sizeof text, "%llu", number % ANGLE_LIMIT);
    return text;
  }
}

// The unit digit of a length: 0 (mm) 4 in 8, 6 (1/10 mm) 3 in 8, 8
// (1/100 mm) 1 in 8; and how many times finer than a mm it counts.
char lengthUnit(Sequence &sequence, std::uint64_t &scale) {
  const std::uint64_t draw = sequence.below(8);
  if (draw < 4) {
    scale = 1;
    return '0';
  }
  if (draw < 7) {
    scale = 10;
    return '6';
  }
  scale = 100;
  return '8';
}

void appendRealisticLine(std::string &line, Sequence &sequence, bool gsi16,
                         unsigned long long number) {
  const int digits = gsi16 ? 16 : 8;
  if (gsi16)
    line += '*';
  if (number % 50 == 0) {
    // A station line: its coordinates, the target and instrument heights.
    appendTextWord(line, digits, "11", "0001", std::to_string(number % ANGLE_LIMIT));
    appendSignedWord(line, sequence, digits, "84", "..10", sequence.below(10'000'000));
    appendSignedWord(line, sequence, digits, "85", "..10", sequence.below(10'000'000));
    appendSignedWord(line, sequence, digits, "86", "..10", sequence.below(1'000'000));
    appendWord(line, digits, "87", "..10", sequence.below(3000));
    appendWord(line, digits, "88", "..10", 1000 + sequence.below(1000));
  } else if (number % 40 == 0) {
    // A code block.
    appendWord(line, digits, "41", "0004", 21);
    appendTextWord(line, digits, "42", "....", "BP04");
    appendWord(line, digits, "43", "....", sequence.below(10000));
  } else {
    appendTextWord(line, digits, "11", "0001", pointId(sequence, number));
    appendSignedWord(line, sequence, digits, "21", ".322", sequence.below(40'000'000));
    appendSignedWord(line, sequence, digits, "22", ".322", sequence.below(40'000'000));
    std::uint64_t scale = 1;
    char information[8] = "..00";
    information[3] = lengthUnit(sequence, scale);
    // Up to 3 km, under 1 km in 1/100 mm, which fills a GSI-8 word; GSI-16
    // distances in 1/100 mm reach ten digits, up to 10 km.
    const std::uint64_t distance = gsi16 && scale == 100 ? sequence.below(1'000'000'000)
                                   : scale == 100        ? sequence.below(1'000'000) * scale
                                                         : sequence.below(3'000'000) * scale;
    appendSignedWord(line, sequence, digits, "31", information, distance);
    appendWord(line, digits, "51", "..1.", 0);
    information[3] = lengthUnit(sequence, scale);
    // 1 target height in 20 over 10 m.
    const std::uint64_t height =
        sequence.below(20) == 0 ? 10'000 + sequence.below(20'000) : sequence.below(3000);
    appendSignedWord(line, sequence, digits, "87", information, height * scale);
    appendWord(line, digits, "88", "..10", 1000 + sequence.below(1000));
  }
  // 1 line in 10 without its last blank.
  if (sequence.below(10) == 0)
    line.pop_back();
}

int usage() {
  std::fprintf(stderr, "usage: generate_gsi [--gsi16] [--realistic] LINES FILE\n");
  return 2;
}

} // namespace

int main(int argumentCount, char **arguments) {
  bool gsi16 = false;
  bool realistic = false;
  for (; argumentCount > 1 && arguments[1][0] == '-'; --argumentCount, ++arguments) {
    if (std::strcmp(arguments[1], "--gsi16") == 0)
      gsi16 = true;
    else if (std::strcmp(arguments[1], "--realistic") == 0)
      realistic = true;
    else
      return usage();
  }
  if (argumentCount != 3)
    return usage();
  const unsigned long long lines = std::strtoull(arguments[1], nullptr, 10);
  std::FILE *file = std::fopen(arguments[2], "wb");
  if (!file) {
    std::perror(arguments[2]);
    return 1;
  }
  const int digits = gsi16 ? 16 : 8;
  Sequence sequence;
  std::string line;
  for (unsigned long long number = 1; number <= lines; ++number) {
    line.clear();
    if (realistic) {
      appendRealisticLine(line, sequence, gsi16, number);
      line += "\r\n";
      std::fwrite(line.data(), 1, line.size(), file);
      continue;
    }
    if (gsi16)
      line += '*';
    appendWord(line, digits, "11", "....", number % ANGLE_LIMIT);
    appendWord(line, digits, "21", ".324", sequence.below(ANGLE_LIMIT));
    appendWord(line, digits, "22", ".324", sequence.below(ANGLE_LIMIT));
    appendWord(line, digits, "31", "..00", sequence.below(DISTANCE_LIMIT));
    appendWord(line, digits, "51", "....", 0);
    appendWord(line, digits, "87", "..10", sequence.below(HEIGHT_LIMIT));
    appendWord(line, digits, "88", "..10", 0);
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), file);
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
