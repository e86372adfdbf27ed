// Looks at and drives a running IoBench from outside, for the end-to-end test and the soak benchmark:
//   iobench_probe centre <caption> <x> <y>      screen centre and size of the innermost window at a client point
//   iobench_probe close <caption>               asks the window to close, as its close box does
//   iobench_probe resources <caption>           GDI and USER objects and memory of the window's process
//   iobench_probe drive <caption> <polls> <pollsPerClick>
//                                               timer ticks, and a click on the next output lamp every so many
// The window is the visible top-level window with exactly that caption. Exit code 1 when it is not found.
#include <windows.h>
// After windows.h, which they build on.
#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

HWND FindTopLevel(const char* caption) {
    HWND window = FindWindowA(nullptr, caption);
    return window && IsWindowVisible(window) ? window : nullptr;
}

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

// The innermost visible window at a client point of a top-level window.
HWND WindowAt(HWND topLevel, POINT client) {
    HWND window = topLevel;
    for (;;) {
        HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == window)
            return window;
        MapWindowPoints(window, child, &client, 1);
        window = child;
    }
}

struct ProcessWindows {
    DWORD processId;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
    reinterpret_cast<ProcessWindows*>(context)->windows.push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context) {
    auto* collected = reinterpret_cast<ProcessWindows*>(context);
    if (ProcessOf(window) != collected->processId)
        return TRUE;
    collected->windows.push_back(window);
    EnumChildWindows(window, &CollectChild, context);
    return TRUE;
}

// Every window of the process, top-level and child.
std::vector<HWND> WindowsOf(DWORD processId) {
    ProcessWindows collected{processId, {}};
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&collected));
    return collected.windows;
}

// One entry of the GDI handle table that the process environment block points to; Type is 0 for a free entry.
struct GdiHandleEntry {
    ULONGLONG Object;
    ULONG Owner;
    USHORT Unique;
    UCHAR Type;
    UCHAR Flags;
    ULONGLONG UserPointer;
};
constexpr size_t GdiHandleTableOffset = 0xF8; // in the 64-bit PEB
constexpr size_t GdiHandleCount = 65536;

// Where GetGuiResources is not implemented (Wine), the GDI objects are counted in the process's handle table.
long CountGdiObjects(HANDLE process, DWORD processId, const char** method) {
    DWORD count = GetGuiResources(process, GR_GDIOBJECTS);
    if (count) {
        *method = "GetGuiResources";
        return static_cast<long>(count);
    }
    *method = "handle-table";
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return -1;
    ULONGLONG table = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + GdiHandleTableOffset, &table,
                           sizeof table, nullptr) ||
        !table)
        return -1;
    std::vector<GdiHandleEntry> entries(GdiHandleCount);
    SIZE_T read = 0;
    ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                      entries.size() * sizeof(GdiHandleEntry), &read);
    long used = 0;
    for (size_t i = 0; i < read / sizeof(GdiHandleEntry); ++i) {
        // On Windows the table is shared by the session; the owner's low 16 bits hold the process id.
        if (entries[i].Type && (entries[i].Owner & 0xFFFF) == (processId & 0xFFFF))
            ++used;
        else if (entries[i].Type && (entries[i].Owner & 0xFFFF) == 0)
            ++used;
    }
    return used;
}

// Where GetGuiResources is not implemented (Wine), the process's windows stand for its USER objects.
long CountUserObjects(HANDLE process, DWORD processId, const char** method) {
    DWORD count = GetGuiResources(process, GR_USEROBJECTS);
    if (count) {
        *method = "GetGuiResources";
        return static_cast<long>(count);
    }
    *method = "windows";
    return static_cast<long>(WindowsOf(processId).size());
}

int Resources(HWND window) {
    DWORD processId = ProcessOf(window);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return 1;
    const char* gdiMethod = "";
    const char* userMethod = "";
    long gdi = CountGdiObjects(process, processId, &gdiMethod);
    long user = CountUserObjects(process, processId, &userMethod);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process, &memory, sizeof memory);
    CloseHandle(process);
    std::printf("gdi %ld user %ld private %llu workingset %llu gdi-method %s user-method %s\n", gdi, user,
                static_cast<unsigned long long>(memory.PagefileUsage),
                static_cast<unsigned long long>(memory.WorkingSetSize), gdiMethod, userMethod);
    return 0;
}

// The output lamps' centres in the bench window's client area, signal 0 to 15: the "Relay / FET Outputs" box at
// (16, 96), lamps at x 47 and 184, rows at y = 200 - 24 * (n mod 8) inside it.
POINT OutputLampPoint(int n) {
    return POINT{16 + (n < 8 ? 47 : 184) + 12, 96 + 200 - 24 * (n % 8) + 12};
}

int Drive(HWND window, long polls, long pollsPerClick) {
    std::vector<HWND> timers;
    for (HWND candidate : WindowsOf(ProcessOf(window))) {
        char className[64] = {};
        GetClassNameA(candidate, className, sizeof className);
        if (std::string(className) == "TPUtilWindow")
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
    HWND window = FindTopLevel(argv[2]);
    if (!window) {
        std::fprintf(stderr, "no window \"%s\"\n", argv[2]);
        return 1;
    }
    if (command == "centre" && argc == 5)
        return Centre(window, std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "close")
        return PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "resources")
        return Resources(window);
    if (command == "drive" && argc == 5)
        return Drive(window, std::atol(argv[3]), std::atol(argv[4]));
    std::fprintf(stderr, "unknown command or arguments\n");
    return 2;
}
