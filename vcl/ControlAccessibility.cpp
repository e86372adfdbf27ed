// How a control describes itself to screen readers, and the WinEvents that tell them of changes.
#include "Accessibility.h"
#include "Controls.h"

namespace vcl {

std::string StripAccelerator(const std::string& caption) {
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

void TControl::SetAccessibleName(const std::string& name) {
    if (name == FAccessibleName)
        return;
    FAccessibleName = name;
    AccessibleChanged();
}

DWORD TControl::AccessibleState() const {
    DWORD state = 0;
    if (!IsShowing())
        state |= STATE_SYSTEM_INVISIBLE;
    if (!Enabled())
        state |= STATE_SYSTEM_UNAVAILABLE;
    return state;
}

TControl::TAccessibleShown TControl::AccessibleShownNow() const {
    TAccessibleShown shown;
    shown.Taken = true;
    shown.Name = AccessibleName();
    // A window that does not describe itself leaves its state and value to the system, which tells of their changes.
    if (AccessibleRole() != 0) {
        shown.State = AccessibleState();
        shown.Value = AccessibleValue();
    }
    return shown;
}

void TControl::TakeAccessibleSnapshot() {
    FAccessibleShown = AccessibleShownNow();
}

bool TControl::AccessibleEventTarget(HWND& window, LONG& child) const {
    if (auto* self = dynamic_cast<const TWinControl*>(this)) {
        window = self->FHandle;
        child = CHILDID_SELF;
        return window != nullptr;
    }
    if (!FParent || !FParent->FHandle || AccessibleRole() == 0)
        return false;
    const std::vector<TControl*> children = FParent->AccessibleChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == this) {
            window = FParent->FHandle;
            child = static_cast<LONG>(i + 1);
            return true;
        }
    }
    return false;
}

void TControl::AccessibleChanged() {
    // Until the window that shows the control exists nobody can have been told anything.
    const bool told = FAccessibleShown.Taken;
    const TAccessibleShown now = AccessibleShownNow();
    const TAccessibleShown before = FAccessibleShown;
    if (told && now.Name == before.Name && now.State == before.State && now.Value == before.Value)
        return;
    FAccessibleShown = now;
    HWND window = nullptr;
    LONG child = CHILDID_SELF;
    if (!told || !AccessibleEventTarget(window, child))
        return;
    if (now.Name != before.Name)
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
    if (now.State != before.State)
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, child);
    if (now.Value != before.Value)
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, child);
}

} // namespace vcl
