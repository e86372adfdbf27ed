/*
 * Writes UTF-8 text to a standard handle, converted to UTF-16 for a console and as unchanged bytes
 * for anything else. Which of the two applies is settled once, in the constructor.
 */
#include "Console.h"

#include "board/CodePages.h"

namespace kio {

OutputStream::OutputStream(DWORD standardHandle) : FHandle(GetStdHandle(standardHandle)) {
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which is the whole test; the mode itself is not
    // used.
    FConsole = FHandle && FHandle != INVALID_HANDLE_VALUE && GetConsoleMode(FHandle, &mode);
}

bool OutputStream::Write(const std::string& utf8) {
    if (!FHandle || FHandle == INVALID_HANDLE_VALUE)
        return false;
    if (FConsole) {
        const std::wstring text = board::Utf8ToUtf16(utf8);
        DWORD written = 0;
        return WriteConsoleW(FHandle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
               written == text.size();
    }
    DWORD written = 0;
    return WriteFile(FHandle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) &&
           written == utf8.size();
}

OutputStream& StandardOutput() {
    static OutputStream output(STD_OUTPUT_HANDLE);
    return output;
}

OutputStream& StandardError() {
    static OutputStream error(STD_ERROR_HANDLE);
    return error;
}

} // namespace kio
