// Libraries of the system that the component layer loads when first needed rather than with the program, since each
// one loaded at start costs every start. They are loaded by the platform's loader from the system folder only
// (platform::LoadSystemLibrary) and stay loaded for the life of the process.
#pragma once

#include "platform/SafeLibraryLoad.h"

#include <windows.h>

namespace vcl {

// An entry point of such a library as a function pointer of type Function; nullptr when either is missing. Callers
// keep what it gives: each call asks the loader again.
template <class Function> Function SystemFunction(const char* fileName, const char* entryName) {
    HMODULE library = platform::LoadSystemLibrary(fileName);
    return library ? platform::LookUpEntry<Function>(library, entryName) : nullptr;
}

// Registers window classes of the system's common controls library (ICC_BAR_CLASSES, ICC_LISTVIEW_CLASSES, ...); the
// manifest picks its version 6. False when the library or the classes are not available.
bool RegisterCommonControls(DWORD classes);

} // namespace vcl
