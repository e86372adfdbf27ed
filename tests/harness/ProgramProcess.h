#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness {

// The full path of a file beside the test executable, such as a program the build put there.
std::string BesideTestExecutable(const std::string& name);

// Copies a file from beside the test executable (`name` may lead through folders below it) into `folder`, keeping
// the file's own name; false, with the system's error code for GetLastError, when it cannot.
bool CopyFromBesideTestExecutable(const std::string& name, const std::string& folder);

// A Windows path for a Unix path of the build, through Wine's drive Z:.
std::string WindowsPathOfBuildFile(const std::string& unixPath);

// The text in double quotes, as a path or an argument with spaces goes on a command line.
std::string Quoted(const std::string& text);

// A program started in a process of its own, as a user starts it, and looked at from outside. A process still
// running when the object goes is ended.
class ProgramProcess {
public:
    // Starts the command line (the program's path first, quoted) in `currentFolder` (empty: this process's current
    // folder), with the environment of this process and `creationFlags` as CreateProcess takes them.
    ProgramProcess(const std::string& commandLine, const std::string& currentFolder, DWORD creationFlags = 0);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Whether the process was started at all, and the system's error code when it was not.
    bool Started() const { return process_.hProcess != nullptr; }
    DWORD StartError() const { return startError_; }

    // A visible top-level window of the process with exactly this class name and caption (nullptr: any), or
    // nullptr.
    HWND VisibleWindow(const char* className, const char* caption) const;
    // Waits for such a window, dispatching this thread's messages meanwhile; nullptr when none came in time or the
    // process ended first.
    HWND WaitForWindow(const char* className, const char* caption, unsigned timeoutMilliseconds) const;
    // Every top-level window of the process with this class name, hidden ones too.
    std::vector<HWND> WindowsOfClass(const char* className) const;

    // Whether the process ended within the time.
    bool WaitForExit(unsigned timeoutMilliseconds) const;
    // Ends the process at once, as a crash or the task manager would (TerminateProcess, exit code 1), and waits for
    // it to go; true when it went.
    bool Terminate();
    // The exit code; STILL_ACTIVE while it runs.
    DWORD ExitCode() const;

private:
    PROCESS_INFORMATION process_{};
    DWORD startError_ = 0;
};

// What became of a program run to its end.
struct RunOutcome {
    bool Started = false;
    DWORD StartError = 0;
    // False when the time ran out and the process was ended from outside.
    bool EndedInTime = false;
    // The exit code of a process that ended by itself; STILL_ACTIVE otherwise.
    DWORD ExitCode = STILL_ACTIVE;
};

// Starts the command line as ProgramProcess does and waits for its end; one that does not end in time is ended.
RunOutcome RunToTheEnd(const std::string& commandLine, const std::string& currentFolder, unsigned timeoutMilliseconds,
                       DWORD creationFlags = 0);

} // namespace harness
