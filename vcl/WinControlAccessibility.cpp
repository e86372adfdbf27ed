// The windowed control before screen readers: its accessible children, the accessible object it answers
// WM_GETOBJECT with, and the default actions asked of it.
#include "AccessibleObject.h"
#include "Controls.h"

namespace vcl {

std::vector<TControl*> TWinControl::AccessibleChildren() const {
    std::vector<TControl*> children;
    for (TControl* child : FPlacedControls) {
        auto* window = dynamic_cast<TWinControl*>(child);
        if (window ? window->FHandle != nullptr : child->AccessibleRole() != 0)
            children.push_back(child);
    }
    return children;
}

bool TWinControl::HasAccessibleObject() const {
    if (AccessibleRole() != 0 || !AccessibleName().empty())
        return true;
    for (TControl* child : FControls)
        if (!dynamic_cast<TWinControl*>(child) && child->AccessibleRole() != 0)
            return true;
    return false;
}

std::string TWinControl::AccessibleName() const {
    std::string name = TControl::AccessibleName();
    if (!name.empty() || !FParent)
        return name;
    for (TControl* sibling : FParent->FControls)
        if (sibling->LabelledControl() == this)
            return sibling->AccessibleName();
    return name;
}

DWORD TWinControl::AccessibleState() const {
    DWORD state = TControl::AccessibleState();
    if (FTabStop && Enabled())
        state |= STATE_SYSTEM_FOCUSABLE;
    if (Focused())
        state |= STATE_SYSTEM_FOCUSED;
    return state;
}

void TWinControl::WMGetObject(TMessage& message) {
    const TAccessibilityRuntime* runtime = nullptr;
    // Only the client area is ours to describe; the window's frame, menus and scroll bars stay the system's.
    if (static_cast<DWORD>(message.LParam) == static_cast<DWORD>(OBJID_CLIENT) && FHandle && HasAccessibleObject())
        runtime = AccessibilityRuntime();
    if (!runtime) {
        DefaultHandler(message);
        return;
    }
    if (!FAccessibleObject)
        FAccessibleObject.Reset(new TAccessibleObject(*this, *runtime));
    message.Result = runtime->LresultFromObject(__uuidof(IAccessible), message.WParam, FAccessibleObject.Get());
}

void TWinControl::CMAccessibleAction(TMessage& message) {
    // The control asked for may have gone since the request was posted: only one still here acts.
    auto* control = reinterpret_cast<TControl*>(message.LParam);
    if ((control == this || (control && IndexOfControl(control) >= 0)) && control->Enabled())
        control->DoAccessibleDefaultAction();
}

void TWinControl::ReleaseAccessibleObject() {
    // Taken out first: disconnecting may call back into this control.
    TComRef<TAccessibleObject> object = std::move(FAccessibleObject);
    if (object)
        object->Disconnect();
}

void TWinControl::AccessibleChildrenChanged() {
    if (FHandle && !IsDestroying())
        NotifyWinEvent(EVENT_OBJECT_REORDER, FHandle, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace vcl
