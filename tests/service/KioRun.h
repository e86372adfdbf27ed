#pragma once

#include <windows.h>

#include <string>

// kio.exe (copied beside these tests, in service-programs\) run to its end with `input` as its standard input (a file,
// as a script's redirection gives it) and its output captured in files.
struct KioRun {
    DWORD ExitCode = STILL_ACTIVE;
    std::string Out;
    std::string Err;
};
KioRun RunKio(const std::wstring& arguments, const std::string& input = {});

// That copy's full path.
std::string KioPath();
