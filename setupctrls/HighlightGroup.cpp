// How a highlight circle follows the pointer, clicks and its popup's activation, together with the other circles
// that stand for the same part of the board (its group).
#include "BoardHighlight.h"

#include "PopupForm.h"

namespace setupctrls {

using namespace vcl;

namespace {
// Notifications from the toolkit, a circle's own menu entry or the tour carry 0; a circle that passes one on to
// its group marks it so that the members do not pass it on again.
constexpr WPARAM ForwardedToGroup = 1;
} // namespace

bool TBoardHighlight::IsSiblingOf(const TBoardHighlight& other) const {
    return other.ClassNameIs("TBoardHighlight") && other.Parent() == Parent() && other.FTitle == FTitle &&
           other.FHighlightType == FHighlightType;
}

std::vector<TBoardHighlight*> TBoardHighlight::Group() const {
    std::vector<TBoardHighlight*> members;
    TWinControl* parent = Parent();
    if (!parent || !parent->ClassNameIs("TBoardImage"))
        return members;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        if (child->ClassNameIs("TBoardHighlight") && IsSiblingOf(*static_cast<TBoardHighlight*>(child)))
            members.push_back(static_cast<TBoardHighlight*>(child));
    }
    return members;
}

void TBoardHighlight::CMMouseEnter(TMessage& message) {
    if (FLit)
        return;
    FLit = true;
    ShowLook();
    if (FCreatePopup)
        ShowPopup();
    if (message.WParam == ForwardedToGroup) {
        AccessibleChanged();
        return;
    }
    for (TBoardHighlight* member : Group())
        member->Perform(CM_MOUSEENTER, ForwardedToGroup, 0);
    GroupAccessibleChanged();
}

void TBoardHighlight::CMMouseLeave(TMessage& message) {
    if (!FLit)
        return;
    if (FPopup && !FPinned) {
        // Moving into the popup holds it open until the pointer leaves the popup as well.
        POINT pointer{};
        GetCursorPos(&pointer);
        if (FPopup->BoundsRect().Contains(TPoint{pointer.x, pointer.y})) {
            FPopup->FCloseOnLeave = true;
            KeepOpen();
        } else {
            FPopup->Close();
        }
    }
    GroupAccessibleChanged();
    if (message.WParam == ForwardedToGroup)
        return;
    for (TBoardHighlight* member : Group())
        member->Perform(CM_MOUSELEAVE, ForwardedToGroup, 0);
}

void TBoardHighlight::Click() {
    TGraphicControl::Click();
    KeepOpen();
}

void TBoardHighlight::KeepOpen() {
    if (FPopup) {
        FPinned = true;
        CheckMenuItem(true);
    }
    for (TBoardHighlight* member : Group())
        member->KeepOpenAndFocus();
    GroupAccessibleChanged();
}

void TBoardHighlight::KeepOpenAndFocus() {
    if (!FPopup)
        return;
    FPinned = true;
    CheckMenuItem(true);
    FPopup->SetFocus();
}

void TBoardHighlight::SetPopupActive(bool active, bool propagate) {
    FPopupActive = active;
    // Raised both ways, so that the group whose popup was last active lies on top of overlapping circles. A circle
    // on top already stays, so that nothing beneath it needs painting again.
    TWinControl* parent = Parent();
    if (parent && parent->IndexOfControl(this) != parent->ControlCount() - 1)
        BringToFront();
    ShowLook();
    if (!propagate || !parent || !parent->ClassNameIs("TBoardImage"))
        return;
    // Each member visited moves to the end of the list: the same index is examined again, and the end moves in.
    int end = parent->ControlCount();
    int i = 0;
    while (i < end) {
        TControl* child = parent->Controls(i);
        if (child != this && child->ClassNameIs("TBoardHighlight") &&
            IsSiblingOf(*static_cast<TBoardHighlight*>(child))) {
            static_cast<TBoardHighlight*>(child)->SetPopupActive(active, false);
            --end;
        } else {
            ++i;
        }
    }
}

void TBoardHighlight::PopupClosed(TObject*, TCloseAction&) {
    CheckMenuItem(false);
    if (FPopup)
        FPopup->FCloseOnLeave = false;
    Unlight();
    for (TBoardHighlight* member : Group())
        member->Unlight();
}

void TBoardHighlight::Unlight() {
    FLit = false;
    ShowLook();
    AccessibleChanged();
}

void TBoardHighlight::GroupAccessibleChanged() {
    AccessibleChanged();
    for (TBoardHighlight* member : Group())
        member->AccessibleChanged();
}

void TBoardHighlight::ClosePopup() {
    if (FPopup)
        FPopup->Close();
}

} // namespace setupctrls
