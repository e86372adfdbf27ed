/*
 * Holds the control tree: windowless controls that draw inside their parent, windowed ones bound
 * to a system window, and the tracker that knows which control is under the pointer and which
 * holds the capture. System messages enter at WindowProcedure, find their control through a window
 * property and go to its WndProc; mouse messages may be passed on to a windowless child with
 * shifted coordinates, and what nobody handles ends in DefaultHandler. Position, font, colour and
 * visibility live in the fields, so they can be set before a window exists; CreateWnd applies them
 * later. A size change runs Realign, which moves children through SetBounds, and flags stop the
 * two from calling each other endlessly. Painting collects the background, the control and its
 * windowless children in one buffer.
 */
#include "Controls.h"

#include "SysUtils.h"

#include <algorithm>
#include <windowsx.h>

namespace vcl {

// Shift, Ctrl and the buttons come from the message's own key flags. Those flags have no bit for
// Alt, so Alt is asked from the keyboard state, where a negative value means the key is down.
// MK_SHIFT with MK_LBUTTON gives ssShift | ssLeft.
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

// ---------------------------------------------------------------------------------------------- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // A change made to the font itself ends the following of the parent's font. ParentFontChanged
    // takes this handler away while it copies, or the first inherited font would switch
    // inheritance off.
    FFont.OnChange = [this](TObject*) {
        FParentFont = false;
        FontChanged();
    };
}

// The tracker must drop its pointers to the control here, because it would otherwise send a leave
// message or captured mouse input to a deleted object.
TControl::~TControl() {
    PointerTracker().ControlDestroyed(this);
    if (FParent)
        FParent->RemoveControl(this);
}

// RemoveControl and InsertControl set FParent themselves, so the old parent has let go before the
// new one takes the control. A null parent just detaches it.
void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent)
        return;
    if (parent == this)
        throw Exception("A control cannot have itself as its parent");
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

// Stores the numbers and nothing else: no limits, repaint or realign. Callers do those steps, and
// UpdateBounds relies on this to record what the system has already done.
void TControl::SetBoundsFields(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

// The limits are applied before the comparison, so a request that is cut back to the present size
// counts as no change and costs no repaint or realign.
void TControl::SetBounds(int left, int top, int width, int height) {
    ConstrainSize(width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // A windowless control leaves its image on the parent, so two areas need repainting: the old
    // rectangle before the fields change and the new one afterwards.
    bool showing = FParent && FVisible;
    if (showing)
        Invalidate();
    SetBoundsFields(left, top, width, height);
    if (showing)
        Invalidate();
    // A move from outside sets a new reference for the anchors. A move made by AnchorTo must not,
    // as it is itself calculated from that reference.
    if (!FAnchorMove)
        UpdateAnchorRules();
    // An aligned control takes its place from the parent's layout, so the parent shares out its
    // area again. When the parent's own layout made this call, its FAligning flag turns the
    // request into nothing.
    if (FParent && FAlign != TAlign::alNone)
        FParent->Realign();
}

// A maximum of 0 means no limit. The minimum is applied last and wins a conflict: with MaxWidth 50
// and MinWidth 80, a width of 60 becomes 50 and then 80.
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

// The bounds and the parent's client size are one pair, taken at the same moment. AnchorTo
// measures growth against them, so renewing one without the other would shift the control at the
// next layout.
void TControl::UpdateAnchorRules() {
    FAnchorBounds = BoundsRect();
    FAnchorParentSize = FParent ? TPoint{FParent->ClientWidth(), FParent->ClientHeight()} : TPoint{};
}

// Works from the recorded reference, not from the present bounds, so rounding does not add up over
// many resizes and a control squeezed to nothing regains its size when the parent grows back. Left
// and top anchors alone need no move.
void TControl::AnchorTo(int parentWidth, int parentHeight) {
    if (FAnchors == (akLeft | akTop) || !FParent)
        return;
    // Each axis: kept distance to the far edge, stretched between both edges, or the centre kept at its fraction.
    auto axis = [](unsigned anchors, unsigned nearEdge, unsigned farEdge, int start, int size, int oldParent,
                   int newParent, int& newStart, int& newSize) {
        newStart = start;
        newSize = size;
        // With start 10, size 80 and a parent growing from 100 to 150, both edges anchored give
        // size 130 at start 10, while the far edge alone gives start 60 at size 80. A stretched
        // size stops at 0 when the parent shrinks too far.
        if (anchors & farEdge) {
            if (anchors & nearEdge)
                newSize = std::max(size + newParent - oldParent, 0);
            else
                newStart = start + newParent - oldParent;
        } else if (!(anchors & nearEdge) && oldParent > 0) {
            // Keeps the centre at its share of the parent: start 40 and size 20 in a parent of 100
            // have their centre at 50, which becomes 100 in a parent of 200, so the new start is
            // 90. A recorded parent size of 0 has no such share, and the position stays.
            newStart = MulDiv(start + size / 2, newParent, oldParent) - size / 2;
        }
    };
    int left, top, width, height;
    axis(FAnchors, akLeft, akRight, FAnchorBounds.Left, FAnchorBounds.Width(), FAnchorParentSize.X, parentWidth, left,
         width);
    axis(FAnchors, akTop, akBottom, FAnchorBounds.Top, FAnchorBounds.Height(), FAnchorParentSize.Y, parentHeight, top,
         height);
    // Tells SetBounds to leave the anchor reference alone. The flag is cleared on an exception
    // too, since a flag left set would keep later moves from renewing the reference.
    FAnchorMove = true;
    try {
        SetBounds(left, top, width, height);
    } catch (...) {
        FAnchorMove = false;
        throw;
    }
    FAnchorMove = false;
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

// The sizes come in by reference, holding the present width and height, and an override may change
// them; false refuses the resize. This version accepts them as they are.
bool TControl::CanAutoSize(int&, int&) {
    return true;
}

void TControl::AdjustSize() {
    // While the control is being loaded its properties arrive one by one, and a size measured from
    // half of them would overwrite the stored one.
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
    // Invalidate ignores an invisible control, so the area to clear must be reported while
    // FVisible is still true. The showing case is covered by VisibleChanged, after the field has
    // changed.
    if (!value)
        Invalidate();
    FVisible = value;
    VisibleChanged();
    // The layout skips hidden children, so hiding an aligned control frees its strip for the
    // others and showing it claims the strip again.
    if (FParent && FAlign != TAlign::alNone)
        FParent->Realign();
}

void TControl::VisibleChanged() {
    Invalidate();
}

void TControl::SetEnabled(bool value) {
    if (value == FEnabled)
        return;
    FEnabled = value;
    Invalidate();
}

void TControl::SetColor(TColor value) {
    if (value == FColor)
        return;
    FColor = value;
    // A colour of its own ends the following of the parent's colour. ParentColorChanged writes
    // FColor directly for that reason: going through SetColor would switch the inheritance off.
    FParentColor = false;
    ColorChanged();
}

void TControl::SetParentColor(bool value) {
    if (value == FParentColor)
        return;
    FParentColor = value;
    // Switching on takes over the parent's colour at once; switching off keeps the colour last
    // inherited.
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
    // The handler is set aside during the copy because it clears FParentFont. Since it therefore
    // does not report the change either, FontChanged is called by hand afterwards.
    auto handler = std::move(FFont.OnChange);
    FFont.OnChange = nullptr;
    FFont.Assign(FParent->Font());
    FFont.OnChange = std::move(handler);
    FontChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent)
        return;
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
    // TextChanged comes after the field is stored, because the windowed version passes FText on to
    // the system window.
    TextChanged();
    Invalidate();
}

// Calls WndProc directly, past the message queue and the window procedure, so it works for
// controls without a window. The result is 0 unless a handler sets it, and an exception reaches
// the caller.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

// A windowless control has no system procedure behind it, so an unhandled message ends here with
// its result unchanged. TWinControl passes it on to the system instead.
void TControl::DefaultHandler(TMessage&) {}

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

// A click is made of two messages: the press sets FClicked, and the release calls Click only if
// the flag is set and the pointer is still inside the client area. Only the left button captures
// and clicks; the other buttons just reach MouseDown and MouseUp.
void TControl::HandleMouseButton(TMessage& message, TMouseButton button, bool down, bool doubleClick) {
    TShiftState shift = MouseShiftState(message.WParam) | (doubleClick ? ssDouble : 0);
    int x = message.XPos();
    int y = message.YPos();
    if (down) {
        if (button == TMouseButton::mbLeft) {
            // Without the capture, a release outside the control would go to another window, and
            // FClicked would stay set.
            if (FControlStyle & csCaptureMouse)
                SetMouseCapture(true);
            // A double click calls DblClick instead of starting a second click. A control without
            // csDoubleClicks treats the second press as an ordinary one, so quick presses on it
            // each count as a click.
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
        // The capture is given back before Click and MouseUp run, so a handler that opens another
        // window does not do so with the mouse still held.
        if (FControlStyle & csCaptureMouse)
            SetMouseCapture(false);
        if (FClicked) {
            // Cleared before the call, so messages handled while OnClick runs do not find the
            // click still pending.
            FClicked = false;
            if (ClientRect().Contains(TPoint{x, y}))
                Click();
        }
    }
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
    // A zero LParam means that the message is about this control itself, and only then does its
    // own event fire. For a label inside a panel, the label gets 0 and fires; the panel receives
    // the label's address, fires nothing and passes the same address upwards.
    if (message.LParam == 0 && OnMouseEnter)
        OnMouseEnter(this);
    if (FParent)
        FParent->Perform(CM_MOUSEENTER, 0, message.LParam ? message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::CMMouseLeave(TMessage& message) {
    if (message.LParam == 0 && OnMouseLeave)
        OnMouseLeave(this);
    if (FParent)
        FParent->Perform(CM_MOUSELEAVE, 0, message.LParam ? message.LParam : reinterpret_cast<LPARAM>(this));
}

// A windowless control has no surface of its own, so its rectangle in the parent's window is
// marked. An opaque control covers that area itself and asks for no background erase.
void TControl::Invalidate() {
    if (!FParent || !FParent->HandleAllocated() || !FVisible)
        return;
    RECT r = BoundsRect().ToRECT();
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

// Adds up the offsets towards the root until a windowed control with a handle takes over and asks
// the system. Without a parent, the control's own position counts as the screen position.
TPoint TControl::ClientToScreen(TPoint p) const {
    if (!FParent)
        return TPoint{p.X + FLeft, p.Y + FTop};
    return FParent->ClientToScreen(TPoint{p.X + FLeft, p.Y + FTop});
}

// Finds where the control's origin lies on the screen and subtracts it: with the origin at (300,
// 200), the screen point (310, 205) becomes (10, 5).
TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint origin = ClientToScreen(TPoint{0, 0});
    return TPoint{p.X - origin.X, p.Y - origin.Y};
}

// The last child in the list is the front one: PaintControls draws in list order, and ControlAtPos
// searches from the end.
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

// Giving up the capture does nothing when another control holds it, so a late release here cannot
// take the mouse away from that control.
void TControl::SetMouseCapture(bool value) {
    if (value)
        PointerTracker().SetCaptureControl(this);
    else if (MouseCapture())
        PointerTracker().SetCaptureControl(nullptr);
}

// One hidden ancestor hides everything inside it, so the whole chain is checked. It reads only the
// fields, whether or not windows exist.
bool TControl::IsShowing() const {
    for (const TControl* control = this; control; control = control->FParent)
        if (!control->FVisible)
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

// The canvas borrows the DC for the length of Paint. It is detached even when Paint throws,
// because the caller restores or releases the DC afterwards. The caller also sets the origin and
// the clip, so Paint draws from (0, 0).
void TGraphicControl::PaintTo(HDC dc) {
    FCanvas.SetHandle(dc);
    try {
        Paint();
    } catch (...) {
        FCanvas.SetHandle(nullptr);
        throw;
    }
    FCanvas.SetHandle(nullptr);
}

// Draws at once, without waiting for a paint message. False means that nothing was drawn. The
// control must be opaque, as no background is filled beneath it here.
bool TGraphicControl::PaintOpaqueNow() {
    if (!(ControlStyle() & csOpaque) || !IsShowing() || !FParent || !FParent->HandleAllocated())
        return false;
    const int index = FParent->IndexOfControl(this);
    if (index < 0)
        return false;
    // Siblings later in the list lie above this control, and drawing now would paint over a
    // windowless one that overlaps. Edges that merely touch do not count: a control from 0 to 50
    // and a sibling starting at 50 fail the strict comparison.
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
    HWND window = FParent->Handle();
    HDC dc = GetDC(window);
    if (!dc)
        return false;
    // The origin is moved first because the clip rectangle is given in the shifted coordinates.
    // Together they let Paint use its own coordinates and keep it within its bounds.
    SetViewportOrgEx(dc, FLeft, FTop, nullptr);
    IntersectClipRect(dc, 0, 0, FWidth, FHeight);
    try {
        PaintTo(dc);
    } catch (...) {
        ReleaseDC(window, dc);
        throw;
    }
    ReleaseDC(window, dc);
    return true;
}

void TGraphicControl::WndProc(TMessage& message) {
    TControl::WndProc(message);
}

// ---------------------------------------------------------------------------------------------- TWinControl

namespace {
// The property that leads from a window back to its control. The pointer is stored as a
// TWinControl* and FindControl reads it back as one; storing another base or derived type could
// give a wrong address.
const char* const ObjectProperty = "VclControl";
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Set before anything is taken apart: RemoveControl then leaves a child's window alone, since
    // the child's own destructor destroys it.
    SetStateFlag(csDestroying, true);
    // Owned components may refer to this control (a form's menu, its children): they go first.
    DestroyComponents();
    // The children still in the list go with their parent, whoever owns them. Each is removed
    // before it is deleted, which clears its FParent and keeps its destructor from calling back
    // into this list.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        RemoveControl(child);
        child->BeforeDestruction();
        delete child;
    }
    // The window goes before the brush, because a live window could still be answered with that
    // brush when the system asks for its colours.
    DestroyHandle();
    if (FBrush)
        DeleteObject(FBrush);
}

// Gives null for a window without a control. The value is used as a pointer unchecked, so the
// window must belong to this process.
TWinControl* TWinControl::FindControl(HWND window) {
    if (!window)
        return nullptr;
    return static_cast<TWinControl*>(GetPropA(window, ObjectProperty));
}

// Asking for the handle creates the window if there is none. Code that only wants to know whether
// a window exists has to use HandleAllocated.
HWND TWinControl::Handle() {
    if (!FHandle)
        CreateHandle();
    return FHandle;
}

void TWinControl::CreateHandle() {
    if (FHandle)
        return;
    CreateWnd();
}

// Turns the fields into the description of a child window. The control's class name serves as
// window class name, so controls of one class share one registration. The caption and the visible
// and disabled states are part of the creation and need no later calls.
void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = FText;
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Visible())
        params.Style |= WS_VISIBLE;
    if (!Enabled())
        params.Style |= WS_DISABLED;
    if (TabStop)
        params.Style |= WS_TABSTOP;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    if (FParent)
        params.WndParent = FParent->Handle();
    params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // The system would refuse such a window as well, but its error would not say which control is
    // meant.
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw Exception("Control '" + Name() + "' has no parent window");
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!params.SubclassSystemClass) {
        WNDCLASSA windowClass{};
        // The class is registered by the first control that needs it, and later ones find it
        // there. A system class brings its own registration and procedure, so this step is skipped
        // for it.
        if (!GetClassInfoA(instance, params.WinClassName.c_str(), &windowClass)) {
            windowClass.style = params.ClassStyle;
            windowClass.lpfnWndProc = &TWinControl::WindowProcedure;
            windowClass.hInstance = instance;
            windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
            // The program's own icon on title bars and the task bar; none where the executable has no such icon.
            windowClass.hIcon = LoadIconA(instance, "MAINICON");
            windowClass.lpszClassName = params.WinClassName.c_str();
            if (!RegisterClassA(&windowClass))
                RaiseLastOSError();
        }
    }
    // The last argument reaches WindowProcedure with WM_NCCREATE, which binds the window to this
    // control. FHandle is thus already set for the messages that the system sends before this call
    // returns.
    HWND window =
        CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style, params.X,
                        params.Y, params.Width, params.Height, params.WndParent, nullptr, instance, this);
    if (!window)
        RaiseLastOSError();
    // A system class handles its creation messages with its own procedure, so the control is
    // attached only now. The replaced procedure is kept in FDefWndProc, where DefaultHandler finds
    // it; without it the system control would lose its behaviour.
    if (params.SubclassSystemClass) {
        FHandle = window;
        SetPropA(window, ObjectProperty, this);
        FDefWndProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::WindowProcedure)));
    }
    SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
    // The system may have chosen other bounds than those asked for, so the real ones are read back
    // before the children are laid out in them.
    UpdateBounds();
    CreateChildHandles();
    Realign();
    HandleCreated();
}

void TWinControl::CreateChildHandles() {
    // A hidden child gets its window when it is first shown: windows that nobody sees yet only cost start-up time.
    for (TControl* child : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->Visible())
            windowed->HandleNeeded();
    // A newly created window comes to the top of its siblings, so creation alone would leave them
    // in the wrong order.
    OrderChildWindows();
}

void TWinControl::OrderChildWindows() {
    // The window order follows the tab order.
    HWND after = HWND_TOP;
    // Each window is placed right behind the one before it: for A, B, C, first A goes to the top,
    // then B below A and C below B. Children without a window are passed over and do not break the
    // chain.
    for (TWinControl* child : FTabList) {
        if (child->FHandle) {
            SetWindowPos(child->FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = child->FHandle;
        }
    }
}

// Only the window goes; the control keeps its fields, and a later call to Handle builds a new
// window from them.
void TWinControl::DestroyHandle() {
    if (!FHandle)
        return;
    HWND window = FHandle;
    // Children's windows go with ours; each forgets its handle on WM_NCDESTROY.
    DestroyWindow(window);
    FHandle = nullptr;
}

LRESULT CALLBACK TWinControl::WindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* control = static_cast<TWinControl*>(create->lpCreateParams);
        // The creation parameter is taken as a control only if the window has none yet and runs
        // this very procedure. A subclassed system window does not run it at this stage and is
        // bound in CreateWnd.
        if (control && !FindControl(window) &&
            GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TWinControl::WindowProcedure)) {
            control->FHandle = window;
            SetPropA(window, ObjectProperty, control);
        }
    }
    // A few messages arrive before WM_NCCREATE, when no control is known yet; the system handles
    // those.
    TWinControl* control = FindControl(window);
    if (!control)
        return DefWindowProcA(window, msg, wParam, lParam);
    // This is the last message a window gets, so the link is cut in both directions and the
    // control's WndProc does not see it. The original procedure is read before the fields are
    // cleared, then put back and given the message, so that a system control can free its own
    // data.
    if (msg == WM_NCDESTROY) {
        WNDPROC original = control->FDefWndProc;
        RemovePropA(window, ObjectProperty);
        control->FHandle = nullptr;
        control->FDefWndProc = nullptr;
        if (original) {
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            return CallWindowProcA(original, window, msg, wParam, lParam);
        }
        return DefWindowProcA(window, msg, wParam, lParam);
    }
    TMessage message{msg, wParam, lParam, 0};
    // No error may cross the system's callback: it goes to the application's error report.
    try {
        control->WndProc(message);
    } catch (...) {
        HandleCurrentException();
    }
    // After an exception this is whatever the handler had set so far, or 0.
    return message.Result;
}

// Without a window there is nobody to ask, and the result stays as it was. A subclassed control
// goes to its original procedure, the others to the system's default one.
void TWinControl::DefaultHandler(TMessage& message) {
    if (!FHandle)
        return;
    if (FDefWndProc)
        message.Result = CallWindowProcA(FDefWndProc, FHandle, message.Msg, message.WParam, message.LParam);
    else
        message.Result = DefWindowProcA(FHandle, message.Msg, message.WParam, message.LParam);
}

// The system knows nothing of windowless children, so their parent passes mouse messages on. True
// means that a child has handled the message; false leaves it to this control.
bool TWinControl::RouteMouseToChild(TMessage& message) {
    TControl* target = nullptr;
    TControl* captured = PointerTracker().CaptureControl();
    // A captured windowless child gets the message wherever the pointer is, so a drag can go
    // beyond its edges. When some other control has the capture, no child is looked up at all.
    if (captured && captured->FParent == this && dynamic_cast<TGraphicControl*>(captured))
        target = captured;
    else if (!captured || captured == this)
        target = ControlAtPos(message.Pos());
    // A windowed child receives its mouse messages from the system directly and must not get them
    // a second time.
    if (!target || dynamic_cast<TWinControl*>(target))
        return false;
    TMessage forwarded = message;
    // The child expects its own coordinates: the point (120, 45) reaches a child at (100, 40) as
    // (20, 5). During a capture they can be negative, as with the pointer at 90 and the child's
    // left edge at 100.
    forwarded.LParam = PointToLParam(TPoint{message.XPos() - target->FLeft, message.YPos() - target->FTop});
    target->WndProc(forwarded);
    message.Result = forwarded.Result;
    return true;
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        // Without FCustomPaint the system draws the control, as a subclassed system control needs;
        // WMPaint would begin and end the paint pass itself.
        if (FCustomPaint)
            WMPaint(message);
        else
            DefaultHandler(message);
        return;
    case WM_ERASEBKGND:
        if (FCustomPaint) {
            // The back buffer is filled during the paint itself.
            message.Result = 1;
            return;
        }
        break;
    case WM_MOUSEMOVE: {
        // A leave request serves for one leave message only, so it is renewed at every move.
        // Otherwise leaving for another program's window would go unnoticed.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, FHandle, 0};
        if (FHandle)
            TrackMouseEvent(&track);
        if (!RouteMouseToChild(message))
            TControl::WndProc(message);
        // Whoever runs the message loop, the control under the pointer is known after every move.
        PointerTracker().Update();
        return;
    }
    case WM_NCMOUSEMOVE: {
        // Leaving through the frame or the caption must be noticed too.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_NONCLIENT, FHandle, 0};
        if (FHandle)
            TrackMouseEvent(&track);
        DefaultHandler(message);
        PointerTracker().Update();
        return;
    }
    // The tracker looks up afresh what is under the pointer, which may be another control or
    // nothing, and sends the leave and enter messages from that.
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
        DefaultHandler(message);
        PointerTracker().Update();
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (RouteMouseToChild(message))
            return;
        break;
    case WM_CAPTURECHANGED:
        // LParam names the window that gains the capture. If it is not this one, a capture
        // recorded for this control or a child of it is out of date, and RouteMouseToChild would
        // go on sending moves to that child.
        if (PointerTracker().CaptureControl() && reinterpret_cast<HWND>(message.LParam) != FHandle) {
            TControl* captured = PointerTracker().CaptureControl();
            if (captured == this || captured->FParent == this)
                PointerTracker().SetCaptureControl(nullptr);
        }
        break;
    case WM_WINDOWPOSCHANGED:
        // The system's handling goes first, as it sends the size and move messages; then the
        // fields take over the real bounds. This is how a resize by the user reaches the layout.
        DefaultHandler(message);
        UpdateBounds();
        return;
    case WM_COMMAND:
        // A control's notification carries its window in LParam and is sent back to that control
        // as CN_COMMAND, so it can handle its own events. Menu and accelerator commands have 0
        // there and take the normal way.
        if (message.LParam) {
            if (TWinControl* child = FindControl(reinterpret_cast<HWND>(message.LParam))) {
                message.Result = child->Perform(CN_COMMAND, message.WParam, message.LParam);
                return;
            }
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The system asks the parent for colours, but the child knows them, so the question goes
        // to the child. A window without a control gets the default colours.
        if (TWinControl* child = FindControl(reinterpret_cast<HWND>(message.LParam))) {
            message.Result = child->ChildColor(reinterpret_cast<HDC>(message.WParam));
            return;
        }
        break;
    default:
        break;
    }
    TControl::WndProc(message);
}

// The system uses the returned brush without taking ownership. It therefore stays with the control
// and is replaced only when the colour differs from the one it was made for; a new brush for each
// call would leak.
LRESULT TWinControl::ChildColor(HDC dc) {
    if (!FBrush || FBrushColor != Color()) {
        if (FBrush)
            DeleteObject(FBrush);
        FBrush = CreateSolidBrush(ColorToRGB(Color()));
        FBrushColor = Color();
    }
    SetTextColor(dc, ColorToRGB(Font().Color()));
    SetBkColor(dc, ColorToRGB(Color()));
    return reinterpret_cast<LRESULT>(FBrush);
}

void TWinControl::WMPaint(TMessage& message) {
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(FHandle, &paint);
    const RECT& region = paint.rcPaint;
    // One back buffer per paint pass, as large as the region to paint and copied to the screen once at the end. Its
    // window origin makes client coordinates the drawing coordinates.
    HDC buffer = CreateCompatibleDC(screen);
    // An empty region still gets a bitmap of one by one pixel, since a width or height of 0 gives
    // nothing useful to select into the buffer.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(region.right - region.left, 1),
                                            std::max<LONG>(region.bottom - region.top, 1));
    HGDIOBJ oldBitmap = SelectObject(buffer, bitmap);
    // With a region starting at (100, 50), a point drawn at (100, 50) lands on the buffer's first
    // pixel. Painting code uses client coordinates and need not know about the buffer.
    SetWindowOrgEx(buffer, region.left, region.top, nullptr);
    IntersectClipRect(buffer, region.left, region.top, region.right, region.bottom);
    // Ends the pass on every way out, exceptions included. The order matters: a bitmap cannot be
    // deleted while it is selected, and without EndPaint the region would stay invalid and the
    // system would ask for painting again and again.
    struct Cleanup {
        HWND window;
        PAINTSTRUCT* paint;
        HDC buffer;
        HBITMAP bitmap;
        HGDIOBJ oldBitmap;
        ~Cleanup() {
            SelectObject(buffer, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(buffer);
            EndPaint(window, paint);
        }
    } cleanup{FHandle, &paint, buffer, bitmap, oldBitmap};
    // What opaque windowless children cover is theirs alone: neither the background nor this control draws there.
    int saved = SaveDC(buffer);
    for (TControl* child : FControls)
        if ((child->ControlStyle() & csOpaque) && child->Visible() && dynamic_cast<TGraphicControl*>(child))
            ExcludeClipRect(buffer, child->FLeft, child->FTop, child->FLeft + child->FWidth,
                            child->FTop + child->FHeight);
    try {
        // An opaque control fills its whole area in PaintWindow, so a background would be wasted.
        // For the others the full client area is filled, and the clip limits the work to the
        // region.
        if (!(ControlStyle() & csOpaque)) {
            HBRUSH background = CreateSolidBrush(ColorToRGB(Color()));
            RECT client;
            GetClientRect(FHandle, &client);
            FillRect(buffer, &client, background);
            DeleteObject(background);
        }
        PaintWindow(buffer);
    } catch (...) {
        RestoreDC(buffer, saved);
        throw;
    }
    RestoreDC(buffer, saved);
    PaintControls(buffer);
    // The source position is the same as the target because the buffer's window origin already
    // shifts it. An exception earlier skips the copy, so a half-drawn buffer does not reach the
    // screen.
    BitBlt(screen, region.left, region.top, region.right - region.left, region.bottom - region.top, buffer, region.left,
           region.top, SRCCOPY);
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
        // Each child starts from the same saved state, so neither its origin and clip nor what it
        // selects into the DC reaches the next one. The viewport origin adds to the buffer's
        // window origin: with a region from 100 and a child at 130, the child's x of 0 falls on
        // buffer column 30.
        int saved = SaveDC(dc);
        POINT oldOrigin;
        SetViewportOrgEx(dc, graphic->FLeft, graphic->FTop, &oldOrigin);
        IntersectClipRect(dc, 0, 0, graphic->FWidth, graphic->FHeight);
        try {
            graphic->PaintTo(dc);
        } catch (...) {
            RestoreDC(dc, saved);
            throw;
        }
        RestoreDC(dc, saved);
    }
}

int TWinControl::IndexOfControl(const TControl* control) const {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    return it == FControls.end() ? -1 : static_cast<int>(it - FControls.begin());
}

// FParent is set before the inheriting calls because they read the font, colour and client size
// through it. The window comes after them and so starts with the right font. If this control has
// no window yet, CreateChildHandles makes the child's later.
void TWinControl::InsertControl(TControl* control) {
    FControls.push_back(control);
    control->FParent = this;
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        FTabList.push_back(windowed);
    control->ParentFontChanged();
    control->ParentColorChanged();
    control->UpdateAnchorRules();
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        if (FHandle && windowed->Visible())
            windowed->HandleNeeded();
    }
    control->Invalidate();
    if (control->Align() != TAlign::alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    // Must come while FParent is still set, as a windowless control marks its area through the
    // parent.
    control->Invalidate();
    FControls.erase(it);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), windowed), FTabList.end());
        // A window cannot stay inside a parent that the control has left, so it is destroyed, and
        // the next parent leads to a new one.
        if (!IsDestroying())
            windowed->DestroyHandle();
    }
    control->FParent = nullptr;
}

void TWinControl::SetChildOrder(TControl* child, int order) {
    int index = IndexOfControl(child);
    if (index < 0)
        return;
    // An order outside the list is moved to the nearest end, so -3 means the back and 99 the
    // front.
    order = std::clamp(order, 0, ControlCount() - 1);
    FControls.erase(FControls.begin() + index);
    FControls.insert(FControls.begin() + order, child);
    if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->FHandle)
        SetWindowPos(windowed->FHandle, order == ControlCount() - 1 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    child->Invalidate();
}

// Searches from the front child to the back, so of two overlapping children the visible one is
// found. A child left out by the flags does not block the point; the one behind it may be
// returned. The point is in this control's client coordinates.
TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWindowed) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* child = *it;
        if (!child->Visible() || (!allowDisabled && !child->Enabled()))
            continue;
        if (!allowWindowed && dynamic_cast<TWinControl*>(child))
            continue;
        if (child->BoundsRect().Contains(p))
            return child;
    }
    return nullptr;
}

// The place among the parent's windowed children, which can differ from the place in FControls. It
// is -1 without a parent.
int TWinControl::TabOrder() const {
    if (!FParent)
        return -1;
    const auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!FParent)
        return;
    auto& list = FParent->FTabList;
    // The control is taken out before the range is checked, so the largest valid order puts it at
    // the end. In A, B, C, D, moving D to 1 gives A, D, B, C, and an order of 9 becomes 3.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
    if (FParent->FHandle)
        FParent->CreateChildHandles();
}

// The windowed version leaves repainting to the system and lays out its own children as well,
// since their space depends on this size.
void TWinControl::SetBounds(int left, int top, int width, int height) {
    ConstrainSize(width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // The fields are stored before the window moves, because SetWindowPos sends
    // WM_WINDOWPOSCHANGED before it returns. UpdateBounds then finds equal sizes and starts no
    // extra layout.
    SetBoundsFields(left, top, width, height);
    if (FHandle)
        SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!FAnchorMove)
        UpdateAnchorRules();
    if (FParent && Align() != TAlign::alNone)
        FParent->Realign();
    Realign();
}

void TWinControl::UpdateBounds() {
    if (!FHandle)
        return;
    RECT r;
    GetWindowRect(FHandle, &r);
    HWND parentWindow = GetParent(FHandle);
    // The rectangle comes in screen coordinates, while a child's fields count from the parent's
    // client area. The style is checked because GetParent also returns the owner of a top-level
    // window, whose position must stay in screen coordinates.
    if (parentWindow && (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parentWindow, reinterpret_cast<POINT*>(&r), 2);
    // Compared before the fields are overwritten. A mere move leaves the children where they are
    // and needs no layout.
    bool resized = (r.right - r.left) != FWidth || (r.bottom - r.top) != FHeight;
    SetBoundsFields(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (resized)
        Realign();
}

TPoint TWinControl::ClientToScreen(TPoint p) const {
    // Once a window exists the system is asked, since it knows of frames and captions that the sum
    // of the Left and Top fields leaves out.
    if (!FHandle)
        return TControl::ClientToScreen(p);
    POINT point{p.X, p.Y};
    ::ClientToScreen(FHandle, &point);
    return TPoint{point.x, point.y};
}

TRect TWinControl::ClientRect() const {
    // A window's client area excludes its frame, so it can be smaller than Width and Height;
    // before creation only the fields are there to go by.
    if (FHandle) {
        RECT r;
        GetClientRect(FHandle, &r);
        return TRect::FromRECT(r);
    }
    return TControl::ClientRect();
}

// Moving an aligned child makes that child ask its parent for a layout again. FAligning ends this
// nested call at once, and it is cleared on an exception so that later layouts still run.
void TWinControl::Realign() {
    if (FAligning)
        return;
    FAligning = true;
    TRect rect = ClientRect();
    try {
        AlignControls(rect);
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
}

void TWinControl::AlignControls(TRect& rect) {
    // Anchored controls follow the client area as a whole; aligned ones share it out below.
    for (TControl* child : std::vector<TControl*>(FControls))
        if (child->Align() == TAlign::alNone)
            child->AnchorTo(rect.Width(), rect.Height());
    // Edges first in the usual order, the client-filling control last.
    const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
    // Each aligned child takes a strip from what is left. In 200 by 100, a top control of height
    // 20 gets the full width, a left one of width 50 gets 80 in height below it, and the client
    // control gets 150 by 80 at (50, 20). Within one alignment the order in FControls decides who
    // lies further out.
    for (TAlign align : order) {
        for (TControl* child : FControls) {
            if (child->Align() != align || !child->Visible())
                continue;
            int w = child->Width();
            int h = child->Height();
            switch (align) {
            case TAlign::alTop:
                child->SetBounds(rect.Left, rect.Top, rect.Width(), h);
                rect.Top += h;
                break;
            case TAlign::alBottom:
                child->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
                rect.Bottom -= h;
                break;
            case TAlign::alLeft:
                child->SetBounds(rect.Left, rect.Top, w, rect.Height());
                rect.Left += w;
                break;
            case TAlign::alRight:
                child->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
                rect.Right -= w;
                break;
            default:
                // The rectangle is not reduced here, so several client-aligned children lie on top
                // of each other in the same area.
                child->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
                break;
            }
        }
    }
}

// An automatic size waits for the window; until then the stored size stays.
void TWinControl::AdjustSize() {
    if (FHandle)
        TControl::AdjustSize();
}

void TWinControl::Invalidate() {
    if (FHandle)
        InvalidateRect(FHandle, nullptr, !(ControlStyle() & csOpaque));
}

void TWinControl::Update() {
    if (FHandle)
        UpdateWindow(FHandle);
}

void TWinControl::SetFocus() {
    if (FHandle)
        ::SetFocus(FHandle);
}

bool TWinControl::Focused() const {
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::FontChanged() {
    // The system window keeps its own font setting and must be told. The children are then offered
    // the new font, and ParentFontChanged leaves out those with a font of their own.
    if (FHandle)
        SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
    for (TControl* child : FControls)
        child->ParentFontChanged();
    TControl::FontChanged();
}

void TWinControl::ColorChanged() {
    for (TControl* child : FControls)
        child->ParentColorChanged();
    TControl::ColorChanged();
}

void TWinControl::ParentFontChanged() {
    TControl::ParentFontChanged();
}

void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
}

// Without a window nothing needs doing, as CreateParams takes the caption from FText later.
void TWinControl::TextChanged() {
    if (FHandle)
        SetWindowTextA(FHandle, FText.c_str());
}

void TWinControl::VisibleChanged() {
    // Showing does not activate the window, so the focus stays where it is.
    if (FHandle)
        ShowWindow(FHandle, Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    else if (Visible() && FParent && FParent->FHandle) {
        // A child that was hidden when its parent's window was created has no window yet and gets
        // it now. As a new window comes in front of its siblings, the order is set again to match
        // the tab order.
        HandleNeeded();
        FParent->OrderChildWindows();
    }
}

// ---------------------------------------------------------------------------------------------- TCustomControl

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

// Gives Paint a canvas on the back buffer of the current paint pass. The buffer is deleted when
// the pass ends, so the canvas must not keep it, even after an exception.
void TCustomControl::PaintWindow(HDC dc) {
    FCanvas.SetHandle(dc);
    try {
        Paint();
    } catch (...) {
        FCanvas.SetHandle(nullptr);
        throw;
    }
    FCanvas.SetHandle(nullptr);
}

// ---------------------------------------------------------------------------------------------- TPointerTracker

TPointerTracker& PointerTracker() {
    // Created at the first call, so controls built during program start find it ready.
    static TPointerTracker tracker;
    return tracker;
}

namespace {
// A window of this process that belongs to one of our controls; another program's windows may carry a property of
// the same name whose value means nothing here.
TWinControl* OwnControlAt(POINT screenPoint) {
    HWND window = WindowFromPoint(screenPoint);
    DWORD process = 0;
    // The process is compared before the property is read, because FindControl would turn a
    // foreign value into a pointer.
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
            // The window's control is only the start: a child at that point is the better answer,
            // and this is how windowless controls get enter and leave messages.
            TControl* child = window->ControlAtPos(TPoint{client.x, client.y});
            target = child ? child : window;
        }
    }
    // Called after every move, so most calls end here; messages are sent only when the control
    // under the pointer changes.
    if (target == FMouseControl)
        return;
    TControl* old = FMouseControl;
    // Stored before the leave message goes out. If its handler leads to another Update or deletes
    // the target, FMouseControl changes, and the comparison below sees it.
    FMouseControl = target;
    if (old)
        old->Perform(CM_MOUSELEAVE, 0, 0);
    // The leave handling may have changed what is under the pointer; send enter only if it still holds.
    if (target && FMouseControl == target)
        target->Perform(CM_MOUSEENTER, 0, 0);
}

void TPointerTracker::SetCaptureControl(TControl* control) {
    // Recorded before the system call, because ReleaseCapture sends WM_CAPTURECHANGED at once and
    // its handler must find the capture already given up.
    FCaptureControl = control;
    if (!control) {
        if (GetCapture())
            ReleaseCapture();
        return;
    }
    TWinControl* window = dynamic_cast<TWinControl*>(control);
    // The system can give the capture only to a window, so a windowless control borrows its
    // parent's, and RouteMouseToChild passes the messages on to it.
    if (!window)
        window = control->Parent();
    if (window && window->HandleAllocated())
        SetCapture(window->Handle());
}

// Only forgets the pointers and sends no leave message, as the control is already being destroyed
// and could not handle one.
void TPointerTracker::ControlDestroyed(TControl* control) {
    if (FMouseControl == control)
        FMouseControl = nullptr;
    if (FCaptureControl == control)
        FCaptureControl = nullptr;
}

} // namespace vcl
