// Libraries of the system that the component layer loads when first needed rather than with the program, since each
// one loaded at start costs every start: from the system folder only, never from the program's or the current folder.
#pragma once

#include <windows.h>

namespace vcl {

// The library, loaded once and kept; nullptr when the system has none by that name.
HMODULE LoadSystemLibrary(const char* fileName);

// An entry point of such a library as a function pointer of type Function; nullptr when either is missing.
template <class Function> Function SystemFunction(const char* fileName, const char* entryName) {
    HMODULE library = LoadSystemLibrary(fileName);
    if (!library)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, entryName)));
}

// Registers window classes of the system's common controls library (ICC_BAR_CLASSES, ICC_LISTVIEW_CLASSES, ...); the
// manifest picks its version 6. False when the library or the classes are not available.
bool RegisterCommonControls(DWORD classes);

} // namespace vcl
