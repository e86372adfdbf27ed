// StartupMeter: how long a GUI program takes from CreateProcess until each of its windows is on the screen, fully
// painted, and the peak working set the program reached by the time the last one was.
// Usage: StartupMeter <exe> <runs> <window class> <caption> [<window class> <caption>]...
// The first window is the main window; the meter closes it to end the program. Windows are listed from the bottom of
// the stack to the top: the parts of a window that a later one covers once all have settled are not looked at, so a
// main window counts as painted before a window that comes up over it later has appeared.
//
// When is a window painted? Its update region can be read from another process, but it empties when the program
// calls BeginPaint, before anything is drawn. WaitForInputIdle fires the first time the program looks at an empty
// queue, which a framework may do before its main window is even shown. Reading the window's own DC from here would
// show its surface, not what reached the screen. So the meter reads the screen itself (GetDC(NULL)); under Wine's X11
// driver that comes from the X server, after the program's window surface was flushed to it.
// An unpainted window may show anything (the desktop, a background erase), so "differs from before" would count a
// half-painted window as done. Instead an unmeasured warm-up run lets the window settle and records what the screen
// shows along a cross through its client area: the middle row and the middle column, which cross the background and
// anything centred in it from edge to edge. A measured run ends when the screen shows exactly that again. Drawing
// that stays off the cross (a late paint in a corner) goes unseen; the programs measured here centre their content.
// The cross costs two small screen reads per poll, so polling every millisecond barely loads the machine the program
// starts on.
// The pointer must rest where no hover effect changes the cross; the caller parks it.
#include "Stopwatch.h"

#include <windows.h>

#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const double startTimeoutMs = 60000;
const double settleMs = 1000; // the warm-up picture counts once it stayed unchanged this long
const double clearTimeoutMs = 5000;
const DWORD exitTimeoutMs = 10000;

struct WindowName {
    std::string windowClass;
    std::string caption;
};

struct Options {
    std::string exe;
    int runs = 0;
    std::vector<WindowName> windows;
};

// A pixel of the cross that another window covers; the screen never reads back with the top byte set.
const std::uint32_t coveredPixel = 0xFF000000;

// What the screen shows along the middle row and middle column of a client area.
struct Cross {
    RECT client = {};
    std::vector<std::uint32_t> row;
    std::vector<std::uint32_t> column;

    bool operator==(const Cross& other) const {
        return EqualRect(&client, &other.client) && row == other.row && column == other.column;
    }
    bool operator!=(const Cross& other) const { return !(*this == other); }

    // Whether the screen shows this settled picture, leaving out the pixels marked as covered.
    bool ShownIn(const Cross& screen) const {
        return EqualRect(&client, &screen.client) && Matches(row, screen.row) && Matches(column, screen.column);
    }

    // Marks the pixels that lie in `cover` (screen coordinates) as covered.
    void Cover(const RECT& cover) {
        const int width = client.right - client.left;
        const int height = client.bottom - client.top;
        const int middleY = client.top + height / 2;
        const int middleX = client.left + width / 2;
        for (int x = 0; x < width; ++x)
            if (PtInRect(&cover, POINT{client.left + x, middleY}))
                row[static_cast<size_t>(x)] = coveredPixel;
        for (int y = 0; y < height; ++y)
            if (PtInRect(&cover, POINT{middleX, client.top + y}))
                column[static_cast<size_t>(y)] = coveredPixel;
    }

private:
    static bool Matches(const std::vector<std::uint32_t>& settled, const std::vector<std::uint32_t>& screen) {
        if (settled.size() != screen.size())
            return false;
        for (size_t i = 0; i < settled.size(); ++i)
            if (settled[i] != coveredPixel && settled[i] != screen[i])
                return false;
        return true;
    }
};

class ScreenReader {
public:
    ScreenReader() : screen_(GetDC(nullptr)), memory_(CreateCompatibleDC(screen_)) {
        if (!screen_ || !memory_)
            throw std::runtime_error("cannot read the screen");
    }
    ~ScreenReader() {
        DeleteDC(memory_);
        ReleaseDC(nullptr, screen_);
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    Cross ReadCross(const RECT& client) const {
        const int width = client.right - client.left;
        const int height = client.bottom - client.top;
        Cross cross;
        cross.client = client;
        cross.row = Read(client.left, client.top + height / 2, width, 1);
        cross.column = Read(client.left + width / 2, client.top, 1, height);
        return cross;
    }

private:
    std::vector<std::uint32_t> Read(int left, int top, int width, int height) const {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap)
            throw std::runtime_error("CreateDIBSection failed");
        HGDIOBJ previous = SelectObject(memory_, bitmap);
        const BOOL copied = BitBlt(memory_, 0, 0, width, height, screen_, left, top, SRCCOPY);
        GdiFlush();
        std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                          static_cast<const std::uint32_t*>(bits) + width * height);
        SelectObject(memory_, previous);
        DeleteObject(bitmap);
        if (!copied)
            throw std::runtime_error("BitBlt from the screen failed");
        // The screen has no alpha; whatever the top byte holds is not part of the picture.
        for (std::uint32_t& pixel : pixels)
            pixel &= 0x00FFFFFF;
        return pixels;
    }

    HDC screen_;
    HDC memory_;
};

// The program under measurement. Ends it outright if the meter gives up on it, so that no run outlives the meter.
class Program {
public:
    explicit Program(const std::string& exe) {
        std::string commandLine = "\"" + exe + "\"";
        const std::string::size_type slash = exe.find_last_of("\\/");
        const std::string directory = slash == std::string::npos ? std::string() : exe.substr(0, slash);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                            directory.empty() ? nullptr : directory.c_str(), &startup, &process_))
            throw std::runtime_error("cannot start " + exe + " (error " + std::to_string(GetLastError()) + ")");
        CloseHandle(process_.hThread);
    }
    ~Program() {
        if (!HasEnded()) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, exitTimeoutMs);
        }
        CloseHandle(process_.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool HasEnded() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

    // The program's visible, not minimised top-level window of this class and caption, or null.
    HWND ShownWindow(const WindowName& name) const {
        HWND window = nullptr;
        while ((window = FindWindowExA(nullptr, window, name.windowClass.c_str(), name.caption.c_str()))) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == process_.dwProcessId)
                return IsWindowVisible(window) && !IsIconic(window) ? window : nullptr;
        }
        return nullptr;
    }

    SIZE_T PeakWorkingSet() const {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof counters;
        if (!GetProcessMemoryInfo(process_.hProcess, &counters, sizeof counters))
            throw std::runtime_error("cannot read the program's memory counters");
        return counters.PeakWorkingSetSize;
    }

    // Closes the window the way a user would and waits for the program to end.
    void Close(HWND window) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, exitTimeoutMs) != WAIT_OBJECT_0)
            throw std::runtime_error("the program did not end after WM_CLOSE");
    }

private:
    PROCESS_INFORMATION process_ = {};
};

RECT ClientOnScreen(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

void CheckStillStarting(const Program& program, const Stopwatch& clock) {
    if (program.HasEnded())
        throw std::runtime_error("the program ended before its window was painted");
    if (clock.ElapsedMs() > startTimeoutMs)
        throw std::runtime_error("no painted window within the time limit");
}

// The settled picture of every measured window: what its cross showed, with the parts that later windows cover
// marked as such.
using Settled = std::vector<Cross>;

// The program's windows, in the order of the options, while all of them are shown; empty otherwise.
std::vector<HWND> AllShown(const Program& program, const Options& options) {
    std::vector<HWND> windows;
    for (const WindowName& name : options.windows) {
        HWND window = program.ShownWindow(name);
        if (!window)
            return {};
        windows.push_back(window);
    }
    return windows;
}

// Starts the program and waits until all its windows are shown and stopped changing; returns the settled pictures.
Settled WarmUp(const Options& options, const ScreenReader& screen) {
    Stopwatch clock;
    Program program(options.exe);
    Settled last;
    Stopwatch unchanged;
    std::vector<HWND> windows;
    for (;;) {
        CheckStillStarting(program, clock);
        windows = AllShown(program, options);
        if (!windows.empty()) {
            Settled now;
            for (HWND window : windows)
                now.push_back(screen.ReadCross(ClientOnScreen(window)));
            bool painted = true;
            for (HWND window : windows)
                painted = painted && !GetUpdateRect(window, nullptr, FALSE);
            if (now != last) {
                last = now;
                unchanged = Stopwatch();
            } else if (unchanged.ElapsedMs() >= settleMs && painted) {
                break;
            }
        }
        Sleep(10);
    }
    for (size_t lower = 0; lower < windows.size(); ++lower)
        for (size_t upper = lower + 1; upper < windows.size(); ++upper) {
            RECT cover;
            GetWindowRect(windows[upper], &cover);
            last[lower].Cover(cover);
        }
    std::printf("warm-up: %.1f ms until settled (not counted)\n", clock.ElapsedMs());
    std::fflush(stdout);
    program.Close(windows.front());
    return last;
}

// The last run's windows are gone from the screen; otherwise their leftover pixels would end the next run at once.
void WaitUntilScreenCleared(const ScreenReader& screen, const Settled& settled) {
    Stopwatch clock;
    for (const Cross& cross : settled)
        while (cross.ShownIn(screen.ReadCross(cross.client))) {
            if (clock.ElapsedMs() > clearTimeoutMs)
                throw std::runtime_error("the screen still shows a window after the program closed");
            Sleep(1);
        }
}

struct Run {
    std::vector<double> windowMs; // for each window, when it was first seen fully painted
    SIZE_T peakWorkingSet;
};

Run MeasureRun(const Options& options, const ScreenReader& screen, const Settled& settled) {
    WaitUntilScreenCleared(screen, settled);
    Stopwatch clock;
    Program program(options.exe);
    const double notYet = -1;
    Run run{std::vector<double>(settled.size(), notYet), 0};
    size_t painted = 0;
    HWND mainWindow = nullptr;
    while (painted < settled.size()) {
        CheckStillStarting(program, clock);
        for (size_t i = 0; i < settled.size(); ++i) {
            if (run.windowMs[i] != notYet)
                continue;
            HWND window = program.ShownWindow(options.windows[i]);
            if (!window)
                continue;
            if (i == 0)
                mainWindow = window;
            const RECT client = ClientOnScreen(window);
            if (EqualRect(&client, &settled[i].client) && settled[i].ShownIn(screen.ReadCross(client))) {
                run.windowMs[i] = clock.ElapsedMs();
                ++painted;
            }
        }
        Sleep(1);
    }
    run.peakWorkingSet = program.PeakWorkingSet();
    program.Close(mainWindow);
    return run;
}

Options ParseOptions(int argc, char** argv) {
    if (argc < 5 || argc % 2 == 0)
        throw std::invalid_argument(
            "usage: StartupMeter <exe> <runs> <window class> <caption> [<window class> <caption>]...");
    Options options;
    options.exe = argv[1];
    char* end = nullptr;
    const long runs = std::strtol(argv[2], &end, 10);
    if (*end || runs < 1 || runs > 1000)
        throw std::invalid_argument("runs must be a whole number from 1 to 1000");
    options.runs = static_cast<int>(runs);
    for (int i = 3; i + 1 < argc; i += 2)
        options.windows.push_back(WindowName{argv[i], argv[i + 1]});
    return options;
}

} // namespace

// Each run prints one line "run <n>: <ms> ms ... peak working set <KiB> KiB", one time per window in the order given.
int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        const ScreenReader screen;
        const Settled settled = WarmUp(options, screen);

        for (int i = 1; i <= options.runs; ++i) {
            const Run run = MeasureRun(options, screen, settled);
            std::printf("run %d:", i);
            for (double ms : run.windowMs)
                std::printf(" %.1f ms", ms);
            std::printf(" peak working set %llu KiB\n", static_cast<unsigned long long>(run.peakWorkingSet / 1024));
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "StartupMeter: %s\n", error.what());
        return 1;
    }
}
