// The reserved device names and the rules that tell them from file names.
#include "textio/unit_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace textio {
namespace {

struct ReservedName {
  std::string_view name;
  DeviceName device;
};

// Entries must be upper case and 3 or 4 characters long: the lookup compares them with an
// upper-cased stem, and classifyFileName looks up no other length. Several names may share one
// device, as AUX, LINE and COM1 do.
constexpr std::array RESERVED_NAMES = std::to_array<ReservedName>({
    {"CON", DeviceName::Console},
    {"ERR", DeviceName::StandardError},
    {"NUL", DeviceName::Null},
    {"COM1", DeviceName::Com1},
    {"AUX", DeviceName::Com1},
    {"LINE", DeviceName::Com1},
    {"COM2", DeviceName::Com2},
    {"COM3", DeviceName::Com3},
    {"COM4", DeviceName::Com4},
    {"PRN", DeviceName::Lpt1},
    {"LPT1", DeviceName::Lpt1},
    {"LPT2", DeviceName::Lpt2},
    {"LPT3", DeviceName::Lpt3},
    {"LPT4", DeviceName::Lpt4},
});

std::string upperCase(std::string_view text) {
  std::string result(text);
  // The byte is taken as unsigned because toupper is undefined for a negative char other than EOF.
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char byte) { return static_cast<char>(std::toupper(byte)); });
  return result;
}

std::optional<DeviceName> reservedDevice(std::string_view stem) {
  const std::string upper = upperCase(stem);
  for (const ReservedName &reserved : RESERVED_NAMES) {
    if (reserved.name == upper)
      return reserved.device;
  }
  return std::nullopt;
}

// The stem must not be empty, since front() reads its first byte; the caller has already held it
// to 3 or 4.
bool beginsWithExceptedLetter(std::string_view stem) {
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(stem.front())));
  return first == 'E' || first == 'L' || first == 'U';
}

} // namespace

std::string_view withoutOuterBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text that is empty or all blanks ends here; substr would throw if given npos as its start.
  if (first == std::string_view::npos)
    return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string prepareFileName(std::string_view name) {
  // The cut comes before the trim, so blanks that stood before the NUL go too. Without a NUL, find
  // gives npos and min keeps the whole name.
  return std::string(withoutOuterBlanks(name.substr(0, std::min(name.find('\0'), name.size()))));
}

NameMeaning classifyFileName(std::string prepared) {
  if (upperCase(prepared) == "USER")
    prepared = "CON";
  const std::size_t dot = prepared.rfind('.');
  // Without a dot, rfind gives npos and the stem is the whole name. "con.a.txt" has the stem
  // "con.a", too long for a device.
  const std::string_view stem = std::string_view(prepared).substr(0, dot);
  if (stem.size() != 3 && stem.size() != 4)
    return {std::move(prepared), std::nullopt};
  const std::optional<DeviceName> device = reservedDevice(stem);
  if (!device)
    return {std::move(prepared), std::nullopt};
  // A dot at the very end is no extension: "ERR." has its dot at 3 and size 4, so it stays the
  // device.
  const bool hasExtension = dot != std::string::npos && dot + 1 < prepared.size();
  if (hasExtension && beginsWithExceptedLetter(stem))
    return {std::move(prepared), std::nullopt};
  // The stem keeps the case it was given in, so "con.txt" is named "con".
  return {std::string(stem), device};
}

} // namespace textio
