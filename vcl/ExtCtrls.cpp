/*
 * Paints bevelled panels, shows a picture at its own size and turns WM_TIMER messages into an
 * event. The panel's setters store a value and invalidate, so the next Paint lays down the fill,
 * the outer bevel, the inner bevel and the caption in that order, with rect shrinking on the way.
 * The image listens to its own picture, and a change there refits and repaints the control. The
 * timer's setters, constructor and Loaded all go through UpdateTimer, the one place that starts
 * the system timer.
 */
#include "ExtCtrls.h"

#include "Accessibility.h"
#include "Guards.h"

namespace vcl {

namespace {
// Draws one bevel ring of the given width inside rect and shrinks rect past it.
void DrawBevel(TCanvas& canvas, TRect& rect, TBevelCut cut, int width) {
    // bvNone takes no room, while bvSpace draws nothing but still shrinks rect below, which leaves
    // a gap in the panel's colour.
    if (cut == TBevelCut::bvNone)
        return;
    if (cut != TBevelCut::bvSpace) {
        COLORREF topLeft = ColorToRGB(cut == TBevelCut::bvRaised ? clBtnHighlight : clBtnShadow);
        COLORREF bottomRight = ColorToRGB(cut == TBevelCut::bvRaised ? clBtnShadow : clBtnHighlight);
        HDC dc = canvas.Handle();
        for (int i = 0; i < width; ++i) {
            RECT r{rect.Left + i, rect.Top + i, rect.Right - i, rect.Bottom - i};
            TGdiObject<HBRUSH> light(CreateSolidBrush(topLeft));
            TGdiObject<HBRUSH> dark(CreateSolidBrush(bottomRight));
            // The light edges stop one pixel early, so the top-right and bottom-left corner pixels
            // are dark. With width 2, a rect of 0,0 to 185,41 gets one ring there and a second at
            // 1,1 to 184,40.
            RECT top{r.left, r.top, r.right - 1, r.top + 1};
            RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
            RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
            RECT right{r.right - 1, r.top, r.right, r.bottom};
            FillRect(dc, &top, light.Get());
            FillRect(dc, &left, light.Get());
            FillRect(dc, &bottom, dark.Get());
            FillRect(dc, &right, dark.Get());
        }
    }
    rect = TRect{rect.Left + width, rect.Top + width, rect.Right - width, rect.Bottom - width};
}
} // namespace

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
    SetBoundsFields(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
    if (value == FBevelInner)
        return;
    FBevelInner = value;
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
    if (value == FBevelOuter)
        return;
    FBevelOuter = value;
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int value) {
    if (value == FBevelWidth)
        return;
    FBevelWidth = value;
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value) {
    if (value == FAlignment)
        return;
    FAlignment = value;
    Invalidate();
}

void TCustomPanel::Paint() {
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(rect);
    // With the default bevels, raised outside and none inside at width 1, a client area of 185 by
    // 41 leaves 1,1 to 184,40 for the caption.
    DrawBevel(canvas, rect, FBevelOuter, FBevelWidth);
    DrawBevel(canvas, rect, FBevelInner, FBevelWidth);
    std::string caption = Caption();
    if (caption.empty())
        return;
    canvas.Font.Assign(Font());
    canvas.Brush.Style = TBrushStyle::bsClear;
    HDC dc = canvas.Handle();
    TSelectedObject font(dc, canvas.Font.Handle());
    SetTextColor(dc, ColorToRGB(Font().Color()));
    SetBkMode(dc, TRANSPARENT);
    // Indexed by TAlignment, so the entries must keep the order of that enum. DT_VCENTER works
    // only together with DT_SINGLELINE.
    static const UINT horizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    RECT r = rect.ToRECT();
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
              horizontal[static_cast<int>(FAlignment)] | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
}

TPanel::TPanel(TComponent* owner) : TCustomPanel(owner) {}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBoundsFields(0, 0, 105, 105);
    FPicture.OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::PictureChanged() {
    AdjustSize();
    Invalidate();
}

void TImage::Loaded() {
    TGraphicControl::Loaded();
    // A size left aside while loading is taken now.
    AdjustSize();
}

bool TImage::CanAutoSize(int& newWidth, int& newHeight) {
    // A picture without extent leaves both sizes as the caller passed them in, so the fit never
    // asks for a zero size.
    if (FPicture.Width() > 0 && FPicture.Height() > 0) {
        newWidth = FPicture.Width();
        newHeight = FPicture.Height();
    }
    return true;
}

DWORD TImage::AccessibleRole() const {
    return ROLE_SYSTEM_GRAPHIC;
}

void TImage::Paint() {
    if (TGraphic* graphic = FPicture.Graphic())
        Canvas().Draw(0, 0, graphic);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    FWindow = std::make_unique<TUtilityWindow>([this](TMessage& message) {
        if (message.Msg != WM_TIMER)
            return false;
        if (OnTimer)
            OnTimer(this);
        return true;
    });
    // Enabled at 1000 ms is the default, so outside loading and design the timer already runs from
    // here; ticks that come before OnTimer is set are swallowed.
    UpdateTimer();
}

TTimer::~TTimer() {
    KillTimer(FWindow->Handle(), 1);
}

void TTimer::SetEnabled(bool value) {
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
    if (value == FInterval)
        return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // Stopping first makes each change count a full new interval. The id 1 must match the calls
    // here and in the destructor.
    KillTimer(FWindow->Handle(), 1);
    // A timer read from design data starts once loading is over.
    if (FEnabled && FInterval != 0 && !IsLoading() && !IsDesigning())
        SetTimer(FWindow->Handle(), 1, FInterval, nullptr);
}

} // namespace vcl
