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

// kio started with a console of the test's own as its standard input (its output still to files), `typed` entered
// there key by key as a user types it, then run to its end. `shown` is what the console's screen then holds.
KioRun RunKioTypingAtConsole(const std::wstring& arguments, const std::wstring& typed, std::wstring& shown);

// That copy's full path.
std::string KioPath();
