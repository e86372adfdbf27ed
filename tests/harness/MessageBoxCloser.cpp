/*
 * Answers message boxes from a CBT hook that the constructor installs on the calling thread and
 * the destructor removes. The hook notes the button that a new box focuses, then, when the box is
 * activated, records its caption, text and buttons and posts the click that answers it. The hook
 * procedure has no object of its own and finds the closer through the thread-local activeCloser.
 */
#include "harness/MessageBoxCloser.h"

#include "harness/DialogWindows.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace harness {

namespace {

thread_local MessageBoxCloser* activeCloser = nullptr;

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

} // namespace

struct MessageBoxCloser::Hook {
    static LRESULT CALLBACK Procedure(int code, WPARAM wParam, LPARAM lParam) {
        // The focus comes before the box is recorded, so box and button id wait in the closer
        // until activation. Further focus changes in the same box do not replace the first.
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
                // Posted rather than sent, because the hook runs in the middle of the activation;
                // the box takes the click once its message loop runs.
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(activeCloser->NextAnswer(), BN_CLICKED), 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

MessageBoxCloser::MessageBoxCloser(int answer) : MessageBoxCloser(std::vector<int>{answer}) {}

MessageBoxCloser::MessageBoxCloser(std::vector<int> answers) : answers_(std::move(answers)), hook_(nullptr) {
    if (answers_.empty())
        throw std::invalid_argument("a MessageBoxCloser needs at least one answer");
    if (activeCloser)
        throw std::logic_error("a MessageBoxCloser is already active on this thread");
    hook_ = SetWindowsHookExA(WH_CBT, &Hook::Procedure, nullptr, GetCurrentThreadId());
    if (!hook_)
        throw std::runtime_error("SetWindowsHookEx(WH_CBT) failed");
    // Set only when nothing can throw any more: a constructor that throws runs no destructor, and
    // the pointer would be left dangling.
    activeCloser = this;
}

// With answers {IDNO, IDYES}, the first box gets index 0, IDNO, and the second and later ones
// index 1, IDYES. The constructor refuses an empty list, so size() - 1 cannot wrap.
int MessageBoxCloser::NextAnswer() {
    // The box being answered has just been recorded, so the count of boxes says which answer is its own.
    size_t index = std::min(boxes_.size() - 1, answers_.size() - 1);
    return answers_[index];
}

MessageBoxCloser::~MessageBoxCloser() {
    UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
    activeCloser = nullptr;
}

} // namespace harness
