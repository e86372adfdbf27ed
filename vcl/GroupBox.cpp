// The group box (TGroupBox): a frame with a caption around other controls.
#include "StdCtrls.h"

#include "Guards.h"
#include "StdCtrlsText.h"

namespace vcl {

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
    IncludeStyle(csAcceptsControls);
    SetBoundsFields(0, 0, 185, 105);
    SetColor(clBtnFace);
    SetParentColor(true);
}

void TGroupBox::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    // Keyboard navigation walks into the box's own controls.
    params.ExStyle |= WS_EX_CONTROLPARENT;
}

void TGroupBox::Paint() {
    TCanvas& canvas = Canvas();
    HDC dc = canvas.Handle();
    std::string caption = Caption();
    SIZE extent = MeasureText(Font(), caption, DT_SINGLELINE, 0);
    RECT frame = ClientRect().ToRECT();
    frame.top = extent.cy / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (caption.empty())
        return;
    // The caption interrupts the top edge of the frame.
    RECT text{8, 0, 8 + extent.cx, extent.cy};
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(TRect{text.left - 2, text.top, text.right + 2, text.bottom});
    TSelectedObject font(dc, Font().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_LEFT);
}

void TGroupBox::AlignControls(TRect& rect) {
    rect.Top += MeasureText(Font(), "0", DT_SINGLELINE, 0).cy;
    rect = TRect{rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
    TCustomControl::AlignControls(rect);
}

} // namespace vcl
