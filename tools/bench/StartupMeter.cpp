// StartupMeter: how long a GUI program takes from CreateProcess until its main window is on the screen, fully
// painted, and the peak working set the program reached by then.
// Usage: StartupMeter <exe> <window class> <caption> <runs>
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
#include <windows.h>

#include <psapi.h>

#include <algorithm>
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

struct Options {
    std::string exe;
    std::string windowClass;
    std::string caption;
    int runs = 0;
};

class Stopwatch {
public:
    Stopwatch() {
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
    }
    double ElapsedMs() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency_.QuadPart);
    }

private:
    LARGE_INTEGER frequency_;
    LARGE_INTEGER start_;
};

// What the screen shows along the middle row and middle column of a client area.
struct Cross {
    RECT client = {};
    std::vector<std::uint32_t> row;
    std::vector<std::uint32_t> column;

    bool operator==(const Cross& other) const {
        return EqualRect(&client, &other.client) && row == other.row && column == other.column;
    }
    bool operator!=(const Cross& other) const { return !(*this == other); }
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
    HWND ShownWindow(const Options& options) const {
        HWND window = nullptr;
        while ((window = FindWindowExA(nullptr, window, options.windowClass.c_str(), options.caption.c_str()))) {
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

// Starts the program and waits until its window stopped changing; returns the settled picture.
Cross WarmUp(const Options& options, const ScreenReader& screen) {
    Stopwatch clock;
    Program program(options.exe);
    Cross last;
    Stopwatch unchanged;
    HWND window = nullptr;
    for (;;) {
        CheckStillStarting(program, clock);
        window = program.ShownWindow(options);
        if (window) {
            const Cross now = screen.ReadCross(ClientOnScreen(window));
            if (now != last) {
                last = now;
                unchanged = Stopwatch();
            } else if (unchanged.ElapsedMs() >= settleMs && !GetUpdateRect(window, nullptr, FALSE)) {
                break;
            }
        }
        Sleep(10);
    }
    std::printf("warm-up: %.1f ms until settled (not counted)\n", clock.ElapsedMs());
    std::fflush(stdout);
    program.Close(window);
    return last;
}

// The last run's window is gone from the screen; otherwise its leftover pixels would end the next run at once.
void WaitUntilScreenCleared(const ScreenReader& screen, const Cross& settled) {
    Stopwatch clock;
    while (screen.ReadCross(settled.client) == settled) {
        if (clock.ElapsedMs() > clearTimeoutMs)
            throw std::runtime_error("the screen still shows the window after it closed");
        Sleep(1);
    }
}

struct Run {
    double startMs;
    SIZE_T peakWorkingSet;
};

Run MeasureRun(const Options& options, const ScreenReader& screen, const Cross& settled) {
    WaitUntilScreenCleared(screen, settled);
    Stopwatch clock;
    Program program(options.exe);
    for (;;) {
        CheckStillStarting(program, clock);
        HWND window = program.ShownWindow(options);
        if (window) {
            const RECT client = ClientOnScreen(window);
            if (EqualRect(&client, &settled.client) && screen.ReadCross(client) == settled) {
                const Run run = {clock.ElapsedMs(), program.PeakWorkingSet()};
                program.Close(window);
                return run;
            }
        }
        Sleep(1);
    }
}

template <typename T> double Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2)
        return static_cast<double>(values[middle]);
    return (static_cast<double>(values[middle - 1]) + static_cast<double>(values[middle])) / 2;
}

Options ParseOptions(int argc, char** argv) {
    if (argc != 5)
        throw std::invalid_argument("usage: StartupMeter <exe> <window class> <caption> <runs>");
    Options options;
    options.exe = argv[1];
    options.windowClass = argv[2];
    options.caption = argv[3];
    char* end = nullptr;
    const long runs = std::strtol(argv[4], &end, 10);
    if (*end || runs < 1 || runs > 1000)
        throw std::invalid_argument("runs must be a whole number from 1 to 1000");
    options.runs = static_cast<int>(runs);
    return options;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        const ScreenReader screen;
        const Cross settled = WarmUp(options, screen);

        std::vector<double> times;
        std::vector<SIZE_T> peaks;
        for (int i = 1; i <= options.runs; ++i) {
            const Run run = MeasureRun(options, screen, settled);
            times.push_back(run.startMs);
            peaks.push_back(run.peakWorkingSet);
            std::printf("run %d: %.1f ms, peak working set %llu KiB\n", i, run.startMs,
                        static_cast<unsigned long long>(run.peakWorkingSet / 1024));
            std::fflush(stdout);
        }
        std::printf("median: %.1f ms, peak working set %.0f KiB\n", Median(times), Median(peaks) / 1024);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "StartupMeter: %s\n", error.what());
        return 1;
    }
}
