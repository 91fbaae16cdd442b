// The Windows layer's rules that need no system call: which names are
// pipes, and what an open handle's file type makes of it.
#include <gtest/gtest.h>

#include "textio/platform/windows/portable/handle_rules.h"
#include "textio/platform/windows/portable/name_rules.h"

namespace {

using textio::OpenedKind;
using namespace textio::windows_rules;

TEST(WindowsNames, ThePipePrefixInAnyLetterCaseAndWithEitherSlash) {
  for (const std::string_view pipe :
       {"\\\\.\\pipe\\survey", "//./pipe/survey", "\\\\.\\PIPE\\survey", "//./Pipe/survey",
        "\\/.\\pipe/survey"}) {
    EXPECT_TRUE(isPipeName(pipe)) << pipe;
  }
}

TEST(WindowsNames, OtherNamesAreNotPipes) {
  for (const std::string_view name :
       {"pipe\\survey", "\\\\.\\pipe\\", "\\\\.\\pipes\\survey", "\\\\x\\pipe\\survey",
        "\\\\.\\COM5", "..\\pipe\\survey", "\\\\?\\C:\\pipe\\survey", "survey.gsi"}) {
    EXPECT_FALSE(isPipeName(name)) << name;
  }
}

TEST(WindowsNames, AColonOnlyAfterALeadingDriveLetter) {
  for (const std::string_view allowed :
       {"out.csv", "C:out.csv", "c:\\survey\\out.csv", "z:/out.csv", "\\\\?\\C:\\out.csv",
        "//./D:/out.csv", "\\\\server\\share\\out.csv", "\\\\.\\pipe\\a:b"}) {
    EXPECT_FALSE(hasStreamColon(allowed)) << allowed;
  }
  for (const std::string_view refused :
       {"obs10:30.csv", "out.csv:x", "out.csv::$DATA", "C:out.csv:x", "c:\\a:b.csv", "1:out.csv",
        ":out.csv", "ab:out.csv", "\\\\?\\C:\\out.csv:x", "C:\\dir\\D:x"}) {
    EXPECT_TRUE(hasStreamColon(refused)) << refused;
  }
}

TEST(WindowsHandles, TheFileTypeSaysWhatAHandleIs) {
  struct Case {
    std::uint32_t fileType;
    OpenedKind expected;
  };
  const Case cases[] = {
      {FILE_TYPE_DISK_VALUE, OpenedKind::File},
      {FILE_TYPE_DISK_VALUE | FILE_TYPE_REMOTE_VALUE, OpenedKind::File},
      {FILE_TYPE_PIPE_VALUE, OpenedKind::Stream},
      {FILE_TYPE_CHAR_VALUE, OpenedKind::Device},
      {FILE_TYPE_CHAR_VALUE | FILE_TYPE_REMOTE_VALUE, OpenedKind::Device},
      {FILE_TYPE_UNKNOWN_VALUE, OpenedKind::File},
  };
  for (const Case &item : cases)
    EXPECT_EQ(openedKindOfFileType(item.fileType), item.expected) << item.fileType;
}

} // namespace
