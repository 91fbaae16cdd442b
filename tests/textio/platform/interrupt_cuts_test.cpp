// The table of files that an ending interrupt cuts: each file with its own
// length, a length moved by naming the file again, a file taken out, a slot
// used again, and no more files than the table holds.
#include <gtest/gtest.h>

#include <map>

#include "textio/platform/interrupt_cuts.h"

namespace {

using Cuts = textio::InterruptCuts<int, -1>;

std::map<int, std::uint64_t> cutsOf(const Cuts &cuts) {
  std::map<int, std::uint64_t> seen;
  cuts.cutEach([&](int handle, std::uint64_t length) { seen[handle] = length; });
  return seen;
}

TEST(InterruptCutsTest, EachFileIsCutToItsOwnLastLength) {
  Cuts cuts;
  EXPECT_TRUE(cutsOf(cuts).empty());
  EXPECT_TRUE(cuts.cut(3, 0));
  EXPECT_TRUE(cuts.cut(4, 18));
  EXPECT_TRUE(cuts.cut(3, 1020));
  EXPECT_EQ(cutsOf(cuts), (std::map<int, std::uint64_t>{{3, 1020}, {4, 18}}));
  cuts.stop(3);
  cuts.stop(9);
  EXPECT_EQ(cutsOf(cuts), (std::map<int, std::uint64_t>{{4, 18}}));
  // The slot that 3 left takes another file, with that file's length.
  EXPECT_TRUE(cuts.cut(5, 7));
  EXPECT_EQ(cutsOf(cuts), (std::map<int, std::uint64_t>{{4, 18}, {5, 7}}));
}

TEST(InterruptCutsTest, AFileBeyondTheEightIsNotCut) {
  Cuts cuts;
  for (int handle = 10; handle < 18; ++handle)
    EXPECT_TRUE(cuts.cut(handle, 100));
  EXPECT_FALSE(cuts.cut(18, 100));
  EXPECT_TRUE(cuts.cut(17, 200)) << "a file already held still moves";
  EXPECT_EQ(cutsOf(cuts).size(), 8u);
  EXPECT_EQ(cutsOf(cuts).count(18), 0u);
  EXPECT_EQ(cutsOf(cuts).at(17), 200u);
  cuts.stop(10);
  EXPECT_TRUE(cuts.cut(18, 300));
  EXPECT_EQ(cutsOf(cuts).at(18), 300u);
}

} // namespace
