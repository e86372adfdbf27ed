#include "SystemMenu.h"

#include "Forms.h"

namespace vcl {

namespace {
// The system keeps the four lowest bits of a system command for itself and uses the commands from 0xF000 up.
constexpr UINT FirstCommand = 0x0100;
constexpr UINT CommandStep = 0x10;
constexpr UINT SystemCommandMask = 0xFFF0;

const char* const Separator = "-";
} // namespace

TSystemMenu::TSystemMenu(TCustomForm* form) : TComponent(form), FForm(form) {
    form->SetSystemMenu(this);
}

TSystemMenu::~TSystemMenu() {
    // While the form is being destroyed it no longer routes anything here.
    if (!FForm->IsDestroying() && FForm->SystemMenu() == this)
        FForm->SetSystemMenu(nullptr);
}

UINT TSystemMenu::Add(const std::string& caption, TNotifyEvent onClick) {
    const bool separator = caption == Separator;
    const UINT command = separator ? 0 : FirstCommand + CommandStep * static_cast<UINT>(FEntries.size());
    FEntries.push_back(Entry{caption, command, std::move(onClick)});
    if (FForm->HandleAllocated())
        Append(GetSystemMenu(FForm->Handle(), FALSE), FEntries.back());
    return command;
}

void TSystemMenu::Append(HMENU menu, const Entry& entry) {
    if (!menu)
        return;
    if (entry.Command == 0)
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else
        AppendMenuA(menu, MF_STRING, entry.Command, entry.Caption.c_str());
}

void TSystemMenu::ApplyTo(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    for (const Entry& entry : FEntries)
        Append(menu, entry);
}

bool TSystemMenu::DispatchCommand(WPARAM command) {
    const UINT chosen = static_cast<UINT>(command) & SystemCommandMask;
    for (const Entry& entry : FEntries) {
        if (entry.Command == 0 || entry.Command != chosen)
            continue;
        // A copy: the handler may add entries.
        TNotifyEvent handler = entry.OnClick;
        if (handler)
            handler(this);
        return true;
    }
    return false;
}

} // namespace vcl
