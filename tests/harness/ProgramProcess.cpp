/*
 * Runs another program as a child process, finds its top-level windows by process id, and waits
 * for a window or for the exit. A failed start does not throw: it leaves an error code and cleared
 * handles, and the methods that wait, terminate or read the exit code check Started() first. The
 * object owns the process, so destroying it ends a program that still runs. RunToTheEnd wraps that
 * whole life in one call.
 */
#include "harness/ProgramProcess.h"

#include "harness/MessagePump.h"

namespace harness {

namespace {

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindowOfProcess(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId)
        search->found.push_back(window);
    // TRUE keeps the enumeration going, so that all windows of the process are collected.
    return TRUE;
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(&CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

std::string BesideTestExecutable(const std::string& name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path, length);
    // Keeps the folder with its backslash. Without a backslash, npos + 1 wraps to 0 and the name
    // is returned alone.
    return program.substr(0, program.find_last_of('\\') + 1) + name;
}

// A name such as "data\x.txt" is read from the data folder beside the executable but written as
// folder + "x.txt". The folder must therefore end in a separator; an existing file there is
// overwritten.
bool CopyFromBesideTestExecutable(const std::string& name, const std::string& folder) {
    const std::string fileName = name.substr(name.find_last_of('\\') + 1);
    return CopyFileA(BesideTestExecutable(name).c_str(), (folder + fileName).c_str(), FALSE) != FALSE;
}

// Presumes that drive Z: stands for the Unix root, as Wine sets it up by default: "/out/a.txt"
// becomes "Z:\out\a.txt".
std::string WindowsPathOfBuildFile(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

ProgramProcess::ProgramProcess(const std::string& commandLine, const std::string& currentFolder, DWORD creationFlags) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA may write into the command line.
    std::string writable = commandLine;
    // With no application name given, the program is the first token of the command line, so a
    // path with spaces needs Quoted. An empty currentFolder lets the child inherit this process's
    // own.
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, creationFlags, nullptr,
                        currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup, &process_)) {
        startError_ = GetLastError();
        process_ = PROCESS_INFORMATION{};
    }
}

ProgramProcess::~ProgramProcess() {
    if (!Started())
        return;
    // A timeout of 0 only asks whether the process has ended. The handles are closed last because
    // both calls need them.
    if (!WaitForExit(0))
        Terminate();
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

bool ProgramProcess::Terminate() {
    if (!Started())
        return false;
    // TerminateProcess returns before the process is gone, hence the wait. For a process that had
    // already ended, the wait succeeds at once and the result is still true.
    TerminateProcess(process_.hProcess, 1);
    return WaitForExit(5000);
}

std::vector<HWND> ProgramProcess::WindowsOfClass(const char* className) const {
    std::vector<HWND> windows;
    for (HWND window : TopLevelWindowsOf(process_.dwProcessId))
        if (ClassOf(window) == className)
            windows.push_back(window);
    return windows;
}

// A null className or caption matches anything; otherwise the whole text must be equal. Captions
// are read up to 255 characters, so a longer one cannot match.
HWND ProgramProcess::VisibleWindow(const char* className, const char* caption) const {
    for (HWND window : TopLevelWindowsOf(process_.dwProcessId)) {
        if (!IsWindowVisible(window) || (className && ClassOf(window) != className))
            continue;
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        if (!caption || std::string(text) == caption)
            return window;
    }
    return nullptr;
}

HWND ProgramProcess::WaitForWindow(const char* className, const char* caption, unsigned timeoutMilliseconds) const {
    HWND window = nullptr;
    // The exit of the program also ends the wait, so that a crash at startup does not cost the
    // full timeout; window is then null unless the search just before found one.
    PumpUntil([&] { return (window = VisibleWindow(className, caption)) != nullptr || WaitForExit(0); },
              timeoutMilliseconds);
    return window;
}

// Blocks without dispatching messages, so this thread's own windows stand still during a long
// timeout.
bool ProgramProcess::WaitForExit(unsigned timeoutMilliseconds) const {
    return Started() && WaitForSingleObject(process_.hProcess, timeoutMilliseconds) == WAIT_OBJECT_0;
}

// STILL_ACTIVE comes back both for a process that never started and for one still running, so the
// code means something only after WaitForExit has returned true.
DWORD ProgramProcess::ExitCode() const {
    DWORD exitCode = STILL_ACTIVE;
    if (Started())
        GetExitCodeProcess(process_.hProcess, &exitCode);
    return exitCode;
}

RunOutcome RunToTheEnd(const std::string& commandLine, const std::string& currentFolder, unsigned timeoutMilliseconds,
                       DWORD creationFlags) {
    ProgramProcess program(commandLine, currentFolder, creationFlags);
    RunOutcome outcome;
    outcome.Started = program.Started();
    outcome.StartError = program.StartError();
    if (!outcome.Started)
        return outcome;
    outcome.EndedInTime = program.WaitForExit(timeoutMilliseconds);
    if (outcome.EndedInTime)
        outcome.ExitCode = program.ExitCode();
    // A process still running is ended as the program object goes.
    return outcome;
}

} // namespace harness
