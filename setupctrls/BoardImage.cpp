/*
 * Shows a picture in a panel and keeps the control's size, opacity and position in step with it.
 * The picture's change event and the scale, centre, stretch and transparency setters lead to
 * PictureChanged, which updates the aspect ratio, bounds and csOpaque style before it invalidates.
 * Paint records the starting position, centres the control in its parent and then draws into
 * DestRect. FPainting links the two: while it is raised, PictureChanged requests no further paint.
 */
#include "BoardImage.h"

#include "vcl/Forms.h"
#include "vcl/Guards.h"

#include <cfenv>
#include <cmath>

namespace setupctrls {

using namespace vcl;

int RoundHalfEven(double value) {
    // The default rounding direction rounds exact halves to the even neighbour.
    int previous = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is forced here and put
    // back afterwards. A width of 105 with ratio 0.5 gives 52.5 and so a height of 52.
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return static_cast<int>(rounded);
}

TBoardImage::TBoardImage(TComponent* owner) : TCustomPanel(owner) {
    IncludeStyle(csReplicatable);
    // Without a picture nothing covers the control: the background shows the panel's colour.
    ExcludeStyle(csOpaque);
    FPicture = new TPicture();
    FPicture->OnChange = [this](TObject* sender) { PictureChanged(sender); };
    SetHeight(105);
    SetWidth(105);
    FAspectRatio = 1.0;
    SetAutoSize(true);
    FScale = true;
    FMenu = nullptr;
    FCenterOnForm = true;
    FDesignPosSaved = false;
    SetStretch(false);
}

TBoardImage::~TBoardImage() {
    // The handler captures this control, so it is detached before the picture goes.
    FPicture->OnChange = nullptr;
    delete FPicture;
}

void TBoardImage::SetScale(bool value) {
    if (value == FScale)
        return;
    FScale = value;
    PictureChanged(this);
}

void TBoardImage::SetCenter(bool value) {
    if (value == FCenter)
        return;
    FCenter = value;
    PictureChanged(this);
}

void TBoardImage::SetStretch(bool value) {
    if (value == FStretch)
        return;
    FStretch = value;
    PictureChanged(this);
}

void TBoardImage::SetTransparent(bool value) {
    if (value == FTransparent)
        return;
    FTransparent = value;
    PictureChanged(this);
}

void TBoardImage::SetPicture(const TPicture& picture) {
    FPicture->Assign(picture);
}

void TBoardImage::PictureChanged(TObject*) {
    int pictureWidth = 0;
    int pictureHeight = 0;
    try {
        pictureWidth = FPicture->Width();
        pictureHeight = FPicture->Height();
        // A picture 200 wide and 100 high gives 0.5. An empty picture keeps the previous ratio;
        // only an exception resets it to 1.0.
        if (pictureWidth > 0 && pictureHeight > 0)
            FAspectRatio = static_cast<double>(pictureHeight) / static_cast<double>(pictureWidth);
    } catch (const std::exception&) {
        // A picture that cannot report its size leaves the ratio neutral; the rest goes on.
        FAspectRatio = 1.0;
    }
    // If measuring failed, the height is still 0, so the control keeps its bounds.
    if (AutoSize() && pictureWidth > 0 && pictureHeight > 0)
        SetBounds(Left(), Top(), pictureWidth, pictureHeight);

    TGraphic* graphic = FPicture->Graphic();
    if (graphic) {
        // Metafiles and icons keep their own transparency.
        if (!graphic->ClassNameIs("TMetafile") && !graphic->ClassNameIs("TIcon"))
            graphic->SetTransparent(FTransparent);
        bool covers = graphic->Width() >= Width() && graphic->Height() >= Height();
        // csOpaque promises that drawing fills the whole control. A 200 by 100 picture in a 105 by
        // 105 control leaves five rows bare, so unstretched it must not claim this.
        if (!graphic->Transparent() && (FStretch || covers))
            IncludeStyle(csOpaque);
        else
            ExcludeStyle(csOpaque);
        // DoPaletteChange stands first because it must run outside a paint too, where it posts the
        // palette request.
        if (DoPaletteChange() && FPainting)
            Update();
    } else {
        ExcludeStyle(csOpaque);
    }
    // During a paint a change must not ask for another paint.
    if (!FPainting)
        Invalidate();
}

bool TBoardImage::DoPaletteChange() {
    TGraphic* graphic = FPicture->Graphic();
    if (!Visible() || IsLoading() || !graphic || !graphic->PaletteModified())
        return false;
    if (!graphic->Palette()) {
        graphic->SetPaletteModified(false);
        return false;
    }
    TCustomForm* form = GetParentForm(this);
    // The modified flag stays set here, so a later change can ask again once the form is active.
    if (!form || !form->Active() || !form->HandleAllocated())
        return false;
    // During a paint the message is sent, so the form handles it before drawing goes on; otherwise
    // it waits in the queue.
    if (FPainting)
        SendMessageA(form->Handle(), WM_QUERYNEWPALETTE, 0, 0);
    else
        PostMessageA(form->Handle(), WM_QUERYNEWPALETTE, 0, 0);
    graphic->SetPaletteModified(false);
    return true;
}

HPALETTE TBoardImage::GetPalette() const {
    TGraphic* graphic = FPicture->Graphic();
    return graphic ? graphic->Palette() : nullptr;
}

TRect TBoardImage::DestRect() const {
    if (FStretch)
        return ClientRect();
    int pictureWidth = FPicture->Width();
    int pictureHeight = FPicture->Height();
    // Stretching wins over centring. A picture 65 wide in a control 105 wide starts at 20; one 205
    // wide starts at -50 and is cut on both sides.
    if (FCenter)
        return TRect::Bounds((Width() - pictureWidth) / 2, (Height() - pictureHeight) / 2, pictureWidth, pictureHeight);
    return TRect::Bounds(0, 0, pictureWidth, pictureHeight);
}

bool TBoardImage::CanAutoSize(int& newWidth, int& newHeight) {
    int pictureWidth = FPicture->Width();
    int pictureHeight = FPicture->Height();
    // While designing, an empty picture leaves both sizes as passed in, so the control does not
    // collapse to nothing.
    if (IsDesigning() && (pictureWidth <= 0 || pictureHeight <= 0))
        return true;
    TAlign align = Align();
    // An aligned control follows the picture only in the dimension its alignment leaves free;
    // other alignments, such as alClient, change neither.
    if (align == TAlign::alNone || align == TAlign::alLeft || align == TAlign::alRight)
        newWidth = pictureWidth;
    if (align == TAlign::alNone || align == TAlign::alTop || align == TAlign::alBottom)
        newHeight = pictureHeight;
    return true;
}

void TBoardImage::Paint() {
    // This has to precede the centring below, which overwrites Left and Top.
    if (!FDesignPosSaved) {
        FDesignLeft = Left();
        FDesignTop = Top();
        FDesignPosSaved = true;
    }
    if (FCenterOnForm && !IsDesigning() && Parent()) {
        // The parent's outer size, not its client area; negative results stand.
        TRect before = BoundsRect();
        SetLeft((Parent()->Width() - Width()) / 2);
        SetTop((Parent()->Height() - Height()) / 2);
        // The window moved under this paint pass: what it draws now may not reach the screen, so paint again there.
        if (!(BoundsRect() == before))
            Invalidate();
    }
    TCanvas& canvas = Canvas();
    if (IsDesigning()) {
        // The height is set before the frame is drawn, so the dashed rectangle has the scaled
        // size.
        if (FScale)
            SetHeight(RoundHalfEven(Width() * FAspectRatio));
        canvas.Pen.Style = TPenStyle::psDash;
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Rectangle(0, 0, Width(), Height());
    }
    TFlagRestorer painting(FPainting, true);
    canvas.StretchDraw(DestRect(), FPicture->Graphic());
}

void TBoardImage::WMStartTour(TMessage& message) {
    message.Result = 0;
    if (!FFirst)
        return;
    // The order matters: entering opens the popup, the click pins it, and leaving then finds it
    // pinned and does not close it.
    FFirst->CMMouseEnter(message);
    FFirst->Click();
    FFirst->CMMouseLeave(message);
}

void TBoardImage::WndProc(TMessage& message) {
    if (message.Msg == WM_STARTTOUR) {
        WMStartTour(message);
        return;
    }
    TCustomPanel::WndProc(message);
}

} // namespace setupctrls
