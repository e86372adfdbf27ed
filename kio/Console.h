// kio's standard output and standard error. Text is UTF-8 inside kio. In a console it goes out as Unicode
// (WriteConsoleW), so that names show with all their letters whatever the console's code page; to a file or a pipe
// it goes as UTF-8 bytes, which is what scripts read. Lines end in CR LF.
#pragma once

#include <windows.h>

#include <string>

namespace kio {

class OutputStream {
public:
    // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
    explicit OutputStream(DWORD standardHandle);

    // False when the text could not be written all, e.g. because the reader of a pipe has gone.
    bool Write(const std::string& utf8);
    bool WriteLine(const std::string& utf8) { return Write(utf8 + LineEnd); }

    static constexpr const char* LineEnd = "\r\n";

private:
    HANDLE FHandle;
    bool FConsole;
};

OutputStream& StandardOutput();
OutputStream& StandardError();

} // namespace kio
