// Entries that a form adds to its window's system menu (the menu of the title bar: Alt+Space, or a right click on the
// caption), below the system's own; choosing one calls its handler. A program with no menu bar offers commands there
// without changing its window's layout.
#pragma once

#include "Classes.h"

#include <string>
#include <vector>

namespace vcl {

class TCustomForm;

class TSystemMenu : public TComponent {
public:
    // Added entries of `form`'s system menu; the form owns this object and routes the user's choices to it.
    explicit TSystemMenu(TCustomForm* form);
    ~TSystemMenu() override;
    const char* ClassName() const override { return "TSystemMenu"; }

    // Adds an entry at the end, "-" a separator; returns the command that WM_SYSCOMMAND carries for it (0 for a
    // separator). A caption marks its access key with "&".
    UINT Add(const std::string& caption, TNotifyEvent onClick);
    int Count() const { return static_cast<int>(FEntries.size()); }
    const std::string& Caption(int index) const { return FEntries.at(static_cast<size_t>(index)).Caption; }
    UINT Command(int index) const { return FEntries.at(static_cast<size_t>(index)).Command; }

    // For a WM_SYSCOMMAND's WParam: calls the handler of the entry it names; false when it names none of ours.
    bool DispatchCommand(WPARAM command);
    // Puts the entries into the system menu of the form's window (the form calls it when its window is made).
    void ApplyTo(HWND window);

private:
    struct Entry {
        std::string Caption;
        UINT Command;
        TNotifyEvent OnClick;
    };
    void Append(HMENU menu, const Entry& entry);
    TCustomForm* FForm;
    std::vector<Entry> FEntries;
};

} // namespace vcl
