/*
 * Runs a program in a separate process and observes it through its process handle, its top-level
 * windows and the pixels on the screen. Window lookups enumerate the whole desktop and keep what
 * belongs to the process id obtained at the start. Waiting for a window repeats that lookup while
 * this thread's messages are dispatched. A message box is read by window messages for its texts
 * and by a screen capture for its icon.
 */
#include "ProgramProcess.h"

#include "harness/MessagePump.h"
#include "harness/ScreenCapture.h"

namespace {

// The static control that holds a message box's text.
constexpr int MessageBoxTextId = 0xFFFF;

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// WM_GETTEXT is sent because GetWindowTextA cannot read a control in another process. Text beyond
// 4095 characters is cut off.
std::string TextOf(HWND window) {
    char text[4096] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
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
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// Bright red with little green and blue, as the error icon's disc is drawn; the warning icon is yellow and the
// information icon blue.
bool IsIconRed(COLORREF color) {
    // All three limits must hold: (200, 40, 40) counts, while a yellow (255, 200, 0) fails on
    // green.
    return GetRValue(color) >= 160 && GetGValue(color) <= 96 && GetBValue(color) <= 96;
}

// Measures the first visible icon control only. With 256 red pixels in a 32 x 32 icon the result
// is 256 / 1024 = 0.25.
double RedShareOfIcon(HWND box) {
    std::vector<HWND> children;
    EnumChildWindows(box, &CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        // The static control's type is a number in the low style bits, not a flag, so it is masked
        // out and compared whole.
        if (ClassOf(child) != "Static" || (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON ||
            !IsWindowVisible(child))
            continue;
        RECT bounds;
        GetWindowRect(child, &bounds);
        harness::Capture icon = harness::CaptureScreen(bounds);
        const int pixels = icon.Width() * icon.Height();
        int red = 0;
        for (int y = 0; y < icon.Height(); ++y)
            for (int x = 0; x < icon.Width(); ++x)
                red += IsIconRed(icon.PixelAt(x, y));
        // An empty capture gives 0 instead of a division by zero.
        return pixels ? static_cast<double>(red) / pixels : 0;
    }
    return 0;
}

} // namespace

std::string BesideTestExecutable(const std::string& name) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // Keeps the last backslash: C:\t\a.exe and b.dll give C:\t\b.dll.
    return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

// For example, /build/x.dll becomes Z:\build\x.dll.
std::string WindowsPathOfBuildFile(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

ProgramProcess::ProgramProcess(const std::string& program, const std::string& currentFolder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Quoted so that a path with spaces stays one argument, since no separate application name is
    // passed.
    std::string commandLine = "\"" + program + "\"";
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, currentFolder.c_str(),
                        &startup, &process_))
        process_ = PROCESS_INFORMATION{};
}

ProgramProcess::~ProgramProcess() {
    if (!Started())
        return;
    if (!WaitForExit(0)) {
        TerminateProcess(process_.hProcess, 1);
        // TerminateProcess returns before the process is gone, so its end is awaited, for at most
        // 5 seconds.
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

std::vector<HWND> ProgramProcess::WindowsOfClass(const char* className) const {
    WindowSearch search{process_.dwProcessId, {}};
    EnumWindows(&CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    std::vector<HWND> windows;
    for (HWND window : search.found)
        if (ClassOf(window) == className)
            windows.push_back(window);
    return windows;
}

HWND ProgramProcess::VisibleWindow(const char* className, const char* caption) const {
    WindowSearch search{process_.dwProcessId, {}};
    EnumWindows(&CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    for (HWND window : search.found) {
        if (!IsWindowVisible(window) || (className && ClassOf(window) != className))
            continue;
        char text[256] = {};
        // For a top-level window of another process this reads the stored caption without sending
        // a message, so a busy program does not block it.
        GetWindowTextA(window, text, sizeof text);
        if (!caption || std::string(text) == caption)
            return window;
    }
    return nullptr;
}

HWND ProgramProcess::WaitForWindow(const char* className, const char* caption, unsigned timeoutMilliseconds) const {
    HWND window = nullptr;
    // The process ending also stops the wait, so a program that quits early does not use up the
    // whole timeout; the result is then nullptr.
    harness::PumpUntil([&] { return (window = VisibleWindow(className, caption)) != nullptr || WaitForExit(0); },
                       timeoutMilliseconds);
    return window;
}

// Blocks without dispatching messages; a timeout of 0 just asks whether the process has ended.
bool ProgramProcess::WaitForExit(unsigned timeoutMilliseconds) const {
    return Started() && WaitForSingleObject(process_.hProcess, timeoutMilliseconds) == WAIT_OBJECT_0;
}

DWORD ProgramProcess::ExitCode() const {
    // Remains the result while the process is running.
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    return exitCode;
}

ShownMessageBox ReadMessageBox(HWND box) {
    ShownMessageBox shown;
    shown.Caption = TextOf(box);
    shown.Text = TextOf(GetDlgItem(box, MessageBoxTextId));
    // The box may still be drawing itself.
    harness::PumpUntil([&] { return (shown.IconRedShare = RedShareOfIcon(box)) > 0; }, 3000);
    return shown;
}
