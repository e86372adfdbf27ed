// Looks at and drives a running IoBench from outside, for the end-to-end test and the soak benchmark:
//   iobench_probe centre <caption> <x> <y>      screen centre and size of the innermost window at a client point
//   iobench_probe close <caption>               asks the window to close, as its close box does
//   iobench_probe resources <caption>           GDI and USER objects and memory of the window's process
//   iobench_probe drive <caption> <polls> <pollsPerClick>
//                                               timer ticks, and a click on the next output lamp every so many
// The window is the visible top-level window with exactly that caption. Exit code 1 when it is not found.
#include "ProcessProbe.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using probe::ProcessOf;
using probe::WindowAt;
using probe::WindowsOf;

// The output lamps' centres in the bench window's client area, signal 0 to 15: the "Relay / FET Outputs" box at
// (16, 96), lamps at x 47 and 184, rows at y = 200 - 24 * (n mod 8) inside it.
POINT OutputLampPoint(int n) {
    return POINT{16 + (n < 8 ? 47 : 184) + 12, 96 + 200 - 24 * (n % 8) + 12};
}

int Drive(HWND window, long polls, long pollsPerClick) {
    std::vector<HWND> timers;
    for (HWND candidate : WindowsOf(ProcessOf(window))) {
        if (probe::ClassOf(candidate) == "TPUtilWindow")
            timers.push_back(candidate);
    }
    if (timers.size() != 1) {
        std::fprintf(stderr, "expected one timer window, found %zu\n", timers.size());
        return 1;
    }
    std::vector<HWND> lamps;
    for (int n = 0; n < 16; ++n)
        lamps.push_back(WindowAt(window, OutputLampPoint(n)));

    long clicks = 0;
    for (long poll = 1; poll <= polls; ++poll) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(timers[0], WM_TIMER, 1, 0, SMTO_NORMAL, 10000, &result))
            return 1;
        if (pollsPerClick > 0 && poll % pollsPerClick == 0) {
            HWND lamp = lamps[static_cast<size_t>(clicks % 16)];
            SendMessageTimeoutA(lamp, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12), SMTO_NORMAL, 10000, &result);
            SendMessageTimeoutA(lamp, WM_LBUTTONUP, 0, MAKELPARAM(12, 12), SMTO_NORMAL, 10000, &result);
            ++clicks;
        }
    }
    std::printf("polls %ld clicks %ld\n", polls, clicks);
    return 0;
}

int Centre(HWND window, int x, int y) {
    HWND found = WindowAt(window, POINT{x, y});
    RECT r;
    GetWindowRect(found, &r);
    std::printf("%ld %ld %ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2, r.right - r.left,
                r.bottom - r.top);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: iobench_probe centre|close|resources|drive <caption> ...\n");
        return 2;
    }
    const std::string command = argv[1];
    HWND window = probe::FindTopLevel(argv[2]);
    if (!window) {
        std::fprintf(stderr, "no window \"%s\"\n", argv[2]);
        return 1;
    }
    if (command == "centre" && argc == 5)
        return Centre(window, std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "close")
        return PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "resources")
        return probe::PrintResources(window);
    if (command == "drive" && argc == 5)
        return Drive(window, std::atol(argv[3]), std::atol(argv[4]));
    std::fprintf(stderr, "unknown command or arguments\n");
    return 2;
}
