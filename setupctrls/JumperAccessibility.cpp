// The three-pin jumper as a screen reader finds it: a push button whose value is the cap's position.
#include "ThreeJumper.h"

#include "vcl/Accessibility.h"
#include "vcl/Forms.h"

namespace setupctrls {

using namespace vcl;

void TThreeJumper::SetPositionLabels(TControl* left, TControl* right) {
    FLeftLabel = left;
    FRightLabel = right;
    // Asks both labels to report their destruction, so that Notification can clear the stored
    // pointers before AccessibleValue would follow a dangling one.
    FreeNotification(left);
    FreeNotification(right);
    AccessibleChanged();
}

void TThreeJumper::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    // Two separate tests, since one label may serve both sides and then both pointers must be
    // cleared.
    if (component == FLeftLabel)
        FLeftLabel = nullptr;
    if (component == FRightLabel)
        FRightLabel = nullptr;
}

// A name from the base class wins; otherwise the parent form's caption stands in, or an empty text
// without a form.
std::string TThreeJumper::AccessibleName() const {
    std::string name = TGraphicControl::AccessibleName();
    if (!name.empty())
        return name;
    const TCustomForm* form = GetParentForm(const_cast<TThreeJumper*>(this));
    return form ? form->Caption() : std::string();
}

DWORD TThreeJumper::AccessibleRole() const {
    return ROLE_SYSTEM_PUSHBUTTON;
}

// With the cap at jsLeft, a left label named "On" gives "On"; with no label set the value is
// "left".
std::string TThreeJumper::AccessibleValue() const {
    switch (FJumperState) {
    case TJumperState::jsLeft:
        return FLeftLabel ? FLeftLabel->AccessibleName() : "left";
    case TJumperState::jsRight:
        return FRightLabel ? FRightLabel->AccessibleName() : "right";
    case TJumperState::jsOpen:
        break;
    }
    // Reached for jsOpen, which has no label of its own.
    return "open";
}

std::string TThreeJumper::AccessibleDefaultAction() const {
    return "Move";
}

// Goes through Click, so "Move" takes the same path as any other call of it.
void TThreeJumper::DoAccessibleDefaultAction() {
    Click();
}

} // namespace setupctrls
