// A highlight circle as a screen reader finds it: a push button named by its part.
#include "BoardHighlight.h"

#include "PopupForm.h"
#include "RadioPanel.h"

#include "vcl/Accessibility.h"

namespace setupctrls {

using namespace vcl;

std::string TBoardHighlight::AccessibleName() const {
    std::string name = TGraphicControl::AccessibleName();
    return name.empty() ? FPopupCaption : name;
}

DWORD TBoardHighlight::AccessibleRole() const {
    return ROLE_SYSTEM_PUSHBUTTON;
}

bool TBoardHighlight::GroupPinned() const {
    if (!FLit)
        return false;
    if (FPopup && FPinned)
        return true;
    for (const TBoardHighlight* member : Group())
        if (member->FPopup && member->FPinned)
            return true;
    return false;
}

DWORD TBoardHighlight::AccessibleState() const {
    DWORD state = TGraphicControl::AccessibleState();
    if (FLit)
        state |= STATE_SYSTEM_HOTTRACKED;
    if (GroupPinned())
        state |= STATE_SYSTEM_PRESSED;
    return state;
}

// The explanation that the popup's memo shows, its paragraphs joined into one text.
std::string TBoardHighlight::AccessibleDescription() const {
    if (!FRadioPanel)
        return {};
    std::string text;
    const TStrings& lines = FRadioPanel->Lines();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines[i];
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        if (!text.empty())
            text += ' ';
        text += line.substr(first, line.find_last_not_of(' ') + 1 - first);
    }
    return text;
}

std::string TBoardHighlight::AccessibleDefaultAction() const {
    if (GroupPinned())
        return "Close";
    return FCreatePopup ? "Open" : "";
}

void TBoardHighlight::DoAccessibleDefaultAction() {
    if (!GroupPinned()) {
        // Opened and pinned as a click on the circle, or its menu entry, does.
        MenuItemClick(this);
        return;
    }
    // Closed as the checked menu entry closes it: whichever member of the group owns the popup.
    if (FPopup) {
        FPopup->Close();
        return;
    }
    for (TBoardHighlight* member : Group())
        if (member->FPopup)
            member->FPopup->Close();
}

} // namespace setupctrls
