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

MessageBoxCloser::Box Describe(HWND box) {
    MessageBoxCloser::Box described;
    described.caption = WindowText(box);
    described.text = WindowText(GetDlgItem(box, MessageBoxTextId));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        // The box's template holds every kind of button; those it does not use stay hidden.
        bool shown = (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0;
        if (shown && (std::string(className) == "Button" || std::string(className) == "BUTTON"))
            described.buttons.push_back(GetDlgCtrlID(child));
    }
    return described;
}

bool IsDialogBox(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return std::string(className) == "#32770";
}

} // namespace

struct MessageBoxCloser::Hook {
    static LRESULT CALLBACK Procedure(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_SETFOCUS && activeCloser) {
            HWND window = reinterpret_cast<HWND>(wParam);
            HWND parent = window ? GetParent(window) : nullptr;
            if (parent && IsDialogBox(parent) && parent != activeCloser->focusedBox_) {
                activeCloser->focusedBox_ = parent;
                activeCloser->focusedButton_ = GetDlgCtrlID(window);
            }
        }
        if (code == HCBT_ACTIVATE && activeCloser) {
            HWND window = reinterpret_cast<HWND>(wParam);
            if (IsDialogBox(window)) {
                activeCloser->boxes_.push_back(Describe(window));
                if (activeCloser->focusedBox_ == window)
                    activeCloser->boxes_.back().defaultButton = activeCloser->focusedButton_;
                activeCloser->focusedBox_ = nullptr;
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
