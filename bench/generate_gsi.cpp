// Writes a well-formed GSI-8 file of a given number of lines for the
// benchmarks: seven 16-column words per line (point id, the two angles, the
// slope distance, word 51, the target height, word 88), CR LF after each.
// The values come from a fixed linear congruential sequence, so every run
// with the same line count writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// One word: index, four information characters, sign, eight digits, blank.
void appendWord(std::string &line, const char *index, const char *information,
                std::uint64_t value) {
  char word[17];
  std::snprintf(word, sizeof word, "%s%s+%08llu ", index, information,
                static_cast<unsigned long long>(value));
  line += word;
}

} // namespace

int main(int argumentCount, char **arguments) {
  if (argumentCount != 3) {
    std::fprintf(stderr, "usage: generate_gsi LINES FILE\n");
    return 2;
  }
  const unsigned long long lines = std::strtoull(arguments[1], nullptr, 10);
  std::FILE *file = std::fopen(arguments[2], "wb");
  if (!file) {
    std::perror(arguments[2]);
    return 1;
  }
  Sequence sequence;
  std::string line;
  for (unsigned long long number = 1; number <= lines; ++number) {
    line.clear();
    appendWord(line, "11", "....", number % ANGLE_LIMIT);
    appendWord(line, "21", ".324", sequence.below(ANGLE_LIMIT));
    appendWord(line, "22", ".324", sequence.below(ANGLE_LIMIT));
    appendWord(line, "31", "..00", sequence.below(DISTANCE_LIMIT));
    appendWord(line, "51", "....", 0);
    appendWord(line, "87", "..10", sequence.below(HEIGHT_LIMIT));
    appendWord(line, "88", "..10", 0);
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), file);
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
