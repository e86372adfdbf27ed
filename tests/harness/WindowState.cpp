/*
 * Answers questions about windows by asking the system afresh on each call, keeping no state, so
 * the functions can be polled until they hold.
 */
#include "harness/WindowState.h"

namespace harness {

namespace {

BOOL CALLBACK FindUnpainted(HWND window, LPARAM found) {
    // Hidden windows are passed over. The null rectangle and FALSE only query the update region,
    // leaving it unpainted and unerased.
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(found) = true;
        // One unpainted window settles the answer, so the enumeration stops here.
        return FALSE;
    }
    return TRUE;
}

} // namespace

bool Painted(HWND window) {
    if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE))
        return false;
    bool unpainted = false;
    // EnumChildWindows also visits the children of children.
    EnumChildWindows(window, &FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

bool HasKeyboardFocus(HWND window) {
    if (GetForegroundWindow() != window)
        return false;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread))
        return false;
    return thread.hwndActive == window && thread.hwndFocus &&
           (thread.hwndFocus == window || IsChild(window, thread.hwndFocus));
}

HWND OpenMenu() {
    // Each search resumes behind the last menu window found, so a hidden one does not mask a
    // visible one.
    for (HWND menu = FindWindowExA(nullptr, nullptr, "#32768", nullptr); menu;
         menu = FindWindowExA(nullptr, menu, "#32768", nullptr))
        if (IsWindowVisible(menu))
            return menu;
    return nullptr;
}

} // namespace harness
