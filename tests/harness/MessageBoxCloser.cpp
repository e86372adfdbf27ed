#include "harness/MessageBoxCloser.h"

#include <windows.h>

#include <stdexcept>

namespace harness {

namespace {

// The static control that holds a message box's text.
constexpr int MessageBoxTextId = 0xFFFF;

thread_local MessageBoxCloser* activeCloser = nullptr;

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

} // namespace

struct MessageBoxCloser::Hook {
    static LRESULT CALLBACK Procedure(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && activeCloser) {
            HWND window = reinterpret_cast<HWND>(wParam);
            if (IsDialogBox(window)) {
                activeCloser->boxes_.push_back({WindowText(window), WindowText(GetDlgItem(window, MessageBoxTextId))});
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(activeCloser->answer_, BN_CLICKED), 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

MessageBoxCloser::MessageBoxCloser(int answer) : answer_(answer), hook_(nullptr) {
    if (activeCloser)
        throw std::logic_error("a MessageBoxCloser is already active on this thread");
    hook_ = SetWindowsHookExA(WH_CBT, &Hook::Procedure, nullptr, GetCurrentThreadId());
    if (!hook_)
        throw std::runtime_error("SetWindowsHookEx(WH_CBT) failed");
    activeCloser = this;
}

MessageBoxCloser::~MessageBoxCloser() {
    UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
    activeCloser = nullptr;
}

} // namespace harness
