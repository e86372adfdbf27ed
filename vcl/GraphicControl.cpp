// The windowless control (TGraphicControl): painted by its parent, or straight onto its parent's window.
#include "Controls.h"

#include "Guards.h"
#include "Trace.h"

namespace vcl {

namespace {
const TTraceUnit PaintTrace("paint");
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::PaintTo(HDC dc) {
    TCanvasBinding binding(FCanvas, dc);
    Paint();
}

bool TGraphicControl::PaintOpaqueNow() {
    if (!(ControlStyle() & csOpaque) || !IsShowing() || !FParent || !FParent->HandleAllocated())
        return false;
    const int index = FParent->IndexOfControl(this);
    if (index < 0)
        return false;
    for (int i = index + 1; i < FParent->ControlCount(); ++i) {
        const TControl* sibling = FParent->Controls(i);
        if (sibling->Visible() && dynamic_cast<const TGraphicControl*>(sibling) && sibling->Left() < FLeft + FWidth &&
            FLeft < sibling->Left() + sibling->Width() && sibling->Top() < FTop + FHeight &&
            FTop < sibling->Top() + sibling->Height())
            return false;
    }
    // The window's own DC leaves out its child windows, as a paint pass does, and comes with default attributes at
    // every GetDC, so the origin and clip set here need no restoring. A hidden window's DC draws nothing, and
    // showing the window paints it anyway.
    TWindowDC dc(FParent->Handle());
    if (!dc)
        return false;
    PaintTrace([&] { return TraceName(this) + " paints straight onto " + TraceName(FParent); });
    SetViewportOrgEx(dc.Get(), FLeft, FTop, nullptr);
    IntersectClipRect(dc.Get(), 0, 0, FWidth, FHeight);
    PaintTo(dc.Get());
    return true;
}

void TGraphicControl::WndProc(TMessage& message) {
    TControl::WndProc(message);
}

} // namespace vcl
