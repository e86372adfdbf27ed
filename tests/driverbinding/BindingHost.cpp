// A small program that binds the kernel-driver library in a process of its own, because a loaded library stays
// loaded for the life of its process. It writes what it saw to a report file, one "key=value" line each:
//
//   driverbinding_host bind <report> [<library> <destination>]
//       Calls BindLibrary twice and reports, after each call, LibraryBound, which slots are set (one 0 or 1 per entry
//       point, in lookup order) and what GetNumCards returns ("-" while unset). Between the calls it forgets every
//       slot, so the second line shows only what the second call looked up, and copies <library> to <destination>
//       when they are given. Then the loaded TRELWDM.dll's path and how many references the process held on it.
//   driverbinding_host fallback <report>
//       Loads TRELWDM.dll the way a system does whose loader rejects the search flags, and reports GetNumCards
//       and the loaded library's path.
#include "driverbinding/LLTRELWDM.h"
#include "platform/SafeLibraryLoad.h"

#include <windows.h>

#include <fstream>
#include <string>

namespace {

struct Slot {
    bool (*isSet)();
    void (*forget)();
};

// The slots are named as the library's own functions, so they are named with their namespace.
#define SLOT(entryPoint)                                                                                               \
    Slot{[] { return driverbinding::entryPoint != nullptr; }, [] { driverbinding::entryPoint = nullptr; }},
const Slot slots[] = {TRELWDM_ENTRY_POINTS(SLOT)};
#undef SLOT

std::string ReportAfterCall() {
    std::string line = std::string("bound=") + (driverbinding::LibraryBound ? "1" : "0") + " slots=";
    for (const Slot& slot : slots)
        line += slot.isSet() ? '1' : '0';
    line += " cards=" + (driverbinding::GetNumCards ? std::to_string(driverbinding::GetNumCards()) : std::string("-"));
    return line;
}

std::string ModulePath(HMODULE module) {
    if (!module)
        return "-";
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    return std::string(path, length);
}

// Drops every reference the process holds on the library and counts them: each load that was not undone is one.
int ReleaseAllReferences() {
    int references = 0;
    while (HMODULE module = GetModuleHandleA("TRELWDM.dll")) {
        if (!FreeLibrary(module) || ++references > 100)
            break;
    }
    return references;
}

int Bind(std::ofstream& report, int argc, char** argv) {
    driverbinding::BindLibrary();
    report << ReportAfterCall() << "\n";
    for (const Slot& slot : slots)
        slot.forget();
    if (argc == 5 && !CopyFileA(argv[3], argv[4], FALSE))
        return 3;
    driverbinding::BindLibrary();
    report << ReportAfterCall() << "\n";
    report << "module=" << ModulePath(GetModuleHandleA("TRELWDM.dll")) << "\n";
    report << "references=" << ReleaseAllReferences() << "\n";
    return 0;
}

// The loader of a system without the search flags: it refuses them as an invalid parameter.
HMODULE WINAPI LoaderWithoutSearchFlags(LPCSTR fileName, HANDLE reserved, DWORD flags) {
    if (flags &
        (LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryExA(fileName, reserved, flags);
}

int Fallback(std::ofstream& report) {
    HMODULE library = platform::LoadFromProgramOrSystemFolder("TRELWDM.dll", LoaderWithoutSearchFlags);
    const auto getNumCards =
        library ? platform::LookUpEntry<driverbinding::TGetNumCards>(library, "GetNumCards") : nullptr;
    report << "cards=" << (getNumCards ? std::to_string(getNumCards()) : std::string("-")) << "\n";
    report << "module=" << ModulePath(library) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::ofstream report(argv[2], std::ios::binary);
    if (!report)
        return 2;
    const std::string mode = argv[1];
    if (mode == "bind" && (argc == 3 || argc == 5))
        return Bind(report, argc, argv);
    if (mode == "fallback" && argc == 3)
        return Fallback(report);
    return 2;
}
