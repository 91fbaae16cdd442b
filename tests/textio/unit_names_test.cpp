// File-name preparation and the reserved device names.
#include "textio/unit_names.h"

#include <gtest/gtest.h>

namespace textio {
namespace {

TEST(PrepareFileName, TakesBytesBeforeTheFirstNulAndTrimsOnlyBlanksCuttingNothing) {
  struct Case {
    std::string input;
    std::string expected;
  };
  // The rows holding a NUL pass their length, because a string made from the literal alone would
  // stop at that NUL. The cut comes before the trim: "  x \0 y" first becomes "  x " and then "x",
  // whereas trimming first would leave a blank after the x.
  const Case cases[] = {
      {"scratch" + std::string(105, ' '), "scratch"},
      {"  a b  ", "a b"},
      {"Data.GSI", "Data.GSI"},
      {std::string("name\0rest", 9), "name"},
      {std::string("  x \0 y", 7), "x"},
      {std::string(112, '\0'), ""},
      {std::string(112, ' '), ""},
      {"\tname\t ", "\tname\t"},
      // Never cut: the open refuses a name longer than it takes.
      {std::string(300, 'a'), std::string(300, 'a')},
      {std::string(258, 'b') + "  c", std::string(258, 'b') + "  c"},
  };
  for (const Case &item : cases)
    EXPECT_EQ(prepareFileName(item.input), item.expected) << "input: " << item.input;
}

TEST(ClassifyFileName, TellsDevicesFromFileNames) {
  struct Case {
    std::string input;
    // For a device this is the input without its dot and extension, in the input's own case, but
    // user in either case gives "CON".
    std::string name;
    // Empty for an ordinary file name, whose name then equals the whole input.
    std::optional<DeviceName> device;
  };
  // An extension does not count alike for every word: "nul.dat" and "prn.out" are still devices,
  // while "err.txt", "line.dat" and "lpt2.txt" are files. A second extension or a directory in
  // front also makes a file.
  const Case cases[] = {
      {"con", "con", DeviceName::Console},
      {"CON", "CON", DeviceName::Console},
      {"CON.TXT", "CON", DeviceName::Console},
      {"con.txt", "con", DeviceName::Console},
      {"con.", "con", DeviceName::Console},
      {"USER", "CON", DeviceName::Console},
      {"user", "CON", DeviceName::Console},
      {"user.gsi", "user.gsi", std::nullopt},
      {"err", "err", DeviceName::StandardError},
      {"err.", "err", DeviceName::StandardError},
      {"err.txt", "err.txt", std::nullopt},
      {"nul.dat", "nul", DeviceName::Null},
      {"aux", "aux", DeviceName::Com1},
      {"line", "line", DeviceName::Com1},
      {"line.dat", "line.dat", std::nullopt},
      {"Com1.log", "Com1", DeviceName::Com1},
      {"com4", "com4", DeviceName::Com4},
      {"prn.out", "prn", DeviceName::Lpt1},
      {"lpt1", "lpt1", DeviceName::Lpt1},
      {"lpt2.txt", "lpt2.txt", std::nullopt},
      {"LPT3", "LPT3", DeviceName::Lpt3},
      {"con.txt.bak", "con.txt.bak", std::nullopt},
      {"dir/con", "dir/con", std::nullopt},
      {"./nul", "./nul", std::nullopt},
      {"a.con", "a.con", std::nullopt},
      {"cons", "cons", std::nullopt},
      {"com5", "com5", std::nullopt},
      {"scratch", "scratch", std::nullopt},
  };
  for (const Case &item : cases) {
    const NameMeaning meaning = classifyFileName(item.input);
    // The name is checked beside the device because several words share one device, as aux, line
    // and Com1.log do.
    EXPECT_EQ(meaning.name, item.name) << "input: " << item.input;
    EXPECT_EQ(meaning.device, item.device) << "input: " << item.input;
  }
}

} // namespace
} // namespace textio
