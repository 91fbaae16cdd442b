// The Windows layer's rules that need no system call: which names are
// pipes or hidden streams, what an open handle's file type makes of it, and
// which of the system's answers about a file's identity to trust.
#include <gtest/gtest.h>

#include "textio/platform/windows/portable/handle_rules.h"
#include "textio/platform/windows/portable/name_rules.h"

namespace {

using textio::OpenedKind;
using textio::windows_rules::IdentityAnswers;
using namespace textio::windows_rules;

TEST(WindowsNames, EverySpellingOfAPipeInAnyLetterCaseAndWithEitherSlash) {
  for (const std::string_view pipe :
       {"\\\\.\\pipe\\survey", "//./pipe/survey", "\\\\.\\PIPE\\survey", "//./Pipe/survey",
        "\\/.\\pipe/survey", "\\\\?\\pipe\\survey", "//?/PIPE/survey",
        "\\\\localhost\\pipe\\survey", "\\\\LOCALHOST\\Pipe\\survey", "\\\\127.0.0.1\\pipe\\survey",
        "\\\\x\\pipe\\survey", "\\\\?\\UNC\\localhost\\pipe\\survey", "//?/unc/server/pipe/survey",
        "\\\\.\\GLOBALROOT\\Device\\NamedPipe\\survey", "\\\\?\\globalroot\\device\\namedpipe\\s",
        "\\\\.\\pipe\\sub\\survey"}) {
    EXPECT_TRUE(isPipeName(pipe)) << pipe;
  }
}

TEST(WindowsNames, OtherNamesAreNotPipes) {
  for (const std::string_view name :
       {"pipe\\survey", "\\\\.\\pipe\\", "\\\\.\\pipes\\survey", "\\\\x\\pipes\\survey",
        "\\\\x\\pipe\\", "\\\\\\pipe\\survey", "\\\\.\\COM5", "..\\pipe\\survey",
        "\\\\?\\C:\\pipe\\survey", "\\\\?\\UNC\\pipe\\survey", "\\\\server\\share\\pipe\\survey",
        "\\\\.\\GLOBALROOT\\Device\\Null", "\\\\", "survey.gsi", ""}) {
    EXPECT_FALSE(isPipeName(name)) << name;
  }
}

TEST(WindowsNames, OnlyTheOpenTellsWhatANameInTheSystemsNamespacesIs) {
  struct Case {
    std::string_view name;
    bool toldOnlyByItsOpen;
  };
  const Case cases[] = {
      // Pipes under every spelling, those the pipe rule knows among them.
      {"\\\\.\\pipe\\survey", true},
      {"\\\\localhost\\pipe\\survey", true},
      {"\\\\.\\Global\\pipe\\survey", true},
      {"\\\\?\\Global\\pipe\\survey", true},
      {"//?/global/PIPE/survey", true},
      {"\\??\\pipe\\survey", true},
      {"/?\?/pipe/survey", true},
      {"\\\\.\\GLOBALROOT\\GLOBAL??\\pipe\\survey", true},
      // Devices and volumes of the namespace.
      {"\\\\.\\COM5", true},
      {"\\\\.\\CONOUT$", true},
      {"\\\\.\\C:", true},
      {"\\\\?\\Volume{0b1c}\\survey.gsi", true},
      {"\\??\\C:", true},
      // Paths on a drive or a share, behind a prefix or not.
      {"\\\\?\\C:\\survey\\station.gsi", false},
      {"//./d:/station.gsi", false},
      {"\\??\\C:\\station.gsi", false},
      {"\\\\?\\UNC\\server\\share\\station.gsi", false},
      {"\\\\server\\share\\station.gsi", false},
      {"C:\\station.gsi", false},
      {"station.gsi", false},
      {"CONOUT$", false},
      {"\\?\\pipe\\survey", false},
      {"\\\\.", false},
      {"", false},
  };
  for (const Case &item : cases)
    EXPECT_EQ(isToldOnlyByItsOpen(item.name), item.toldOnlyByItsOpen) << item.name;
}

TEST(WindowsHandles, AnOpenForWritingDeniedAReadOnlyFileSaysSo) {
  constexpr std::uint32_t NONE = 0x0000, READ_ONLY = 0x0001, FOLDER = 0x0010, ARCHIVE = 0x0020;
  constexpr std::uint32_t UNKNOWN = 0xFFFFFFFF;
  struct Case {
    textio::FailureCause cause;
    bool writing;
    std::uint32_t attributes;
    textio::FailureCause expected;
  };
  using textio::FailureCause;
  const Case cases[] = {
      {FailureCause::AccessDenied, true, READ_ONLY, FailureCause::ReadOnly},
      {FailureCause::AccessDenied, true, READ_ONLY | ARCHIVE, FailureCause::ReadOnly},
      // Reading is never refused for the attribute.
      {FailureCause::AccessDenied, false, READ_ONLY, FailureCause::AccessDenied},
      // A folder's read-only attribute means something else.
      {FailureCause::AccessDenied, true, READ_ONLY | FOLDER, FailureCause::AccessDenied},
      {FailureCause::AccessDenied, true, ARCHIVE, FailureCause::AccessDenied},
      {FailureCause::AccessDenied, true, NONE, FailureCause::AccessDenied},
      {FailureCause::AccessDenied, true, UNKNOWN, FailureCause::AccessDenied},
      {FailureCause::InUse, true, READ_ONLY, FailureCause::InUse},
  };
  for (const Case &item : cases)
    EXPECT_EQ(causeOfRefusedOpen(item.cause, item.writing, item.attributes), item.expected)
        << item.attributes << " writing " << item.writing;
}

TEST(WindowsNames, AColonOnlyAfterALeadingDriveLetter) {
  for (const std::string_view allowed :
       {"out.csv", "C:out.csv", "c:\\survey\\out.csv", "z:/out.csv", "\\\\?\\C:\\out.csv",
        "//./D:/out.csv", "\\\\server\\share\\out.csv", "\\\\.\\pipe\\a:b"}) {
    EXPECT_FALSE(hasStreamColon(allowed)) << allowed;
  }
  // A colon is refused after a digit, after two letters, after nothing, and when it is a second
  // one behind a valid drive. In C:\dir\D:x the letter D does not help, because it is not at the
  // start.
  for (const std::string_view refused :
       {"obs10:30.csv", "out.csv:x", "out.csv::$DATA", "C:out.csv:x", "c:\\a:b.csv", "1:out.csv",
        ":out.csv", "ab:out.csv", "\\\\?\\C:\\out.csv:x", "C:\\dir\\D:x"}) {
    EXPECT_TRUE(hasStreamColon(refused)) << refused;
  }
}

TEST(WindowsNames, AFullPathBeyond259CharactersTakesTheLongForm) {
  // Long enough that a short drive or share prefix and a file name carry the path over the limit.
  const std::u16string deep(250, u'd');
  struct Case {
    std::u16string full;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"C:\\survey\\station.gsi", u"C:\\survey\\station.gsi"},
      {u"C:\\" + std::u16string(256, u'x'), u"C:\\" + std::u16string(256, u'x')},
      {u"C:\\" + std::u16string(257, u'x'), u"\\\\?\\C:\\" + std::u16string(257, u'x')},
      {u"C:\\" + deep + u"\\station.gsi", u"\\\\?\\C:\\" + deep + u"\\station.gsi"},
      {u"\\\\server\\share\\" + deep, u"\\\\?\\UNC\\server\\share\\" + deep},
      {u"\\\\?\\C:\\" + deep + u"\\x", u"\\\\?\\C:\\" + deep + u"\\x"},
  };
  for (const Case &item : cases)
    EXPECT_EQ(longPathForm(item.full), item.expected) << item.full.size();
}

TEST(WindowsHandles, AWritableFileOnAShareOrRemovableDriveIsFlushedBeforeItsClose) {
  // Drive types as GetDriveType numbers them, for the cases that need no flush on account of the
  // drive alone.
  constexpr std::uint32_t FIXED = 3;
  constexpr std::uint32_t UNKNOWN = 0;
  struct Case {
    bool writable;
    std::uint32_t driveType;
    bool remoteFile;
    bool expected;
  };
  // A file must be writable, and then either the drive type or the remote flag is enough. The flag
  // counts by itself, as the rows with a fixed or unknown drive show; a file that is only read has
  // nothing to flush, even on a share.
  const Case cases[] = {
      {true, DRIVE_REMOTE_VALUE, false, true},
      {true, DRIVE_REMOVABLE_VALUE, false, true},
      {true, FIXED, true, true},
      {true, UNKNOWN, true, true},
      {true, FIXED, false, false},
      {true, UNKNOWN, false, false},
      {false, DRIVE_REMOTE_VALUE, true, false},
      {false, DRIVE_REMOVABLE_VALUE, false, false},
  };
  for (const Case &item : cases) {
    EXPECT_EQ(flushesBeforeClose(item.writable, item.driveType, item.remoteFile), item.expected)
        << item.writable << " " << item.driveType << " " << item.remoteFile;
  }
}

TEST(WindowsHandles, TheFileTypeSaysWhatAHandleIs) {
  struct Case {
    std::uint32_t fileType;
    OpenedKind expected;
  };
  // The remote flag may be combined with the type, so it has to be masked out before the
  // comparison. An unknown type is treated as a file.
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

// Sets only the outermost bytes of the 16-byte id, so a test can tell from the result which half
// each end landed in.
IdentityAnswers::FileIdInfo fileId(std::uint64_t volume, std::uint8_t low, std::uint8_t high) {
  IdentityAnswers::FileIdInfo info;
  info.volume = volume;
  info.id[0] = low;
  info.id[15] = high;
  return info;
}

TEST(WindowsIdentity, The128BitIdIsTrustedWhereItIsAnswered) {
  IdentityAnswers answers;
  answers.fileIdInfo = fileId(0x1122334455667788u, 0x2A, 0x01);
  // The older answer differs on purpose, with a shorter volume number and index 0x99, so that
  // taking it by mistake would show.
  answers.byHandle = IdentityAnswers::ByHandle{0x55667788u, 0x99};
  answers.finalPath = "\\DEVICE\\HARDDISKVOLUME2\\SURVEY\\STATION.GSI";
  const std::optional<textio::FileIdentity> identity = identityFrom(answers);
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->volume, 0x1122334455667788u);
  EXPECT_EQ(identity->index, 0x2Au);
  // The id is read with its lowest byte first: byte 0 is the bottom of index, and byte 15 is the
  // top of indexHigh, so 0x01 there becomes 1 shifted left by 56.
  EXPECT_EQ(identity->indexHigh, std::uint64_t{1} << 56);
  EXPECT_EQ(identity->finalPath, answers.finalPath);
}

TEST(WindowsIdentity, ZerosOrNoAnswerFallBackToTheOlderIndexThenToThePath) {
  IdentityAnswers zeros;
  zeros.fileIdInfo = fileId(7, 0, 0);
  zeros.byHandle = IdentityAnswers::ByHandle{7, 0x99};
  const auto older = identityFrom(zeros);
  ASSERT_TRUE(older);
  EXPECT_EQ(older->index, 0x99u);
  EXPECT_EQ(older->indexHigh, 0u);

  IdentityAnswers pathOnly;
  pathOnly.fileIdInfo = fileId(0, 0, 0);
  pathOnly.byHandle = IdentityAnswers::ByHandle{0, 0};
  pathOnly.finalPath = "\\DEVICE\\MUP\\SERVER\\SHARE\\STATION.GSI";
  const auto byPath = identityFrom(pathOnly);
  ASSERT_TRUE(byPath);
  EXPECT_FALSE(byPath->hasIndex());
  EXPECT_EQ(byPath->finalPath, pathOnly.finalPath);

  // An older index of 0 is no index, whatever the volume: without a path
  // such a file cannot be told from another, with one it is its path.
  IdentityAnswers indexZero;
  indexZero.byHandle = IdentityAnswers::ByHandle{7, 0};
  EXPECT_FALSE(identityFrom(indexZero));
  indexZero.finalPath = "\\DEVICE\\MUP\\SERVER\\SHARE\\STATION.GSI";
  const auto zeroIndexByPath = identityFrom(indexZero);
  ASSERT_TRUE(zeroIndexByPath);
  EXPECT_FALSE(zeroIndexByPath->hasIndex());

  // Neither an index nor a path: the file cannot be told from another.
  IdentityAnswers nothing;
  nothing.fileIdInfo = fileId(0, 0, 0);
  EXPECT_FALSE(identityFrom(nothing));
  EXPECT_FALSE(identityFrom(IdentityAnswers{}));
}

TEST(WindowsIdentity, TheSameFileByIndexOrByFinalPath) {
  textio::FileIdentity station(7, 42);
  station.finalPath = "\\DEVICE\\MUP\\SERVER\\SHARE\\STATION.GSI";
  // A drive whose ids change from one handle to the next.
  textio::FileIdentity reopened(7, 43);
  reopened.finalPath = station.finalPath;
  // Same volume and index under another path: one file with two names.
  textio::FileIdentity hardLink(7, 42);
  hardLink.finalPath = "\\DEVICE\\MUP\\SERVER\\SHARE\\LINK.CSV";
  // It has no index to compare, so its equality with station rests on the path alone.
  textio::FileIdentity zerosOnly;
  zerosOnly.finalPath = station.finalPath;
  textio::FileIdentity other(7, 44);
  other.finalPath = "\\DEVICE\\MUP\\SERVER\\SHARE\\OTHER.CSV";
  EXPECT_EQ(station, reopened);
  EXPECT_EQ(station, hardLink);
  EXPECT_EQ(station, zerosOnly);
  EXPECT_NE(station, other);
  // Both of these equal station, yet not each other: 42 differs from 43 and the paths differ too.
  // Equality is therefore not transitive, and an identity must not serve as a key in a set or map.
  EXPECT_NE(hardLink, reopened);
  // Zeros are no index: two files that give only zeros are not one file.
  EXPECT_NE(textio::FileIdentity(), textio::FileIdentity());
  // An index means something only within its volume, so the same 42 on volumes 7 and 8 is two
  // files.
  EXPECT_NE(textio::FileIdentity(7, 42), textio::FileIdentity(8, 42));
}

TEST(WindowsIdentity, PathsThatDifferOnlyInLetterCaseAreOneFileUnlessIndexesSayTwo) {
  const std::string lower = "\\Device\\HarddiskVolume2\\Survey\\station.gsi";
  const std::string upper = "\\Device\\HarddiskVolume2\\Survey\\STATION.GSI";
  const std::string folded = "\\DEVICE\\HARDDISKVOLUME2\\SURVEY\\STATION.GSI";
  const auto identity = [&](std::uint64_t index, const std::string &path) {
    IdentityAnswers answers;
    if (index != 0)
      answers.byHandle = IdentityAnswers::ByHandle{7, index};
    answers.finalPath = path;
    answers.finalPathInOneCase = folded;
    return *identityFrom(answers);
  };
  // A case-sensitive folder holds both: two indexes, two spellings.
  EXPECT_NE(identity(42, lower), identity(43, upper));
  // One file, whatever the spelling of the names that reached it.
  EXPECT_EQ(identity(42, lower), identity(42, upper));
  EXPECT_EQ(identity(42, lower), identity(43, lower));
  // Without an index nothing can tell two files apart: the safe answer.
  EXPECT_EQ(identity(0, lower), identity(0, upper));
  EXPECT_EQ(identity(0, lower), identity(42, upper));
  EXPECT_EQ(identity(42, lower).finalPathInOneCase, folded);
}

} // namespace
