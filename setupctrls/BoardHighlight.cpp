// Construction, properties and the three looks of a highlight circle.
#include "BoardHighlight.h"

#include "BoardImage.h"
#include "PopupForm.h"
#include "RingBlend.h"
#include "TitleText.h"

namespace setupctrls {

using namespace vcl;

namespace {

struct TTypeLook {
    TColor RingColor;
    float Normal;
    float Hot;
    float Lit;
};

// Ring colour and the intensities of the normal, hot and lit looks, by circle type.
const TTypeLook TypeLooks[] = {
    {clBlue, 0.25f, 1.0f, 0.5f},   // htOptions
    {clYellow, 0.5f, 1.0f, 0.75f}, // htSettings
    {clRed, 0.5f, 1.0f, 0.75f},    // htCalibration
};

} // namespace

TBoardHighlight::TBoardHighlight(TComponent* owner) : TGraphicControl(owner) {
    SetBoundsFields(0, 0, 65, 65);
    FLit = false;
    FPrepared = false;
    FPopup = nullptr;
    FBoardMenu = nullptr;
    FCreatePopup = true;
    // The stored type starts at htOptions, so the setter fills in the default type's colour and intensities.
    SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() {
    // The popup goes first, while the circle it reports to is still whole.
    if (FPopup)
        FPopup->FHighlight = nullptr;
    DestroyComponents();
}

void TBoardHighlight::SetHighlightType(THighlightType value) {
    if (value == FHighlightType)
        return;
    FHighlightType = value;
    const TTypeLook& look = TypeLooks[value];
    FRingColor = look.RingColor;
    FNormalIntensity = look.Normal;
    FHotIntensity = look.Hot;
    FLitIntensity = look.Lit;
    Invalidate();
}

void TBoardHighlight::SetTitle(const std::string& value) {
    if (value == FTitle)
        return;
    FTitle = value;
    FPopupCaption = StripAmpersands(value);
    FTitleIdent = TitleToIdent(value);
    AccessibleChanged();
}

void TBoardHighlight::RenderLooks() {
    const int width = Width();
    const int height = Height();
    const TRect whole{0, 0, width, height};
    // What lies beneath is captured once and copied in memory for the other looks; the ring's geometry is worked out
    // once for all three.
    FNormalBitmap.SetSize(width, height);
    FNormalBitmap.Canvas().CopyRect(whole, Canvas(), whole);
    FHotBitmap.Assign(FNormalBitmap);
    FLitBitmap.Assign(FNormalBitmap);
    const TRingProfile ring(width, height);
    BlendRing(FNormalBitmap, ring, false, FRingColor, FNormalIntensity);
    BlendRing(FHotBitmap, ring, true, FRingColor, FHotIntensity);
    BlendRing(FLitBitmap, ring, false, FRingColor, FLitIntensity);
}

void TBoardHighlight::ShowLook() {
    // A prepared look covers the whole circle: copying it onto the window is all a repaint would do there.
    if (!PaintOpaqueNow())
        Invalidate();
}

void TBoardHighlight::FirstPaintSetup() {
    RenderLooks();
    auto* image = Parent() && Parent()->ClassNameIs("TBoardImage") ? static_cast<TBoardImage*>(Parent()) : nullptr;
    FBoardMenu = image ? image->Menu() : nullptr;
    if (image)
        RegisterMenuItem();
}

namespace {

// Whether this paint pass draws all of the control that lies inside its parent's client area, so that what lies
// beneath it has been drawn completely.
bool PaintCoversVisiblePart(const TControl& control, HDC dc) {
    RECT clip;
    if (GetClipBox(dc, &clip) != SIMPLEREGION)
        return false;
    TRect needed{0, 0, control.Width(), control.Height()};
    if (const TWinControl* parent = control.Parent()) {
        TRect client = parent->ClientRect();
        needed.Left = std::max(needed.Left, client.Left - control.Left());
        needed.Top = std::max(needed.Top, client.Top - control.Top());
        needed.Right = std::min(needed.Right, client.Right - control.Left());
        needed.Bottom = std::min(needed.Bottom, client.Bottom - control.Top());
    }
    return clip.left <= needed.Left && clip.top <= needed.Top && clip.right >= needed.Right &&
           clip.bottom >= needed.Bottom;
}

} // namespace

void TBoardHighlight::Paint() {
    if (IsDesigning()) {
        RenderLooks();
    } else if (!FPrepared) {
        // The looks are blended from what lies beneath the circle; a pass that paints only part of it would leave
        // the rest unknown, so the circle waits for one that paints it whole.
        if (!PaintCoversVisiblePart(*this, Canvas().Handle())) {
            Invalidate();
            return;
        }
        FirstPaintSetup();
        FPrepared = true;
    }
    TBitmap& shown = FLit && FPopupActive ? FHotBitmap : (FLit || FPopupActive ? FLitBitmap : FNormalBitmap);
    Canvas().Draw(0, 0, &shown);
    // While a prepared look covers the whole circle, nothing needs drawing beneath it at the next state change; a
    // circle made larger later is no longer covered there.
    bool covered = FPrepared && !IsDesigning() && shown.Width() >= Width() && shown.Height() >= Height();
    if (covered != ((ControlStyle() & csOpaque) != 0)) {
        if (covered) {
            IncludeStyle(csOpaque);
        } else {
            ExcludeStyle(csOpaque);
            Invalidate();
        }
    }
}

} // namespace setupctrls
