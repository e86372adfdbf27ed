// Loading a maker's library by file name from the program's own folder or the system folder, never from the current
// folder or a folder on PATH, where anyone could plant a library of the same name.
#pragma once

#include "platform/LibraryProblem.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The shape of LoadLibraryExA, so that a test can stand in for the system's loader.
using LibraryLoader = HMODULE(WINAPI*)(LPCSTR fileName, HANDLE reserved, DWORD flags);

// What the system's loader is asked first: the program's folder, then the system folder, and nothing else.
constexpr DWORD ProgramAndSystemFolderSearch = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

// The folders searched, in order, as full paths without a trailing separator: the program's folder, then the system
// folder (SystemFolder). A folder that cannot be told is left out rather than searched as the current drive's root.
std::vector<std::string> LibrarySearchFolders();

// Loads the library from the program's folder or the system folder. Systems whose loader does not know the search
// flags (Windows 7 without update KB2533623 rejects them as an invalid parameter) get the same two folders by full
// path instead (LoadFromFolders). Returns nullptr when that fails; GetLastError then tells the loader's reason.
HMODULE LoadFromProgramOrSystemFolder(const std::string& fileName, LibraryLoader load = LoadLibraryExA);

// Loads the library by its full path from the first of the folders that holds a file of its name, as a search of those
// folders would meet it; a file there that does not load ends the search. The library's own dependencies are looked
// for beside it first, then in the system folder; a library with a dependency in neither (nor loaded already), which
// the search would go on to seek in the current folder, is not loaded. Returns nullptr, with ERROR_MOD_NOT_FOUND for
// GetLastError when no folder holds the file or such a dependency.
HMODULE LoadFromFolders(const std::string& fileName, const std::vector<std::string>& folders,
                        LibraryLoader load = LoadLibraryExA);

// Loads one of the system's own libraries (comctl32.dll, riched20.dll, oleacc.dll, ...) from the system folder and
// nowhere else: by name with the system-folder search flag, so that a library the program's manifest redirects
// (version 6 of the common controls) is still redirected; where the loader does not know the flag, by its full path in
// the system folder (LoadFromFolders). Returns nullptr when that fails; GetLastError then tells the loader's reason.
HMODULE LoadSystemLibrary(const std::string& fileName, LibraryLoader load = LoadLibraryExA);

// A loaded library, or why it could not be loaded.
struct LoadedLibrary {
    HMODULE Module = nullptr;
    // Set when Module is null.
    std::optional<LibraryProblem> Problem;
};

// LoadFromProgramOrSystemFolder, and when it fails the reason told from what lies in the searched folders
// (DiagnoseLoadFailure). The caller adds a missing entry point as a problem of its own (EntryMissingProblem).
LoadedLibrary LoadLibraryOrTellWhy(const std::string& fileName, LibraryLoader load = LoadLibraryExA);

// The library's function of that name as a pointer of the caller's type, or nullptr when the library lacks it.
template <typename Function> Function LookUpEntry(HMODULE library, const char* name) {
    // Through the one function pointer type that converts to and from every other without a warning.
    using AnyFunction = void (*)();
    return reinterpret_cast<Function>(reinterpret_cast<AnyFunction>(GetProcAddress(library, name)));
}

} // namespace platform
