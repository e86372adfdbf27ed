#pragma once

#include "harness/TempFolder.h"

#include <windows.h>

#include <functional>
#include <string>

// kio.exe started in a process of its own as a script starts it: a Unicode command line, no input, and its standard
// output and standard error going to files that the test reads (files rather than pipes, which Wine's helper
// processes could hold open), or to the test's own console.
class KioProcess {
public:
    enum class Output { Files, Console };

    // `arguments` follow the program's quoted path on the command line. `creationFlags` as CreateProcess takes them
    // (CREATE_NEW_PROCESS_GROUP, so that a Ctrl+C can be sent to kio alone).
    KioProcess(const std::string& program, const std::wstring& arguments, const std::string& currentFolder,
               DWORD creationFlags = 0, Output output = Output::Files);
    ~KioProcess();
    KioProcess(const KioProcess&) = delete;
    KioProcess& operator=(const KioProcess&) = delete;

    bool Started() const { return FProcess.hProcess != nullptr; }
    // GetLastError of a CreateProcessW that failed, 0 when it started.
    DWORD StartError() const { return FStartError; }
    DWORD ProcessId() const { return FProcess.dwProcessId; }
    bool WaitForExit(unsigned timeoutMilliseconds) const;
    // STILL_ACTIVE while it runs.
    DWORD ExitCode() const;

    // What it wrote so far, as bytes.
    std::string StandardOutput() const;
    std::string StandardError() const;
    // Waits until what it wrote to standard output satisfies `ready`; false when the time ran out first.
    bool WaitForOutput(const std::function<bool(const std::string&)>& ready, unsigned timeoutMilliseconds) const;

private:
    harness::TempFolder FCapture{"kco"};
    PROCESS_INFORMATION FProcess{};
    DWORD FStartError = 0;
};

// What became of a kio run to its end.
struct KioOutcome {
    bool Ended = false;
    DWORD ExitCode = STILL_ACTIVE;
    std::string Out;
    std::string Err;
};
