/*
 * Reads a window's text and class name into zeroed buffers, so a failed read gives an empty
 * string.
 */
#include "harness/DialogWindows.h"

namespace harness {

std::string WindowText(HWND window) {
    char buffer[1024] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

bool IsDialogBox(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return std::string(className) == "#32770";
}

} // namespace harness
