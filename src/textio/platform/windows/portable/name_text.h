// File names as text on Windows, where the system takes names in UTF-16:
// how the bytes of an answer or argument become a name, and the checks of
// UTF-8 that decide it. Nothing here calls the system, so the rules are
// built and tested on every platform; the Windows layer supplies the code
// page conversions of its own.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace textio::windows_rules {

// Whether bytes are well-formed UTF-8: no overlong forms, no surrogates,
// nothing beyond U+10FFFF, no sequence cut short.
bool isValidUtf8(std::string_view bytes);

// The UTF-16 form of well-formed UTF-8.
std::u16string utf16FromUtf8(std::string_view utf8);

// The UTF-8 form of UTF-16; a surrogate without its pair becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view utf16);

// Decodes bytes in one code page, as the system's conversion does.
using CodePageDecoder = std::function<std::u16string(unsigned codePage, std::string_view bytes)>;

// The code pages that answers not in UTF-8 are decoded in: first, and,
// where it differs, the one tried when the first spelling names no file.
struct AnswerCodePages {
  unsigned first = 0;
  unsigned whenMissing = 0; // 0: none
};

// A typed answer is in the console's input code page. An answer from a file
// or pipe was saved by a Windows program: Notepad's "ANSI", Excel's text
// export and PowerShell 5.1's Set-Content write the ANSI code page, so that
// comes first; cmd's echo writes the console's, the OEM code page, which is
// tried when the ANSI spelling names no file.
AnswerCodePages answerCodePages(bool typedAtConsole, unsigned consoleInputCodePage,
                                unsigned ansiCodePage, unsigned oemCodePage);

// Whether a name, in UTF-8, names a file or folder that exists.
using NameExists = std::function<bool(const std::string &utf8Name)>;

// A name's bytes as UTF-8, the form in which this layer keeps names. Bytes
// that are valid UTF-8 are taken as UTF-8: a file saved as UTF-8, a pipe
// from PowerShell 7, the wide command line. Other bytes are decoded in the
// first code page, unless only their spelling in the second names a file
// that exists.
std::string utf8Name(std::string_view bytes, const AnswerCodePages &pages,
                     const CodePageDecoder &decode, const NameExists &exists);

// The code page number that stands for UTF-8.
inline constexpr unsigned UTF8_CODE_PAGE = 65001;

// How the answers of a redirected input are read. A file or pipe of answers
// was written by one program in one code page, so the choice is made once,
// by the first answer that holds a byte above 127, and holds for every
// later one: UTF-8 when its bytes are UTF-8; else the first of the ANSI and
// the OEM code page in which it names a file that exists; else ANSI. Each
// answer's name is kept by its bytes, so that every check and the open of
// one answer use the one name.
class RedirectedAnswers {
public:
  RedirectedAnswers(unsigned ansiCodePage, unsigned oemCodePage)
      : ansi_(ansiCodePage), oem_(oemCodePage) {}

  // Reads the next answer, in the order they came; gives its name in UTF-8.
  std::string read(const std::string &answer, const CodePageDecoder &decode,
                   const NameExists &exists);
  // The name an answer was read as; nothing for bytes that were no answer.
  std::optional<std::string> nameOf(const std::string &answer) const;
  // The code page chosen; nothing while every answer has been plain ASCII.
  std::optional<unsigned> chosenCodePage() const { return chosen_; }
  // The one line to tell once that a file was created under the name of
  // the answer that chose the code page, which named no file that existed:
  // the name shows whether the choice was right.
  std::optional<std::string> noticeForCreatedFile(const std::string &utf8Name);

private:
  unsigned choose(const std::string &answer, const CodePageDecoder &decode,
                  const NameExists &exists) const;

  unsigned ansi_;
  unsigned oem_;
  std::optional<unsigned> chosen_;
  std::map<std::string, std::string> names_;
  // The name of the answer that chose, when it named no file; emptied once
  // its notice is given.
  std::string chosenByNewName_;
};

// The words for a file created under the name of the answer that chose the
// code page of the answers.
std::string createdFileNotice(const std::string &utf8Name, unsigned codePage, unsigned ansi,
                              unsigned oem);

} // namespace textio::windows_rules
