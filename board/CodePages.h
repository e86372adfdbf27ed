// Text from the system's ANSI calls (the names a user typed, a device's name) in the encodings other programs read.
#pragma once

#include <windows.h>

#include <string>

namespace board {

// Text in the code page `codePage` (by default the system's ANSI code page, in which the A calls answer) as UTF-16
// and as UTF-8. Every character is kept, a zero character too; a byte that the code page does not map becomes the
// code page's replacement character.
std::wstring AnsiToUtf16(const std::string& text, UINT codePage = CP_ACP);
std::string AnsiToUtf8(const std::string& text, UINT codePage = CP_ACP);

// Text from the system's W calls (a Unicode command line) as UTF-8, and back; every character is kept.
std::string Utf16ToUtf8(const std::wstring& text);
std::wstring Utf8ToUtf16(const std::string& text);

} // namespace board
