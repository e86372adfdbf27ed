// The windowed control's paint pass: one back buffer, the background, the control itself, then its windowless
// children in child order. A pass that draws the background alone needs no buffer.
#include "Controls.h"

#include "Guards.h"
#include "SysUtils.h"
#include "Trace.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {
const TTraceUnit PaintTrace("paint");

bool Intersect(const RECT& region, const TControl& child) {
    return child.Left() < region.right && child.Left() + child.Width() > region.left && child.Top() < region.bottom &&
           child.Top() + child.Height() > region.top;
}
} // namespace

bool TWinControl::PaintsBackgroundAlone(const RECT& region) const {
    if (PaintsItself())
        return false;
    for (TControl* child : FControls)
        if (child->Visible() && dynamic_cast<TGraphicControl*>(child) && Intersect(region, *child))
            return false;
    return true;
}

void TWinControl::WMPaint(TMessage& message) {
    TPaintDC screen(FHandle);
    const RECT& region = screen.Region();
    PaintTrace([&] {
        return TraceName(this) + " paints (" + IntToStr(region.left) + ", " + IntToStr(region.top) + ")-(" +
               IntToStr(region.right) + ", " + IntToStr(region.bottom) + ")";
    });
    if (PaintsBackgroundAlone(region)) {
        // One layer cannot flicker: straight onto the screen, without a buffer as large as a maximised window.
        if (!(ControlStyle() & csOpaque)) {
            TGdiObject<HBRUSH> background(CreateSolidBrush(ColorToRGB(Color())));
            FillRect(screen.Get(), &region, background.Get());
        }
        message.Result = 0;
        return;
    }
    const int width = std::max<int>(region.right - region.left, 1);
    const int height = std::max<int>(region.bottom - region.top, 1);
    // One back buffer per paint pass, as large as the region to paint and copied to the screen once at the end. Its
    // window origin makes client coordinates the drawing coordinates.
    TMemoryDC buffer(screen.Get());
    TGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    if (!bitmap)
        throw EOutOfResources("Out of system resources: cannot create a back buffer of " + IntToStr(width) + " x " +
                              IntToStr(height) + " pixels");
    TSelectedObject bufferBitmap(buffer.Get(), bitmap.Get());
    SetWindowOrgEx(buffer.Get(), region.left, region.top, nullptr);
    IntersectClipRect(buffer.Get(), region.left, region.top, region.right, region.bottom);
    {
        // What opaque windowless children cover is theirs alone: neither the background nor this control draws there.
        TSavedDC unclipped(buffer.Get());
        for (TControl* child : FControls)
            if ((child->ControlStyle() & csOpaque) && child->Visible() && dynamic_cast<TGraphicControl*>(child))
                ExcludeClipRect(buffer.Get(), child->FLeft, child->FTop, child->FLeft + child->FWidth,
                                child->FTop + child->FHeight);
        if (!(ControlStyle() & csOpaque)) {
            TGdiObject<HBRUSH> background(CreateSolidBrush(ColorToRGB(Color())));
            RECT client;
            GetClientRect(FHandle, &client);
            FillRect(buffer.Get(), &client, background.Get());
        }
        PaintWindow(buffer.Get());
    }
    PaintControls(buffer.Get());
    BitBlt(screen.Get(), region.left, region.top, region.right - region.left, region.bottom - region.top, buffer.Get(),
           region.left, region.top, SRCCOPY);
    message.Result = 0;
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC dc) {
    // A child may remove itself or others while painting: walk a copy.
    std::vector<TControl*> children = FControls;
    for (TControl* child : children) {
        auto* graphic = dynamic_cast<TGraphicControl*>(child);
        if (!graphic || !graphic->Visible())
            continue;
        if (std::find(FControls.begin(), FControls.end(), child) == FControls.end())
            continue;
        TSavedDC saved(dc);
        SetViewportOrgEx(dc, graphic->FLeft, graphic->FTop, nullptr);
        IntersectClipRect(dc, 0, 0, graphic->FWidth, graphic->FHeight);
        graphic->PaintTo(dc);
    }
}

} // namespace vcl
