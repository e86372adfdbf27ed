#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness {

// While it lives, answers the file dialogs that the calling thread shows (GetSaveFileName, GetOpenFileName) as a user
// would: types `fileName` into the dialog's file name box and presses its Save (or Open) button, or presses Cancel
// when `fileName` is empty. A message box that such a dialog shows in turn (the question whether to replace a file
// that exists) is answered with `promptAnswer` (IDYES, IDNO, ...). What was answered is recorded, in order. One
// answerer per thread at a time.
class FileDialogAnswerer {
public:
    explicit FileDialogAnswerer(std::string fileName, int promptAnswer = IDYES);
    ~FileDialogAnswerer();
    FileDialogAnswerer(const FileDialogAnswerer&) = delete;
    FileDialogAnswerer& operator=(const FileDialogAnswerer&) = delete;

    // The captions of the file dialogs answered, and the file names they offered before the answer was typed.
    const std::vector<std::string>& Dialogs() const { return dialogs_; }
    const std::vector<std::string>& Offered() const { return offered_; }
    // The texts of the message boxes answered.
    const std::vector<std::string>& Prompts() const { return prompts_; }

private:
    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD);
    void Answer(HWND dialog);

    std::string fileName_;
    int promptAnswer_;
    UINT_PTR timer_ = 0;
    std::vector<HWND> answered_;
    std::vector<std::string> dialogs_;
    std::vector<std::string> offered_;
    std::vector<std::string> prompts_;
};

} // namespace harness
