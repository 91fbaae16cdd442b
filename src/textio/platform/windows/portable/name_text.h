// File names as text on Windows, where the system takes names in UTF-16:
// how the bytes of an answer or argument become a name, and the checks of
// UTF-8 that decide it. Nothing here calls the system, so the rules are
// built and tested on every platform; the Windows layer supplies the code
// page conversions of its own.
#pragma once

#include <functional>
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

} // namespace textio::windows_rules
