/*
 * Each conversion calls Windows twice, first for the length and then for the characters. The
 * text's size is passed explicitly, so a zero character inside it does not end the conversion.
 * ANSI text reaches UTF-8 by way of UTF-16, and UTF-8 is decoded by the same function as any other
 * code page.
 */
#include "board/CodePages.h"

namespace board {

std::wstring AnsiToUtf16(const std::string& text, UINT codePage) {
    // The system call fails on a length of zero, so an empty text is answered before it.
    if (text.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string AnsiToUtf8(const std::string& text, UINT codePage) {
    return Utf16ToUtf8(AnsiToUtf16(text, codePage));
}

std::string Utf16ToUtf8(const std::wstring& text) {
    if (text.empty())
        return std::string();
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring Utf8ToUtf16(const std::string& text) {
    return AnsiToUtf16(text, CP_UTF8);
}

} // namespace board
