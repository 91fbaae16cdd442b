// The reserved device names and the rules that tell them from file names.
#include "textio/unit_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace textio {
namespace {

// Whether a reserved name followed by a dot and an extension still denotes
// its device. On Windows the system decides, and these are its rules for
// the names it knows (con.txt is the console there; lpt1.txt, err.txt and
// user.gsi are files); on POSIX only a bare reserved name is a device, so
// that aux.csv, nul.csv or nul. is always a file of that name: the system
// keeps a trailing dot as part of the name there.
enum class WithExtension { FileEverywhere, DeviceOnWindows };

struct ReservedName {
  std::string_view name;
  DeviceName device;
  WithExtension withExtension;
};

constexpr std::array RESERVED_NAMES = std::to_array<ReservedName>({
    {"CON", DeviceName::Console, WithExtension::DeviceOnWindows},
    {"USER", DeviceName::Console, WithExtension::FileEverywhere},
    {"ERR", DeviceName::StandardError, WithExtension::FileEverywhere},
    {"NUL", DeviceName::Null, WithExtension::DeviceOnWindows},
    {"COM1", DeviceName::Com1, WithExtension::DeviceOnWindows},
    {"AUX", DeviceName::Com1, WithExtension::DeviceOnWindows},
    {"LINE", DeviceName::Com1, WithExtension::FileEverywhere},
    {"COM2", DeviceName::Com2, WithExtension::DeviceOnWindows},
    {"COM3", DeviceName::Com3, WithExtension::DeviceOnWindows},
    {"COM4", DeviceName::Com4, WithExtension::DeviceOnWindows},
    {"PRN", DeviceName::Lpt1, WithExtension::DeviceOnWindows},
    {"LPT1", DeviceName::Lpt1, WithExtension::FileEverywhere},
    {"LPT2", DeviceName::Lpt2, WithExtension::FileEverywhere},
    {"LPT3", DeviceName::Lpt3, WithExtension::FileEverywhere},
    {"LPT4", DeviceName::Lpt4, WithExtension::FileEverywhere},
});

std::string upperCase(std::string_view text) {
  std::string result(text);
  // The byte is taken as unsigned because toupper is undefined for a negative char other than EOF.
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char byte) { return static_cast<char>(std::toupper(byte)); });
  return result;
}

const ReservedName *reservedName(std::string_view stem) {
  const std::string upper = upperCase(stem);
  for (const ReservedName &reserved : RESERVED_NAMES) {
    if (reserved.name == upper)
      return &reserved;
  }
  return nullptr;
}

bool deviceWithExtension(const ReservedName &reserved, NameRules rules) {
  return rules == NameRules::Windows && reserved.withExtension == WithExtension::DeviceOnWindows;
}

// Windows takes a device name of its own with a colon after it, as NUL: or
// PRN:, for the device. USER, ERR and LINE are this program's names alone.
bool isSystemDeviceWithColon(std::string_view prepared, NameRules rules) {
  if (rules != NameRules::Windows || !prepared.ends_with(':'))
    return false;
  const ReservedName *reserved = reservedName(prepared.substr(0, prepared.size() - 1));
  return reserved && reserved->name != "USER" && reserved->name != "ERR" &&
         reserved->name != "LINE";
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

NameMeaning classifyFileName(std::string prepared, NameRules rules) {
  if (isSystemDeviceWithColon(prepared, rules))
    prepared.pop_back();
  const std::size_t dot = prepared.rfind('.');
  const std::string_view stem = std::string_view(prepared).substr(0, dot);
  const ReservedName *reserved = reservedName(stem);
  if (!reserved)
    return {std::move(prepared), std::nullopt};
  // Windows drops a trailing dot from a name, so con. is con there; a
  // POSIX name keeps it, so any dot at all makes a file name.
  const bool hasDot = dot != std::string::npos;
  const bool hasExtension = hasDot && dot + 1 < prepared.size();
  if (rules == NameRules::Posix && hasDot)
    return {std::move(prepared), std::nullopt};
  if (hasExtension && !deviceWithExtension(*reserved, rules))
    return {std::move(prepared), std::nullopt};
  // USER is the console, under the console's own name.
  if (reserved->name == "USER")
    return {"CON", reserved->device};
  return {std::string(stem), reserved->device};
}

bool isSystemPortSpelling(std::string_view name, NameRules rules) {
  if (rules != NameRules::Windows)
    return false;
  const std::size_t folderEnd = name.find_last_of("\\/:");
  std::string_view last = folderEnd == std::string_view::npos ? name : name.substr(folderEnd + 1);
  last = last.substr(0, last.find('.'));
  while (last.ends_with(' '))
    last.remove_suffix(1);
  if (last.size() != 4 || !std::isdigit(static_cast<unsigned char>(last[3])))
    return false;
  const std::string kind = upperCase(last.substr(0, 3));
  return kind == "COM" || kind == "LPT";
}

} // namespace textio
