#include "harness/KeyInput.h"

#include "vcl/Forms.h"

namespace harness {

void TypeKey(WORD key) {
    HWND focus = GetFocus();
    UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    PostMessageA(focus, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageA(focus, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
    // Both are queued already: dispatching what is pending handles them.
    vcl::Application->ProcessMessages();
}

} // namespace harness
