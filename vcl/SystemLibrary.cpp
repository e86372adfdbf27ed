/*
 * Loads system DLLs from the system folder and registers common control classes through an entry
 * point looked up at run time, remembering which classes are done.
 */
#include "SystemLibrary.h"

#include <commctrl.h>

#include <string>

namespace vcl {

HMODULE LoadSystemLibrary(const char* fileName) {
    HMODULE library = LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Windows 7 without the update that brought the search flags refuses them.
    if (!library && GetLastError() == ERROR_INVALID_PARAMETER) {
        char system[MAX_PATH];
        const UINT length = GetSystemDirectoryA(system, MAX_PATH);
        const std::string path = std::string(system, length) + "\\" + fileName;
        if (length > 0 && path.size() < MAX_PATH)
            library = LoadLibraryA(path.c_str());
    }
    return library;
}

bool RegisterCommonControls(DWORD classes) {
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    // Looked up once per process. A failed lookup is kept as well, so later calls return false at
    // once.
    static const InitFunction init = SystemFunction<InitFunction>("comctl32.dll", "InitCommonControlsEx");
    static DWORD registered = 0;
    if (!init)
        return false;
    // The call is skipped when the requested bits are a subset of those registered before.
    if ((registered & classes) == classes)
        return true;
    INITCOMMONCONTROLSEX request{sizeof(INITCOMMONCONTROLSEX), classes};
    if (!init(&request))
        return false;
    registered |= classes;
    return true;
}

} // namespace vcl
