/*
 * Looks into another process through Win32 calls: finds and lists its windows, reads their class
 * and text, and measures its GDI, USER and memory use. Window searches mostly run as enumerations
 * whose callbacks receive a pointer to a local struct and leave their results in it. Object counts
 * ask GetGuiResources first, then fall back to the GDI handle table read from the process's memory
 * or to the number of its windows. The other process keeps running meanwhile, so a window handle
 * can go stale between two calls.
 */
#include "ProcessProbe.h"

// After windows.h, which they build on.
#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <cstring>

namespace probe {

namespace {

// Context handed to the enumeration callbacks as their LPARAM. It can live on the caller's stack
// because an enumeration returns only after its last callback.
struct WindowList {
    DWORD processId;
    bool withChildren;
    std::vector<HWND> windows;
};

// Takes every window it is given; the two filter fields of the context are not looked at here.
BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
    reinterpret_cast<WindowList*>(context)->windows.push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context) {
    auto* collected = reinterpret_cast<WindowList*>(context);
    if (ProcessOf(window) != collected->processId)
        return TRUE;
    collected->windows.push_back(window);
    // EnumChildWindows also visits children of children, so one call for each top-level window is
    // enough, and a top-level window precedes its children in the list.
    if (collected->withChildren)
        EnumChildWindows(window, &CollectChild, context);
    return TRUE;
}

std::vector<HWND> Collect(DWORD processId, bool withChildren) {
    WindowList collected{processId, withChildren, {}};
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&collected));
    return collected.windows;
}

// One entry of the GDI handle table that the process environment block points to; Type is 0 for a free entry.
struct GdiHandleEntry {
    // The fields mirror memory of the other process: 8 + 4 + 2 + 1 + 1 + 8 = 24 bytes without
    // padding. Changing an order or a size would misread the entries.
    ULONGLONG Object;
    ULONG Owner;
    USHORT Unique;
    UCHAR Type;
    UCHAR Flags;
    ULONGLONG UserPointer;
};
constexpr size_t GdiHandleTableOffset = 0xF8; // in the 64-bit PEB
constexpr size_t GdiHandleCount = 65536;

// Goes from the process environment block to the table's address and copies the table from there.
// The handle needs the rights to query the process and to read its memory.
std::vector<GdiObject> ReadGdiTable(HANDLE process, DWORD processId) {
    std::vector<GdiObject> objects;
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return objects;
    ULONGLONG table = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + GdiHandleTableOffset, &table,
                           sizeof table, nullptr) ||
        !table)
        return objects;
    std::vector<GdiHandleEntry> entries(GdiHandleCount);
    SIZE_T read = 0;
    // The number of bytes read bounds the loop below, so a short read yields only the entries that
    // arrived.
    ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                      entries.size() * sizeof(GdiHandleEntry), &read);
    for (size_t i = 0; i < read / sizeof(GdiHandleEntry); ++i) {
        // On Windows the table is shared by the session; the owner's low 16 bits hold the process id.
        const ULONG owner = entries[i].Owner & 0xFFFF;
        // Only 16 bits of the process id can be compared: process 70000 is matched as 4464. An
        // entry whose owner bits are 0 is accepted for any process.
        if (entries[i].Type && (owner == (processId & 0xFFFF) || owner == 0))
            objects.push_back(GdiObject{static_cast<unsigned>(i), entries[i].Unique, entries[i].Type});
    }
    return objects;
}

// Where GetGuiResources is not implemented (Wine), the GDI objects are counted in the process's handle table.
long CountGdiObjects(HANDLE process, DWORD processId, const char** method) {
    DWORD count = GetGuiResources(process, GR_GDIOBJECTS);
    // GetGuiResources returns 0 for a failure as well as for no objects, so 0 leads to the
    // fallback.
    if (count) {
        *method = "GetGuiResources";
        return static_cast<long>(count);
    }
    *method = "handle-table";
    std::vector<GdiObject> objects = ReadGdiTable(process, processId);
    // An unreadable table and one without matching entries look alike here, so both are reported
    // as -1, unknown.
    return objects.empty() ? -1 : static_cast<long>(objects.size());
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

struct ClassSearch {
    const char* className;
    HWND found;
};

BOOL CALLBACK FindVisibleOfClass(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ClassSearch*>(context);
    if (IsWindowVisible(window) && ClassOf(window) == search->className) {
        search->found = window;
        // Stops at the first match. EnumWindows then returns FALSE as well, so the caller goes by
        // `found` and not by that result.
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindTopLevel(const char* caption) {
    HWND window = FindWindowA(nullptr, caption);
    return window && IsWindowVisible(window) ? window : nullptr;
}

HWND FindTopLevelOfClass(const char* className) {
    ClassSearch search{className, nullptr};
    EnumWindows(&FindVisibleOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DWORD ProcessOf(HWND window) {
    // Stays 0 if the window no longer exists; OpenProcess refuses that id, so measuring then
    // fails.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    char text[4096] = {};
    DWORD_PTR copied = 0;
    // Waits at most two seconds. A timeout gives an empty string, the same as a window without
    // text.
    if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                             &copied))
        return {};
    // The length is the window's own answer to the message, so it is held to 4095, within the
    // buffer.
    return std::string(text, copied < sizeof text ? copied : sizeof text - 1);
}

HWND WindowAt(HWND topLevel, POINT client) {
    HWND window = topLevel;
    for (;;) {
        // Looks at direct children only, hence the loop: each round goes one level deeper until no
        // child contains the point.
        HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == window)
            return window;
        // The next round expects the point in the child's client coordinates, so it is converted
        // before `window` moves on.
        MapWindowPoints(window, child, &client, 1);
        window = child;
    }
}

std::vector<HWND> WindowsOf(DWORD processId) {
    return Collect(processId, true);
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
    return Collect(processId, false);
}

std::vector<HWND> ChildrenOf(HWND parent) {
    WindowList collected{0, true, {}};
    EnumChildWindows(parent, &CollectChild, reinterpret_cast<LPARAM>(&collected));
    return collected.windows;
}

HWND FindChild(HWND parent, const char* className, const char* text) {
    // The class is compared first, so only windows of the right class are sent the text request,
    // which can take two seconds each.
    for (HWND child : ChildrenOf(parent))
        if (_stricmp(ClassOf(child).c_str(), className) == 0 && (!text || TextOf(child) == text))
            return child;
    return nullptr;
}

// Returns false with `resources` untouched when the process cannot be opened. Otherwise the result
// speaks for the memory counters only; a failed GDI count shows as -1.
bool MeasureResources(DWORD processId, ProcessResources& resources) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return false;
    resources.gdiObjects = CountGdiObjects(process, processId, &resources.gdiMethod);
    resources.userObjects = CountUserObjects(process, processId, &resources.userMethod);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    const bool measured = GetProcessMemoryInfo(process, &memory, sizeof memory);
    CloseHandle(process);
    // PagefileUsage is the process's commit charge, that is, its private memory.
    resources.privateBytes = memory.PagefileUsage;
    resources.workingSetBytes = memory.WorkingSetSize;
    return measured;
}

std::vector<GdiObject> GdiObjectsOf(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return {};
    std::vector<GdiObject> objects = ReadGdiTable(process, processId);
    CloseHandle(process);
    return objects;
}

std::string GdiTypeName(unsigned type) {
    // The kinds as the handle table numbers them (pens and brushes share one number).
    switch (type) {
    case 0x01:
        return "DC";
    case 0x04:
        return "region";
    case 0x09:
        return "bitmap";
    case 0x08:
        return "palette";
    case 0x0a:
        return "font";
    case 0x10:
        return "brush-or-pen";
    default:
        // Unlisted kinds appear in decimal: 0x11 gives "type-17".
        return "type-" + std::to_string(type);
    }
}

// Prints nothing when measuring fails, so a reader gets a full line or none.
int PrintResources(HWND window) {
    ProcessResources resources;
    if (!MeasureResources(ProcessOf(window), resources))
        return 1;
    std::printf("gdi %ld user %ld private %llu workingset %llu gdi-method %s user-method %s\n", resources.gdiObjects,
                resources.userObjects, resources.privateBytes, resources.workingSetBytes, resources.gdiMethod,
                resources.userMethod);
    return 0;
}

} // namespace probe
