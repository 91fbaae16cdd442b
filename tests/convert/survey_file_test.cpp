// The rule that tells a survey from a report by its first line that
// carries anything, however far into the file, the file read in blocks.
#include "convert/survey_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct Case {
  std::string bytes;
  bool survey;
};

// The file's bytes given blockSize at a time, as a file read in blocks;
// calls and largest count what the rule asked for.
struct BlockFile {
  std::string bytes;
  std::size_t blockSize;
  std::size_t offset = 0;
  std::size_t calls = 0;
  std::size_t largestBuffer = 0;

  textio::ReadNextBytes reader() {
    return [this](std::span<char> buffer) {
      ++calls;
      largestBuffer = std::max(largestBuffer, buffer.size());
      const std::size_t count = std::min({blockSize, buffer.size(), bytes.size() - offset});
      std::memcpy(buffer.data(), bytes.data() + offset, count);
      offset += count;
      return count;
    };
  }
};

bool judgedInBlocks(const std::string &bytes, std::size_t blockSize) {
  BlockFile file{bytes, blockSize};
  return convert::beginsAsGsiFile(file.reader());
}

TEST(SurveyFile, OnlyAFirstLineThatBeginsAsAGsiWordIsASurvey) {
  const Case cases[] = {
      {"110001+00001001 21.324+09000000 \r\n", true},
      {"*110001+0000000000001001 \r\n", true},
      {"410002-00000001\n", true},
      {"11ABCD+", true},
      {"\xEF\xBB\xBF"
       "110001+00001001\r\n",
       true},
      {"\r\n\r\n  \t \n\r110001+00001001\r\n", true},
      {"\xEF\xBB\xBF"
       "\n \n*110001+0000000000001001\n",
       true},
      // Not the start of a GSI line.
      {"    00000001,   100.00001,      .00001,20000.001,    1.001\r\n", false},
      {"  110001+00001001\r\n", false},
      {"110001 00001001\r\n", false},
      {"1A0001+00001001\r\n", false},
      {"1100\r\n01+00001001\r\n", false},
      {"110001", false},
      {"**110001+00001001\r\n", false},
      {"point,hz,v\r\n110001+00001001\r\n", false},
      // A mark begun and broken off starts the line.
      {"\xEF\xBB"
       "110001+00001001\r\n",
       false},
      {"\xEF"
       "110001+00001001\r\n",
       false},
      // The word's first seven bytes are enough, even at the file's end.
      {"110001+", true},
      {"*110001+", true},
      {"*110001", false},
      // Nothing that carries anything.
      {"", false},
      {"\xEF\xBB", false},
      {"\xEF\xBB\xBF", false},
      {" \r\n\t\n", false},
  };
  for (const Case &item : cases) {
    EXPECT_EQ(convert::beginsAsGsiFile(item.bytes), item.survey) << item.bytes;
    // Read in blocks of every size, each boundary falling anywhere in the
    // mark, the blanks or the word.
    for (std::size_t block = 1; block <= item.bytes.size(); ++block)
      EXPECT_EQ(judgedInBlocks(item.bytes, block), item.survey) << item.bytes << " by " << block;
  }
}

TEST(SurveyFile, ReadsOnPastEmptyAndBlankLinesHoweverMany) {
  const std::string survey = "110001+00001001 21.324+09000000 \r\n";
  const std::string report = "    00000001,   100.00001,      .00001,20000.001,    1.001\r\n";
  std::string emptyLines;
  for (int line = 0; line < 33000; ++line)
    emptyLines += "\r\n";
  std::string blankLines;
  for (int line = 0; line < 30000; ++line)
    blankLines += "   \t\n";
  const Case cases[] = {
      {emptyLines + survey, true},
      {"\xEF\xBB\xBF" + blankLines + "*110001+0000000000001001 \r\n", true},
      {emptyLines + report, false},
      {blankLines + "  " + survey, false},
      {emptyLines + blankLines, false},
  };
  for (const Case &item : cases) {
    ASSERT_GT(item.bytes.size(), 65536u);
    EXPECT_EQ(convert::beginsAsGsiFile(item.bytes), item.survey);
    for (const std::size_t block : {1u, 4096u, 65536u}) {
      BlockFile file{item.bytes, block};
      EXPECT_EQ(convert::beginsAsGsiFile(file.reader()), item.survey) << block;
      // One block in memory at a time, never the whole file.
      EXPECT_LE(file.largestBuffer, 65536u);
    }
  }
}

TEST(SurveyFile, StopsReadingOnceTheFirstLineDecides) {
  for (const Case &item : {Case{"110001+00001001 " + std::string(200000, 'x'), true},
                           Case{"report line" + std::string(200000, 'x'), false}}) {
    BlockFile file{item.bytes, 100};
    EXPECT_EQ(convert::beginsAsGsiFile(file.reader()), item.survey);
    EXPECT_EQ(file.calls, 1u);
  }
}

} // namespace
