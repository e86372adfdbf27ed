#include "SecretInput.h"

#include "Console.h"

#include "board/CodePages.h"

#include <windows.h>

namespace kio {

namespace {

// Puts the console's echo back however the reading ends.
class EchoOff {
public:
    EchoOff(HANDLE console, DWORD mode) : FConsole(console), FMode(mode) {
        SetConsoleMode(console, (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT);
    }
    ~EchoOff() { SetConsoleMode(FConsole, FMode); }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    HANDLE FConsole;
    DWORD FMode;
};

std::string TypedLine(HANDLE input, DWORD mode, const std::string& prompt) {
    StandardError().Write(prompt);
    const EchoOff quiet(input, mode);
    std::wstring typed;
    wchar_t buffer[256];
    DWORD got = 0;
    while (ReadConsoleW(input, buffer, static_cast<DWORD>(std::size(buffer)), &got, nullptr) && got > 0) {
        typed.append(buffer, got);
        if (typed.find_first_of(L"\r\n") != std::wstring::npos)
            break;
    }
    StandardError().WriteLine("");
    return board::Utf16ToUtf8(typed);
}

// Byte by byte, so that nothing after the line is taken from the pipe.
std::string PipedLine(HANDLE input) {
    std::string line;
    char c;
    DWORD got = 0;
    while (line.size() < 64 * 1024 && ReadFile(input, &c, 1, &got, nullptr) && got == 1 && c != '\n')
        line += c;
    return line;
}

} // namespace

bool InputIsConsole() {
    DWORD mode = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    return input && input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode);
}

std::string ReadSecretLine(const std::string& prompt) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    std::string line =
        InputIsConsole() && GetConsoleMode(input, &mode) ? TypedLine(input, mode, prompt) : PipedLine(input);
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.erase(end);
    return line;
}

} // namespace kio
