/*
 * Turns fonts, pens, brushes and colours into GDI objects and draws with them. Handles are made
 * only when asked for: a font drops its handle when a setter changes what shapes it, while pens
 * and brushes compare their public fields with those last used at the next request. The canvas
 * selects these handles as it draws and remembers the context's own objects in FOldPen, FOldBrush
 * and FOldFont. Before a stale handle is freed, a callback set by the canvas puts the remembered
 * object back.
 */
#include "Graphics.h"

#include "Pictures.h"

#include <cmath>

namespace vcl {

COLORREF ColorToRGB(TColor color) {
    // clNone also has bits in its top byte, so it is excluded by name and comes out as 0xFFFFFF,
    // the same as clWhite.
    if (color & clSystemColor && color != clNone)
        return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color) & 0xFFFFFF;
}

TFont::TFont() = default;

TFont::~TFont() = default;

void TFont::Changed() {
    if (FHandle) {
        // The callback must run while the handle still exists, because a font still selected in a
        // context can't be deleted.
        BeforeHandleGoes();
        FHandle.Reset();
    }
    if (OnChange)
        OnChange(this);
}

void TFont::SetName(const std::string& name) {
    if (name == FName)
        return;
    FName = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == FHeight)
        return;
    FHeight = height;
    Changed();
}

int TFont::Size() const {
    // Rounded both ways: 8 points is 10.67 pixels, stored as -11, and -11 gives 8.25, read back as
    // 8. A positive cell height gives a negative size.
    return -static_cast<int>(std::lround(FHeight * 72.0 / 96.0));
}

void TFont::SetSize(int points) {
    SetHeight(-static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

void TFont::SetColor(TColor color) {
    if (color == FColor)
        return;
    FColor = color;
    // Colour is no part of the GDI font, so the handle stays; SelectFont applies the colour at the
    // next text call.
    if (OnChange)
        OnChange(this);
}

void TFont::SetCharset(BYTE charset) {
    if (charset == FCharset)
        return;
    FCharset = charset;
    Changed();
}

void TFont::SetStyle(unsigned style) {
    if (style == FStyle)
        return;
    FStyle = style;
    Changed();
}

bool TFont::SameAs(const TFont& other) const {
    return FName == other.FName && FHeight == other.FHeight && FColor == other.FColor && FCharset == other.FCharset &&
           FStyle == other.FStyle;
}

void TFont::Assign(const TFont& source) {
    if (SameAs(source))
        return;
    FName = source.FName;
    FHeight = source.FHeight;
    FColor = source.FColor;
    FCharset = source.FCharset;
    FStyle = source.FStyle;
    // Called once after all the fields are copied, so listeners see one change and never a
    // half-copied font.
    Changed();
}

HFONT TFont::Handle() {
    if (!FHandle) {
        LOGFONTA logFont{};
        logFont.lfHeight = FHeight;
        logFont.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
        logFont.lfItalic = (FStyle & fsItalic) ? 1 : 0;
        logFont.lfUnderline = (FStyle & fsUnderline) ? 1 : 0;
        logFont.lfStrikeOut = (FStyle & fsStrikeOut) ? 1 : 0;
        logFont.lfCharSet = FCharset;
        // Cuts the name to 31 characters plus the terminating null.
        lstrcpynA(logFont.lfFaceName, FName.c_str(), LF_FACESIZE);
        FHandle.Reset(CreateFontIndirectA(&logFont));
    }
    return FHandle.Get();
}

HPEN TPen::Handle() {
    // Nothing reports a write to the public fields, so a stale pen is noticed only here.
    if (FHandle && (FMadeColor != Color || FMadeStyle != Style || FMadeWidth != Width)) {
        BeforeHandleGoes();
        FHandle.Reset();
    }
    if (!FHandle) {
        // Indexed by TPenStyle, so the order must match the enum: psDot is 2 and picks PS_DOT.
        // Windows draws the dashed and dotted styles solid when the width is above 1.
        static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
        FHandle.Reset(CreatePen(styles[static_cast<int>(Style)], Width, ColorToRGB(Color)));
        FMadeColor = Color;
        FMadeStyle = Style;
        FMadeWidth = Width;
    }
    return FHandle.Get();
}

HBRUSH TBrush::Handle() {
    if (FHandle && (FMadeColor != Color || FMadeStyle != Style)) {
        BeforeHandleGoes();
        FHandle.Reset();
    }
    if (!FHandle) {
        if (Style == TBrushStyle::bsClear) {
            LOGBRUSH hollow{BS_HOLLOW, 0, 0};
            FHandle.Reset(CreateBrushIndirect(&hollow));
        } else {
            FHandle.Reset(CreateSolidBrush(ColorToRGB(Color)));
        }
        FMadeColor = Color;
        FMadeStyle = Style;
    }
    return FHandle.Get();
}

TCanvas::TCanvas() {
    // The callbacks hold this canvas's address, which stays valid because a canvas can't be
    // copied.
    Pen.FBeforeHandleGoes = [this] { PutBack(FOldPen); };
    Brush.FBeforeHandleGoes = [this] { PutBack(FOldBrush); };
    Font.FBeforeHandleGoes = [this] { PutBack(FOldFont); };
}

TCanvas::~TCanvas() {
    // Runs before the members are destroyed, so the tools leave the context while their handles
    // still exist.
    Deselect();
}

void TCanvas::SetHandle(HDC dc) {
    if (dc == FHandle)
        return;
    // Must come before the new handle is stored, since PutBack restores into FHandle.
    Deselect();
    FHandle = dc;
}

void TCanvas::Deselect() {
    PutBack(FOldPen);
    PutBack(FOldBrush);
    PutBack(FOldFont);
}

// Selects the object the context had before the canvas selected its tool, taking the tool out.
void TCanvas::PutBack(HGDIOBJ& original) {
    if (FHandle && original)
        SelectObject(FHandle, original);
    // Cleared so that the next selection records the context's object afresh.
    original = nullptr;
}

void TCanvas::SelectPen() {
    // Handle() may replace the pen and, through the callback, empty FOldPen first. Only the first
    // selection after that returns the context's own object; later ones return our pen, which must
    // not overwrite it.
    HGDIOBJ old = SelectObject(FHandle, Pen.Handle());
    if (!FOldPen)
        FOldPen = old;
}

void TCanvas::SelectBrush() {
    HGDIOBJ old = SelectObject(FHandle, Brush.Handle());
    if (!FOldBrush)
        FOldBrush = old;
    // The background colour and mode also fill behind text and in the gaps of dashed lines.
    SetBkColor(FHandle, ColorToRGB(Brush.Color));
    SetBkMode(FHandle, Brush.Style == TBrushStyle::bsClear ? TRANSPARENT : OPAQUE);
}

void TCanvas::SelectFont() {
    HGDIOBJ old = SelectObject(FHandle, Font.Handle());
    if (!FOldFont)
        FOldFont = old;
    SetTextColor(FHandle, ColorToRGB(Font.Color()));
}

void TCanvas::MoveTo(int x, int y) {
    MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    SelectPen();
    ::LineTo(FHandle, x, y);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    SelectPen();
    SelectBrush();
    ::Rectangle(FHandle, left, top, right, bottom);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    SelectPen();
    SelectBrush();
    ::Ellipse(FHandle, left, top, right, bottom);
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    SelectPen();
    SelectBrush();
    ::RoundRect(FHandle, left, top, right, bottom, cornerWidth, cornerHeight);
}

void TCanvas::FillRect(const TRect& r) {
    // The brush is handed straight to the call below, so it needs no selecting and FOldBrush is
    // untouched.
    if (Brush.Style == TBrushStyle::bsClear)
        return;
    RECT rect = r.ToRECT();
    ::FillRect(FHandle, &rect, Brush.Handle());
}

void TCanvas::FrameRect(const TRect& r) {
    RECT rect = r.ToRECT();
    ::FrameRect(FHandle, &rect, Brush.Handle());
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    SelectFont();
    SelectBrush();
    ::TextOutA(FHandle, x, y, text.c_str(), static_cast<int>(text.size()));
}

int TCanvas::TextWidth(const std::string& text) {
    SelectFont();
    // Zeroed so that a failed measurement gives 0.
    SIZE size{};
    GetTextExtentPoint32A(FHandle, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int TCanvas::TextHeight(const std::string& text) {
    SelectFont();
    SIZE size{};
    GetTextExtentPoint32A(FHandle, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cy;
}

TColor TCanvas::GetPixel(int x, int y) const {
    // A point outside the clipping region gives CLR_INVALID, which is -1 as a TColor.
    return static_cast<TColor>(::GetPixel(FHandle, x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    ::SetPixel(FHandle, x, y, ColorToRGB(color));
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (graphic && !graphic->Empty())
        graphic->Draw(*this, TRect::Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& dest, TGraphic* graphic) {
    if (graphic && !graphic->Empty())
        graphic->Draw(*this, dest);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    if (dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height()) {
        BitBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), source.FHandle, sourceRect.Left,
               sourceRect.Top, SRCCOPY);
    } else {
        // Shrinking drops surplus rows and columns instead of blending them into their neighbours
        // by bitwise AND, as the default mode does. The mode stays set on the context.
        SetStretchBltMode(FHandle, COLORONCOLOR);
        StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), source.FHandle, sourceRect.Left,
                   sourceRect.Top, sourceRect.Width(), sourceRect.Height(), SRCCOPY);
    }
}

} // namespace vcl
