// The file types of open handles, as the units are to use them.
#include "textio/platform/windows/portable/handle_rules.h"

namespace textio::windows_rules {

OpenedKind openedKindOfFileType(std::uint32_t fileType) {
  switch (fileType & ~FILE_TYPE_REMOTE_VALUE) {
  case FILE_TYPE_CHAR_VALUE:
    return OpenedKind::Device;
  case FILE_TYPE_PIPE_VALUE:
    return OpenedKind::Stream;
  default:
    return OpenedKind::File;
  }
}

} // namespace textio::windows_rules
