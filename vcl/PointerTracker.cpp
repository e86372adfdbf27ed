// The pointer tracker: which control is under the pointer, and which holds the capture.
#include "Controls.h"

#include "Trace.h"

namespace vcl {

TPointerTracker& PointerTracker() {
    static TPointerTracker tracker;
    return tracker;
}

namespace {
const TTraceUnit PointerTrace("pointer");

// A window of this process that belongs to one of our controls; another program's windows may carry a property of
// the same name whose value means nothing here.
TWinControl* OwnControlAt(POINT screenPoint) {
    HWND window = WindowFromPoint(screenPoint);
    DWORD process = 0;
    if (!window || !GetWindowThreadProcessId(window, &process) || process != GetCurrentProcessId())
        return nullptr;
    return TWinControl::FindControl(window);
}
} // namespace

void TPointerTracker::Update() {
    POINT cursor;
    TControl* target = nullptr;
    if (GetCursorPos(&cursor)) {
        if (TWinControl* window = OwnControlAt(cursor)) {
            POINT client = cursor;
            ScreenToClient(window->Handle(), &client);
            TControl* child = window->ControlAtPos(TPoint{client.x, client.y});
            target = child ? child : window;
        }
    }
    if (target == FMouseControl)
        return;
    TControl* old = FMouseControl;
    FMouseControl = target;
    PointerTrace([&] { return "from " + TraceName(old) + " to " + TraceName(target); });
    if (old)
        old->Perform(CM_MOUSELEAVE, 0, 0);
    // The leave handling may have changed what is under the pointer; send enter only if it still holds.
    if (target && FMouseControl == target)
        target->Perform(CM_MOUSEENTER, 0, 0);
}

void TPointerTracker::SetCaptureControl(TControl* control) {
    FCaptureControl = control;
    if (!control) {
        if (GetCapture())
            ReleaseCapture();
        return;
    }
    TWinControl* window = dynamic_cast<TWinControl*>(control);
    if (!window)
        window = control->Parent();
    if (window && window->HandleAllocated())
        SetCapture(window->Handle());
}

void TPointerTracker::ControlDestroyed(TControl* control) {
    if (FMouseControl == control)
        FMouseControl = nullptr;
    if (FCaptureControl == control)
        FCaptureControl = nullptr;
}

} // namespace vcl
