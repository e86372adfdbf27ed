// The Save dialog (TSaveDialog): GetSaveFileName of the system's common dialog library, loaded when first shown.
#include "Dialogs.h"

#include "Forms.h"
#include "SysUtils.h"
#include "SystemLibrary.h"

#include <commdlg.h>

#include <vector>

namespace vcl {

namespace {

// The longest path the system handles at all.
constexpr DWORD LongestPath = 32768;

// "Text files|*.txt|All|*.*" as the system takes it: every part ended by a zero character, and one more at the end.
std::string SystemFilter(const std::string& filter) {
    if (filter.empty())
        return std::string();
    std::string parts = filter;
    for (char& c : parts)
        if (c == '|')
            c = '\0';
    return parts + std::string(2, '\0');
}

DWORD SystemFlags(unsigned options) {
    DWORD flags = OFN_EXPLORER;
    if (options & ofOverwritePrompt)
        flags |= OFN_OVERWRITEPROMPT;
    if (options & ofHideReadOnly)
        flags |= OFN_HIDEREADONLY;
    if (options & ofPathMustExist)
        flags |= OFN_PATHMUSTEXIST;
    if (options & ofNoChangeDir)
        flags |= OFN_NOCHANGEDIR;
    if (options & ofEnableSizing)
        flags |= OFN_ENABLESIZING;
    return flags;
}

// The window the dialog belongs to: the program's active window, else its main form's.
HWND DialogOwner() {
    HWND owner = GetActiveWindow();
    if (!owner && Application->MainForm() && Application->MainForm()->HandleAllocated())
        owner = Application->MainForm()->Handle();
    return owner;
}

} // namespace

TSaveDialog::TSaveDialog(TComponent* owner) : TComponent(owner) {}

bool TSaveDialog::Execute() {
    using SaveFunction = BOOL(WINAPI*)(OPENFILENAMEA*);
    using ErrorFunction = DWORD(WINAPI*)();
    static const SaveFunction save = SystemFunction<SaveFunction>("comdlg32.dll", "GetSaveFileNameA");
    static const ErrorFunction error = SystemFunction<ErrorFunction>("comdlg32.dll", "CommDlgExtendedError");
    if (!save || !error)
        throw Exception("The Save dialog is not available");

    std::vector<char> path(LongestPath, '\0');
    FileName.copy(path.data(), path.size() - 1);
    const std::string filter = SystemFilter(Filter);
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = DialogOwner();
    request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = static_cast<DWORD>(FilterIndex);
    request.lpstrFile = path.data();
    request.nMaxFile = static_cast<DWORD>(path.size());
    request.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    request.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    request.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    request.Flags = SystemFlags(Options);
    if (save(&request)) {
        FileName = path.data();
        FilterIndex = static_cast<int>(request.nFilterIndex);
        return true;
    }
    if (const DWORD code = error())
        throw Exception("The Save dialog could not be shown (error 0x" + IntToHex(code, 4) + ")");
    return false;
}

} // namespace vcl
