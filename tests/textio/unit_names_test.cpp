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

TEST(ClassifyFileName, TellsDevicesFromFileNamesByEachPlatformsRule) {
  // A bare reserved name is its device on both; with an extension, only
  // Windows keeps some of them devices.
  struct Case {
    std::string input;
    std::string name;
    std::optional<DeviceName> device;
    bool deviceOnPosix;
  };
  const Case cases[] = {
      {"con", "con", DeviceName::Console, true},
      {"CON", "CON", DeviceName::Console, true},
      {"CON.TXT", "CON", DeviceName::Console, false},
      {"con.txt", "con", DeviceName::Console, false},
      {"con.gsi", "con", DeviceName::Console, false},
      {"con.", "con", DeviceName::Console, false},
      {"CON.", "CON", DeviceName::Console, false},
      {"USER", "CON", DeviceName::Console, true},
      {"user", "CON", DeviceName::Console, true},
      {"user.gsi", "user.gsi", std::nullopt, false},
      {"err", "err", DeviceName::StandardError, true},
      {"err.", "err", DeviceName::StandardError, false},
      {"nul.", "nul", DeviceName::Null, false},
      {"aux.", "aux", DeviceName::Com1, false},
      {"user.", "CON", DeviceName::Console, false},
      {"lpt1.", "lpt1", DeviceName::Lpt1, false},
      {"err.txt", "err.txt", std::nullopt, false},
      {"nul.dat", "nul", DeviceName::Null, false},
      {"nul.csv", "nul", DeviceName::Null, false},
      {"aux", "aux", DeviceName::Com1, true},
      {"aux.csv", "aux", DeviceName::Com1, false},
      {"line", "line", DeviceName::Com1, true},
      {"line.dat", "line.dat", std::nullopt, false},
      {"Com1.log", "Com1", DeviceName::Com1, false},
      {"com1.csv", "com1", DeviceName::Com1, false},
      {"com4", "com4", DeviceName::Com4, true},
      {"prn.out", "prn", DeviceName::Lpt1, false},
      {"Prn.txt", "Prn", DeviceName::Lpt1, false},
      {"lpt1", "lpt1", DeviceName::Lpt1, true},
      {"lpt2.txt", "lpt2.txt", std::nullopt, false},
      {"LPT3", "LPT3", DeviceName::Lpt3, true},
      {"con.txt.bak", "con.txt.bak", std::nullopt, false},
      {"dir/con", "dir/con", std::nullopt, false},
      {"./nul", "./nul", std::nullopt, false},
      {"a.con", "a.con", std::nullopt, false},
      {"cons", "cons", std::nullopt, false},
      {"com5", "com5", std::nullopt, false},
      {"scratch", "scratch", std::nullopt, false},
      // Windows's own device names take a colon after them there.
      {"NUL:", "NUL", DeviceName::Null, false},
      {"prn:", "prn", DeviceName::Lpt1, false},
      {"CON:", "CON", DeviceName::Console, false},
      {"aux:", "aux", DeviceName::Com1, false},
      {"com4:", "com4", DeviceName::Com4, false},
      {"LPT2:", "LPT2", DeviceName::Lpt2, false},
      {"user:", "user:", std::nullopt, false},
      {"err:", "err:", std::nullopt, false},
      {"line:", "line:", std::nullopt, false},
      {"nul::", "nul::", std::nullopt, false},
      {":nul", ":nul", std::nullopt, false},
  };
  for (const Case &item : cases) {
    const NameMeaning windows = classifyFileName(item.input, NameRules::Windows);
    EXPECT_EQ(windows.name, item.name) << "Windows: " << item.input;
    EXPECT_EQ(windows.device, item.device) << "Windows: " << item.input;
    const NameMeaning posix = classifyFileName(item.input, NameRules::Posix);
    EXPECT_EQ(posix.device, item.deviceOnPosix ? item.device : std::nullopt)
        << "POSIX: " << item.input;
    EXPECT_EQ(posix.name, item.deviceOnPosix ? item.name : item.input) << "POSIX: " << item.input;
  }
}

TEST(SystemPortSpelling, WindowsTakesComAndLptWithOneDigitForItsPortsAnywhere) {
  struct Case {
    std::string_view name;
    bool port;
  };
  const Case cases[] = {
      {"COM5", true},     {"com9", true},         {"lpt1.txt", true},
      {"LPT0", true},     {"com5.csv", true},     {"dir\\com7.gsi", true},
      {"c:com3", true},   {"a/lpt2.x.y", true},   {"com5 .csv", true},
      {"com10", false},   {"com", false},         {"comx", false},
      {"xcom5", false},   {"com5a.csv", false},   {"nul", false},
      {"con.txt", false}, {"com5\\r.csv", false}, {"", false},
  };
  for (const Case &item : cases) {
    EXPECT_EQ(textio::isSystemPortSpelling(item.name, NameRules::Windows), item.port) << item.name;
    EXPECT_FALSE(textio::isSystemPortSpelling(item.name, NameRules::Posix)) << item.name;
  }
}

TEST(ClassifyFileName, TheBuildsOwnRuleIsItsPlatforms) {
#ifdef _WIN32
  EXPECT_EQ(NATIVE_NAME_RULES, NameRules::Windows);
#else
  EXPECT_EQ(NATIVE_NAME_RULES, NameRules::Posix);
#endif
  EXPECT_EQ(classifyFileName("aux.csv").device.has_value(),
            NATIVE_NAME_RULES == NameRules::Windows);
}

} // namespace
} // namespace textio
