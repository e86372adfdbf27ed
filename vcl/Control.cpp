// The control (TControl): bounds, anchors and alignment, visibility, colour and font, the one message path.
#include "Controls.h"

#include "Guards.h"
#include "SysUtils.h"

#include <algorithm>

namespace vcl {

// The key flags of a mouse message do not include Alt, so it is read from the keyboard state,
// which is negative while the key is down. MK_SHIFT with MK_LBUTTON gives ssShift | ssLeft.
TShiftState MouseShiftState(WPARAM keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (keys & MK_LBUTTON)
        shift |= ssLeft;
    if (keys & MK_RBUTTON)
        shift |= ssRight;
    if (keys & MK_MBUTTON)
        shift |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // Changing the control's own font ends its following of the parent's; ParentFontChanged
    // unhooks this handler while it copies.
    FFont.OnChange = [this](TObject*) {
        FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    PointerTracker().ControlDestroyed(this);
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent)
        return;
    if (parent == this)
        throw Exception("A control cannot have itself as its parent");
    if (FParent)
        FParent->RemoveControl(this);
    // A null parent only detaches the control.
    if (parent)
        parent->InsertControl(this);
}

// Stores the numbers and nothing more: no constraints, repainting, anchor update or realigning.
// Constructors use it for default sizes.
void TControl::SetBoundsFields(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Limits apply before the comparison, so asking for width 300 on a control already held at
    // MaxWidth 200 changes nothing.
    ConstrainSize(width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // The area is marked twice, at the old place to uncover what lies beneath and at the new one
    // to draw the control.
    bool showing = FParent && FVisible;
    if (showing)
        Invalidate();
    SetBoundsFields(left, top, width, height);
    if (showing)
        Invalidate();
    // A move by AnchorTo keeps the old reference bounds. Taking the result as the new reference
    // would let rounding, and sizes cut off at 0, build up over repeated resizing of the parent.
    if (!FAnchorMove)
        UpdateAnchorRules();
    if (FParent && FAlign != TAlign::alNone)
        FParent->Realign();
}

// A maximum of 0 means no limit. The minimum is applied last and wins a conflict: width 60 with
// MaxWidth 50 and MinWidth 80 becomes 50, then 80.
void TControl::ConstrainSize(int& width, int& height) const {
    if (Constraints.MaxWidth > 0)
        width = std::min(width, Constraints.MaxWidth);
    if (Constraints.MaxHeight > 0)
        height = std::min(height, Constraints.MaxHeight);
    width = std::max(width, Constraints.MinWidth);
    height = std::max(height, Constraints.MinHeight);
}

void TControl::SetAnchors(unsigned anchors) {
    FAnchors = anchors;
    UpdateAnchorRules();
}

// Records the bounds together with the parent's client size at that moment; AnchorTo works out
// later positions from this pair, not from the current bounds.
void TControl::UpdateAnchorRules() {
    FAnchorBounds = BoundsRect();
    FAnchorParentSize = FParent ? TPoint{FParent->ClientWidth(), FParent->ClientHeight()} : TPoint{};
}

void TControl::AnchorTo(int parentWidth, int parentHeight) {
    if (FAnchors == (akLeft | akTop) || !FParent)
        return;
    // Each axis: kept distance to the far edge, stretched between both edges, or the centre kept at its fraction.
    auto axis = [](unsigned anchors, unsigned nearEdge, unsigned farEdge, int start, int size, int oldParent,
                   int newParent, int& newStart, int& newSize) {
        newStart = start;
        newSize = size;
        // With the parent growing from 200 to 300, a control at 150 of size 40 moves to 250 when
        // held by the far edge alone; held by both edges it stays at 150 and grows to 140.
        if (anchors & farEdge) {
            if (anchors & nearEdge)
                newSize = std::max(size + newParent - oldParent, 0);
            else
                newStart = start + newParent - oldParent;
        } else if (!(anchors & nearEdge) && oldParent > 0) {
            // Held by neither edge: size 40 at 80 has its centre at 100 of 200, which becomes 150
            // of 300, so the start is 130. The test for a positive old size avoids dividing by
            // zero.
            newStart = MulDiv(start + size / 2, newParent, oldParent) - size / 2;
        }
    };
    int left, top, width, height;
    axis(FAnchors, akLeft, akRight, FAnchorBounds.Left, FAnchorBounds.Width(), FAnchorParentSize.X, parentWidth, left,
         width);
    axis(FAnchors, akTop, akBottom, FAnchorBounds.Top, FAnchorBounds.Height(), FAnchorParentSize.Y, parentHeight, top,
         height);
    TFlagRestorer anchoring(FAnchorMove, true);
    SetBounds(left, top, width, height);
}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign)
        return;
    FAlign = align;
    if (FParent)
        FParent->Realign();
}

void TControl::SetAutoSize(bool value) {
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    if (value)
        AdjustSize();
}

// An override receives the current size and writes the wanted one, or answers false to leave the
// bounds alone. This base version keeps the size as it is.
bool TControl::CanAutoSize(int&, int&) {
    return true;
}

void TControl::AdjustSize() {
    // Nothing is fitted while the design data is still loading.
    if (!FAutoSize || IsLoading())
        return;
    int width = FWidth;
    int height = FHeight;
    if (CanAutoSize(width, height))
        SetBounds(FLeft, FTop, width, height);
}

void TControl::SetVisible(bool value) {
    if (value == FVisible)
        return;
    // Invalidate ignores a hidden control, so hiding must mark the area before the flag falls.
    // When showing, VisibleChanged marks it after the flag is set.
    if (!value)
        Invalidate();
    FVisible = value;
    VisibleChanged();
    if (FParent && FAlign != TAlign::alNone)
        FParent->Realign();
    // A child window's showing and hiding the system tells screen readers itself; a windowless child's is told here.
    HWND window = nullptr;
    LONG child = CHILDID_SELF;
    if (!dynamic_cast<TWinControl*>(this) && AccessibleEventTarget(window, child))
        NotifyWinEvent(value ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, window, OBJID_CLIENT, child);
    AccessibleChanged();
}

void TControl::VisibleChanged() {
    Invalidate();
}

void TControl::SetEnabled(bool value) {
    if (value == FEnabled)
        return;
    FEnabled = value;
    Invalidate();
    AccessibleChanged();
}

void TControl::SetColor(TColor value) {
    if (value == FColor)
        return;
    // A colour set explicitly ends the following of the parent's. Setting the colour already in
    // use returns earlier and leaves FParentColor as it was.
    FColor = value;
    FParentColor = false;
    ColorChanged();
}

void TControl::SetParentColor(bool value) {
    if (value == FParentColor)
        return;
    FParentColor = value;
    // Turning this on takes the parent's colour at once; without a parent only the flag is kept.
    if (value && FParent)
        ParentColorChanged();
}

void TControl::SetParentFont(bool value) {
    if (value == FParentFont)
        return;
    FParentFont = value;
    if (value && FParent)
        ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent)
        return;
    // The constructor's handler would clear FParentFont during the copy, so it is taken out
    // meanwhile and FontChanged is called by hand afterwards.
    auto handler = std::move(FFont.OnChange);
    FFont.OnChange = nullptr;
    FFont.Assign(FParent->Font());
    FFont.OnChange = std::move(handler);
    FontChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent)
        return;
    // Written directly, since SetColor would clear FParentColor.
    FColor = FParent->Color();
    ColorChanged();
}

void TControl::FontChanged() {
    Invalidate();
}

void TControl::ColorChanged() {
    Invalidate();
}

void TControl::SetText(const std::string& value) {
    if (value == FText)
        return;
    FText = value;
    TextChanged();
    Invalidate();
    AccessibleChanged();
}

// Calls WndProc at once, with no window or message queue involved, so it also reaches windowless
// controls. The result is 0 unless a handler sets it.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::DefaultHandler(TMessage&) {}

// Messages without a case here end in DefaultHandler. An override takes its own messages and
// passes the rest on, or the mouse events below stop working.
void TControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        HandleMouseButton(message, TMouseButton::mbLeft, true, false);
        break;
    case WM_LBUTTONDBLCLK:
        HandleMouseButton(message, TMouseButton::mbLeft, true, true);
        break;
    case WM_LBUTTONUP:
        HandleMouseButton(message, TMouseButton::mbLeft, false, false);
        break;
    case WM_RBUTTONDOWN:
        HandleMouseButton(message, TMouseButton::mbRight, true, false);
        break;
    case WM_RBUTTONUP:
        HandleMouseButton(message, TMouseButton::mbRight, false, false);
        break;
    case WM_MOUSEMOVE:
        MouseMove(MouseShiftState(message.WParam), message.XPos(), message.YPos());
        DefaultHandler(message);
        break;
    case CM_MOUSEENTER:
        CMMouseEnter(message);
        break;
    case CM_MOUSELEAVE:
        CMMouseLeave(message);
        break;
    default:
        DefaultHandler(message);
    }
}

void TControl::HandleMouseButton(TMessage& message, TMouseButton button, bool down, bool doubleClick) {
    TShiftState shift = MouseShiftState(message.WParam) | (doubleClick ? ssDouble : 0);
    int x = message.XPos();
    int y = message.YPos();
    if (down) {
        if (button == TMouseButton::mbLeft) {
            // With the capture held, the release reaches this control even when the pointer has
            // left it by then.
            if (FControlStyle & csCaptureMouse)
                SetMouseCapture(true);
            // A press taken as a double click does not set FClicked, so its release gives no
            // further Click. Without csDoubleClicks the second press counts as an ordinary one.
            if (doubleClick && (FControlStyle & csDoubleClicks))
                DblClick();
            else if (FControlStyle & csClickEvents)
                FClicked = true;
        }
        DefaultHandler(message);
        MouseDown(button, shift, x, y);
        return;
    }
    DefaultHandler(message);
    if (button == TMouseButton::mbLeft) {
        // The capture is let go before Click, so a handler that opens another window does not run
        // with the mouse still held here.
        if (FControlStyle & csCaptureMouse)
            SetMouseCapture(false);
        if (FClicked) {
            // Cleared before the handler runs, so an error or a nested message loop in it cannot
            // leave a click pending.
            FClicked = false;
            // Releasing outside the control cancels the click.
            if (ClientRect().Contains(TPoint{x, y}))
                Click();
        }
    }
    // Runs after Click and still uses this object, so an OnClick handler must not free the control
    // directly.
    MouseUp(button, shift, x, y);
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

// The pointer notifications travel up to the form, LParam naming the control they are about.
void TControl::CMMouseEnter(TMessage& message) {
    // A zero LParam means the pointer entered this very control, and only then does its event
    // fire. The first control puts itself into LParam, and its ancestors pass that value on
    // unchanged.
    if (message.LParam == 0 && OnMouseEnter)
        OnMouseEnter(this);
    if (FParent)
        FParent->Perform(CM_MOUSEENTER, 0, message.LParam ? message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::CMMouseLeave(TMessage& message) {
    // As on entering: ancestors only relay a nonzero LParam and fire no event of their own.
    if (message.LParam == 0 && OnMouseLeave)
        OnMouseLeave(this);
    if (FParent)
        FParent->Perform(CM_MOUSELEAVE, 0, message.LParam ? message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::Invalidate() {
    // The control draws in its parent's window, so without that window, or while hidden, there is
    // nothing to mark.
    if (!FParent || !FParent->HandleAllocated() || !FVisible)
        return;
    RECT r = BoundsRect().ToRECT();
    // The background is erased only for a control that does not declare itself opaque.
    InvalidateRect(FParent->FHandle, &r, !(FControlStyle & csOpaque));
}

void TControl::Update() {
    if (FParent)
        FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

// Adds the offset at each level up the parents; without a parent the position already counts as a
// screen position.
TPoint TControl::ClientToScreen(TPoint p) const {
    if (!FParent)
        return TPoint{p.X + FLeft, p.Y + FTop};
    return FParent->ClientToScreen(TPoint{p.X + FLeft, p.Y + FTop});
}

TPoint TControl::ScreenToClient(TPoint p) const {
    // With the control's origin at (110, 120) on the screen, the point (115, 125) becomes (5, 5).
    TPoint origin = ClientToScreen(TPoint{0, 0});
    return TPoint{p.X - origin.X, p.Y - origin.Y};
}

// The last child in the parent's order is the front one, index 0 the back.
void TControl::BringToFront() {
    if (FParent)
        FParent->SetChildOrder(this, FParent->ControlCount() - 1);
}

void TControl::SendToBack() {
    if (FParent)
        FParent->SetChildOrder(this, 0);
}

bool TControl::MouseCapture() const {
    return PointerTracker().CaptureControl() == this;
}

// Releasing acts only when this control holds the capture, so it cannot take it from another.
void TControl::SetMouseCapture(bool value) {
    if (value)
        PointerTracker().SetCaptureControl(this);
    else if (MouseCapture())
        PointerTracker().SetCaptureControl(nullptr);
}

// One hidden ancestor is enough for false. Only the flags are looked at, not whether a window
// exists.
bool TControl::IsShowing() const {
    for (const TControl* control = this; control; control = control->FParent)
        if (!control->FVisible)
            return false;
    return true;
}

} // namespace vcl
