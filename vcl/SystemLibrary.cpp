#include "SystemLibrary.h"

#include <commctrl.h>

namespace vcl {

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
