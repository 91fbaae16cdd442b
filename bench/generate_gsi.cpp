// Writes a well-formed GSI file of a given number of lines for the
// benchmarks: seven words per line (point id, the two angles, the slope
// distance, word 51, the target height, word 88), CR LF after each. GSI-8
// lines are seven 16-column words; with --gsi16 the same observations are
// written as GSI-16 lines, a '*' and seven 24-column words whose sixteen
// data characters hold the same values with leading zeros, so that both
// files give the same report. The values come from a fixed linear
// congruential sequence, so every run with the same line count writes the
// same bytes.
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

int usage() {
  std::fprintf(stderr, "usage: generate_gsi [--gsi16] LINES FILE\n");
  return 2;
}

} // namespace

int main(int argumentCount, char **arguments) {
  const bool gsi16 = argumentCount > 1 && std::strcmp(arguments[1], "--gsi16") == 0;
  if (gsi16) {
    --argumentCount;
    ++arguments;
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
