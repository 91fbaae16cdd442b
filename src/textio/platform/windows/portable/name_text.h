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

// The code page that answers not in UTF-8 are written in: the console's
// input code page, or, when the process has no console (the console's code
// page is then 0), the system's OEM code page, which a console would have.
unsigned answerCodePage(unsigned consoleInputCodePage, unsigned oemCodePage);

// A name's bytes as UTF-8, the form in which this layer keeps names. Bytes
// that are valid UTF-8 are taken as UTF-8: a piped file or the wide command
// line gives that. Other bytes were typed at a console, or saved by a
// program of its code page, and are decoded in that code page.
std::string utf8Name(std::string_view bytes, unsigned codePage, const CodePageDecoder &decode);

} // namespace textio::windows_rules
