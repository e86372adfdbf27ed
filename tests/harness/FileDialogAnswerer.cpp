/*
 * Answers file dialogs from a thread timer, which fires while messages are dispatched, a dialog's
 * modal loop included. On each tick Look gathers the thread's visible dialogs and passes them to
 * Answer, which fills in the file name, or cancels when there is none, and replies to follow-up
 * questions. The timer callback carries no instance, so it goes through the thread-local
 * activeAnswerer.
 */
#include "harness/FileDialogAnswerer.h"

#include "harness/DialogWindows.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace harness {

namespace {

// The file name box of the system's file dialogs: an editable combo box (cmb13) or, in older templates, an edit
// (edt1).
constexpr int FileNameComboId = 0x047C;
constexpr int FileNameEditId = 0x0480;
// How often the thread's windows are looked at while the answerer lives.
constexpr UINT LookEveryMilliseconds = 30;

thread_local FileDialogAnswerer* activeAnswerer = nullptr;

HWND FileNameBox(HWND dialog) {
    HWND box = GetDlgItem(dialog, FileNameComboId);
    return box ? box : GetDlgItem(dialog, FileNameEditId);
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && IsDialogBox(window))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// Posted rather than sent, so the timer callback returns before the dialog acts; a sent click
// could open a follow-up question inside the callback.
void Press(HWND dialog, int button) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

} // namespace

FileDialogAnswerer::FileDialogAnswerer(std::string fileName, int promptAnswer)
    : fileName_(std::move(fileName)), promptAnswer_(promptAnswer) {
    if (activeAnswerer)
        throw std::logic_error("a FileDialogAnswerer is already active on this thread");
    timer_ = SetTimer(nullptr, 0, LookEveryMilliseconds, &FileDialogAnswerer::Look);
    if (!timer_)
        throw std::runtime_error("SetTimer failed");
    activeAnswerer = this;
}

FileDialogAnswerer::~FileDialogAnswerer() {
    KillTimer(nullptr, timer_);
    activeAnswerer = nullptr;
}

void CALLBACK FileDialogAnswerer::Look(HWND, UINT, UINT_PTR, DWORD) {
    if (!activeAnswerer)
        return;
    std::vector<HWND> dialogs;
    EnumThreadWindows(GetCurrentThreadId(), &CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
    for (HWND dialog : dialogs)
        activeAnswerer->Answer(dialog);
}

void FileDialogAnswerer::Answer(HWND dialog) {
    // A dialog can still be visible on the next tick, 30 ms later, before it has handled the
    // posted click; without this it would be pressed and recorded twice.
    if (std::find(answered_.begin(), answered_.end(), dialog) != answered_.end())
        return;
    if (HWND nameBox = FileNameBox(dialog)) {
        answered_.push_back(dialog);
        dialogs_.push_back(WindowText(dialog));
        offered_.push_back(WindowText(nameBox));
        if (fileName_.empty()) {
            Press(dialog, IDCANCEL);
            return;
        }
        SetWindowTextA(nameBox, fileName_.c_str());
        Press(dialog, IDOK);
        return;
    }
    // A question of a dialog answered before.
    HWND owner = GetWindow(dialog, GW_OWNER);
    // Dialogs with any other owner are left alone. Prompts join answered_ as well, so a question
    // owned by an answered prompt is also pressed.
    if (std::find(answered_.begin(), answered_.end(), owner) == answered_.end())
        return;
    answered_.push_back(dialog);
    prompts_.push_back(WindowText(GetDlgItem(dialog, MessageBoxTextId)));
    Press(dialog, promptAnswer_);
}

} // namespace harness
