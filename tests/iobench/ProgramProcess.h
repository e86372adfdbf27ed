#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The full path of a file beside the test executable, such as the IoBench.exe the build put there.
std::string BesideTestExecutable(const std::string& name);

// A Windows path for a Unix path of the build, through Wine's drive Z:.
std::string WindowsPathOfBuildFile(const std::string& unixPath);

// A program started in a process of its own, as a user starts it, and looked at from outside. A process still
// running when the object goes is ended.
class ProgramProcess {
public:
    ProgramProcess(const std::string& program, const std::string& currentFolder);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Whether the process was started at all.
    bool Started() const { return process_.hProcess != nullptr; }

    // A visible top-level window of the process with exactly this class name and caption (nullptr: any), or
    // nullptr.
    HWND VisibleWindow(const char* className, const char* caption) const;
    // Waits for such a window, dispatching this thread's messages meanwhile; nullptr when none came in time.
    HWND WaitForWindow(const char* className, const char* caption, unsigned timeoutMilliseconds) const;
    // Every top-level window of the process with this class name, hidden ones too.
    std::vector<HWND> WindowsOfClass(const char* className) const;

    // Whether the process ended within the time.
    bool WaitForExit(unsigned timeoutMilliseconds) const;
    DWORD ExitCode() const;

private:
    PROCESS_INFORMATION process_{};
};

// What a message box of another process shows.
struct ShownMessageBox {
    std::string Caption;
    std::string Text;
    // The fraction of the icon's pixels in the red of the error icon; 0 without an icon.
    double IconRedShare = 0;
};
ShownMessageBox ReadMessageBox(HWND box);
