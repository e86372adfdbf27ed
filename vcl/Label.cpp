// The label (TLabel): a windowless caption that fits itself to its text.
#include "StdCtrls.h"

#include "Accessibility.h"
#include "Guards.h"
#include "StdCtrlsText.h"

namespace vcl {

// The starting size of 65 by 17 comes first. Automatic sizing is switched on last.
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBoundsFields(0, 0, 65, 17);
    SetParentColor(true);
    SetAutoSize(true);
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == FAlignment)
        return;
    FAlignment = value;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
    if (value == FLayout)
        return;
    FLayout = value;
    Invalidate();
}

void TLabel::SetTransparent(bool value) {
    if (value == FTransparent)
        return;
    FTransparent = value;
    Invalidate();
}

// Alignment and layout only move the text inside the label, so their setters just repaint.
// Wrapping changes what CanAutoSize measures, so the size is worked out again before the repaint.
void TLabel::SetWordWrap(bool value) {
    if (value == FWordWrap)
        return;
    FWordWrap = value;
    AdjustSize();
    Invalidate();
}

UINT TLabel::DrawTextFlags() const {
    // Indexed by the numeric value of TAlignment, so the entries must keep the order of that
    // enumeration: left, right, centre.
    static const UINT horizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return horizontal[static_cast<int>(FAlignment)] | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
}

void TLabel::Paint() {
    TCanvas& canvas = Canvas();
    TRect client = ClientRect();
    if (!FTransparent) {
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Brush.Color = Color();
        canvas.FillRect(client);
    }
    std::string text = Caption();
    if (text.empty())
        return;
    UINT flags = DrawTextFlags();
    // Measured with the same flags as the drawing below, so lines break alike in both. In a client
    // 40 high, text 16 high starts 12 down when centred and 24 down at the bottom.
    SIZE extent = MeasureText(Font(), text, flags, client.Width());
    RECT r = client.ToRECT();
    if (FLayout == TTextLayout::tlCenter)
        r.top += (client.Height() - extent.cy) / 2;
    else if (FLayout == TTextLayout::tlBottom)
        r.top += client.Height() - extent.cy;
    HDC dc = canvas.Handle();
    TSelectedObject font(dc, Font().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
}

// Changes only the dimensions the label may choose. Without wrapping a width of 0 is passed for
// measuring; with wrapping the present width is the input and only the height can follow. A side
// that Align governs keeps the value the caller passed in.
bool TLabel::CanAutoSize(int& newWidth, int& newHeight) {
    SIZE extent = MeasureText(Font(), Caption(), DrawTextFlags(), FWordWrap ? Width() : 0);
    TAlign align = Align();
    if (align != TAlign::alTop && align != TAlign::alBottom && align != TAlign::alClient && !FWordWrap)
        newWidth = extent.cx;
    if (align != TAlign::alLeft && align != TAlign::alRight && align != TAlign::alClient)
        newHeight = extent.cy;
    return true;
}

void TLabel::AdjustSize() {
    if (!AutoSize() || IsLoading())
        return;
    int width = Width();
    int height = Height();
    if (!CanAutoSize(width, height))
        return;
    int left = Left();
    // Right-aligned text keeps its right edge: a label at 100 that shrinks from 65 to 40 wide
    // moves to 125, and its edge stays at 165. An aligned label is left where it is.
    if (FAlignment == TAlignment::taRightJustify && Align() == TAlign::alNone)
        left += Width() - width;
    SetBounds(left, Top(), width, height);
}

void TLabel::TextChanged() {
    AdjustSize();
    if (FLabelledControl)
        FLabelledControl->AccessibleChanged();
}

// The field is switched before either control is told, so one that looks the label up while
// handling the call finds the new link. Both are told, since the old control loses this label and
// the new one gains it.
void TLabel::SetLabelledControl(TControl* control) {
    if (control == FLabelledControl)
        return;
    TControl* before = FLabelledControl;
    FLabelledControl = control;
    FreeNotification(control);
    if (before)
        before->AccessibleChanged();
    if (control)
        control->AccessibleChanged();
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Drops the link when the labelled control goes away; otherwise TextChanged would call into a
    // destroyed object.
    if (operation == TOperation::opRemove && component == FLabelledControl)
        FLabelledControl = nullptr;
}

std::string TLabel::AccessibleName() const {
    // A name from the base class wins; the caption stands in only when there is none.
    std::string name = TGraphicControl::AccessibleName();
    return name.empty() ? StripAccelerator(Caption()) : name;
}

DWORD TLabel::AccessibleRole() const {
    return ROLE_SYSTEM_STATICTEXT;
}

DWORD TLabel::AccessibleState() const {
    return TGraphicControl::AccessibleState() | STATE_SYSTEM_READONLY;
}

void TLabel::FontChanged() {
    AdjustSize();
    TGraphicControl::FontChanged();
}

} // namespace vcl
