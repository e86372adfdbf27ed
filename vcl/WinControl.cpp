// The windowed control (TWinControl): its window and the window procedure, message routing, children, bounds,
// alignment and tab order. Its painting is in WinControlPaint.cpp.
#include "Controls.h"

#include "AccessibleObject.h"
#include "Guards.h"
#include "SysUtils.h"
#include "Trace.h"

#include <algorithm>
#include <unordered_map>

namespace vcl {

namespace {
// Ties each control object to a system window that is made when first needed, and keeps the two in
// step. CreateWnd builds the window from CreateParams and enters it in the table of windows;
// WindowProcedure then finds the control for each message and hands it to WndProc. From there a
// message goes to a windowless child under the pointer, back to the child window that sent it, or
// on to the default handling. Children sit in three lists that InsertControl and RemoveControl
// change together. SetBounds carries the position fields to the window, UpdateBounds carries the
// window's position back, and both lead to Realign.
const TTraceUnit MessageTrace("messages");

// The control of each of our windows. Every message a window gets looks its control up, so the table is kept in the
// process: a window property would be asked of the window server each time, a round trip per message. Windows and
// their messages belong to the user-interface thread alone, so the table needs no lock.
class TControlTable {
public:
    void Bind(HWND window, TWinControl* control) { FControls[window] = control; }
    // Has to happen before the window is gone for good: the system may give the same handle value
    // to a later window, which would then find the wrong control.
    void Unbind(HWND window) { FControls.erase(window); }
    TWinControl* Find(HWND window) const {
        const auto found = FControls.find(window);
        return found == FControls.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<HWND, TWinControl*> FControls;
};

// The table is built on the first call, so it exists however early a control is created.
TControlTable& WindowControls() {
    static TControlTable table;
    return table;
}
} // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// The order matters. The destroying flag comes first because RemoveControl and
// AccessibleChildrenChanged look at it. The window goes last, while this object still exists, so
// that WM_NCDESTROY can take it out of the table; an entry left behind would point to a deleted
// control.
TWinControl::~TWinControl() {
    SetStateFlag(csDestroying, true);
    ReleaseAccessibleObject();
    // Owned components may refer to this control (a form's menu, its children): they go first.
    DestroyComponents();
    // RemoveControl shortens the list, which ends the loop. Since this control is being destroyed,
    // it leaves a child's window alone; a windowed child destroys it in its own destructor.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        RemoveControl(child);
        child->BeforeDestruction();
        delete child;
    }
    DestroyHandle();
}

// Gives nullptr for a null handle and for a window that is not bound to a control, so callers can
// pass on handles taken straight from a message.
TWinControl* TWinControl::FindControl(HWND window) {
    if (!window)
        return nullptr;
    return WindowControls().Find(window);
}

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

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = FText;
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Visible())
        params.Style |= WS_VISIBLE;
    if (!Enabled())
        params.Style |= WS_DISABLED;
    if (FTabStop)
        params.Style |= WS_TABSTOP;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    if (FParent)
        params.WndParent = FParent->Handle();
    params.WinClassName = ClassName();
}

// Runs in a fixed order: window, font, real bounds, children's windows, alignment, then
// HandleCreated. The steps after creation use FHandle, which is set in one of two ways. For our
// own classes WindowProcedure sets it on WM_NCCREATE, while CreateWindowExA is still running; for
// a system class it is set below once the window exists.
void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw Exception("Control '" + Name() + "' has no parent window");
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!params.SubclassSystemClass) {
        WNDCLASSA windowClass{};
        // A class is registered once per name, so the ClassStyle of the first control to use that
        // name holds for later ones too.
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
    HWND window =
        CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style, params.X,
                        params.Y, params.Width, params.Height, params.WndParent, nullptr, instance, this);
    if (!window)
        RaiseLastOSError();
    // A system class starts with its own window procedure, so the messages sent during creation
    // never reached ours. The window is bound before the procedures are swapped, so that the first
    // message through WindowProcedure finds its control. The old procedure is kept for
    // DefaultHandler.
    if (params.SubclassSystemClass) {
        FHandle = window;
        WindowControls().Bind(window, this);
        FDefWndProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::WindowProcedure)));
    }
    SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
    // The window may not have taken the size asked for, so the fields are read back before the
    // children are laid out.
    UpdateBounds();
    CreateChildHandles();
    Realign();
    HandleCreated();
    // What screen readers can learn from now on, so that later changes are told against it.
    TakeAccessibleSnapshot();
    for (TControl* child : FControls)
        if (!dynamic_cast<TWinControl*>(child))
            child->TakeAccessibleSnapshot();
}

// Makes creation-time settings take effect by building the window anew; CreateWnd brings back the
// windows of visible children. A hidden control is left without a window until VisibleChanged
// shows it. Does nothing when no window exists yet, as the next creation reads the current
// settings anyway.
void TWinControl::RecreateWnd() {
    if (!FHandle)
        return;
    DestroyHandle();
    if (FParent && FParent->FHandle && Visible()) {
        HandleNeeded();
        FParent->OrderChildWindows();
    }
}

void TWinControl::CreateChildHandles() {
    // A hidden child gets its window when it is first shown: windows that nobody sees yet only cost start-up time.
    for (TControl* child : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->Visible())
            windowed->HandleNeeded();
    OrderChildWindows();
}

// Each window is placed directly below the one before it, so the first in FTabList ends on top.
// Children without a window are skipped and do not break the chain.
void TWinControl::OrderChildWindows() {
    // The window order follows the tab order.
    HWND after = HWND_TOP;
    for (TWinControl* child : FTabList) {
        if (child->FHandle) {
            SetWindowPos(child->FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = child->FHandle;
        }
    }
}

void TWinControl::DestroyHandle() {
    if (!FHandle)
        return;
    HWND window = FHandle;
    // Children's windows go with ours; each forgets its handle on WM_NCDESTROY.
    DestroyWindow(window);
    FHandle = nullptr;
}

LRESULT CALLBACK TWinControl::WindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The control arrives as the last argument of CreateWindowExA. Messages sent before this one,
    // such as WM_GETMINMAXINFO for a top-level window, find no control and get the system's
    // default handling below.
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* control = static_cast<TWinControl*>(create->lpCreateParams);
        if (control && !FindControl(window) &&
            GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TWinControl::WindowProcedure)) {
            control->FHandle = window;
            WindowControls().Bind(window, control);
        }
    }
    TWinControl* control = FindControl(window);
    if (!control)
        return DefWindowProcA(window, msg, wParam, lParam);
    // The last message a window receives. The original procedure is copied out before the fields
    // are cleared, because it still has to see this message; the control itself no longer does.
    if (msg == WM_NCDESTROY) {
        control->ReleaseAccessibleObject();
        WNDPROC original = control->FDefWndProc;
        WindowControls().Unbind(window);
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
        // The message record lives in this call and the control is not touched after WndProc
        // returns. When handling throws, the window gets whatever Result held by then, 0 if
        // nothing was set.
        control->WndProc(message);
    } catch (...) {
        HandleCurrentException();
    }
    return message.Result;
}

// Passes the message to the procedure the window had before subclassing, or to the system's
// default for our own classes. Without a window it leaves Result as it was.
void TWinControl::DefaultHandler(TMessage& message) {
    if (!FHandle)
        return;
    if (FDefWndProc)
        message.Result = CallWindowProcA(FDefWndProc, FHandle, message.Msg, message.WParam, message.LParam);
    else
        message.Result = DefWindowProcA(FHandle, message.Msg, message.WParam, message.LParam);
}

// Windowless children get no messages from the system, so their parent passes pointer messages on.
// A captured windowless child gets them wherever the pointer is; otherwise the position decides,
// unless some other control holds the capture. Returns false when this control should handle the
// message itself, which includes a hit on a windowed child.
bool TWinControl::RouteMouseToChild(TMessage& message) {
    TControl* target = nullptr;
    TControl* captured = PointerTracker().CaptureControl();
    if (captured && captured->FParent == this && dynamic_cast<TGraphicControl*>(captured))
        target = captured;
    else if (!captured || captured == this)
        target = ControlAtPos(message.Pos());
    if (!target || dynamic_cast<TWinControl*>(target))
        return false;
    TMessage forwarded = message;
    // Moves the position into the child's own coordinates: with the child at (40, 20), a pointer
    // at (30, 25) becomes (-10, 5). Negative values occur during capture and survive because both
    // halves are read back as signed 16-bit numbers.
    forwarded.LParam = PointToLParam(TPoint{message.XPos() - target->FLeft, message.YPos() - target->FTop});
    MessageTrace([&] {
        return "pointer message 0x" + IntToHex(message.Msg, 4) + " at " + IntToStr(forwarded.XPos()) + ", " +
               IntToStr(forwarded.YPos()) + " to " + TraceName(target);
    });
    target->WndProc(forwarded);
    message.Result = forwarded.Result;
    return true;
}

// A case that returns has dealt with the message completely; one that breaks goes on to
// TControl::WndProc at the end.
void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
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
        // The system reports leaving only once per request, so the request is renewed with every
        // move.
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
        // LParam is the window that gains the capture. If that is this window, the capture has not
        // left it and the captured control stays. Otherwise it is dropped, but only when it is
        // this control or one of its direct children.
        if (PointerTracker().CaptureControl() && reinterpret_cast<HWND>(message.LParam) != FHandle) {
            TControl* captured = PointerTracker().CaptureControl();
            if (captured == this || captured->FParent == this)
                PointerTracker().SetCaptureControl(nullptr);
        }
        break;
    case WM_WINDOWPOSCHANGED:
        // The default handling comes first, as it sends the WM_SIZE and WM_MOVE that follow from
        // this message. UpdateBounds then takes over moves made by the user or the system as well
        // as our own.
        DefaultHandler(message);
        UpdateBounds();
        return;
    case WM_COMMAND:
        // Only notifications from a control carry a window in LParam; menu and accelerator
        // commands have 0 there and take the ordinary path. The child receives the message as
        // CN_COMMAND, 0xBC00 + 0x0111 = 0xBD11, so it cannot be mistaken for a command from its
        // own children.
        if (message.LParam) {
            if (TWinControl* child = FindControl(reinterpret_cast<HWND>(message.LParam))) {
                MessageTrace([&] {
                    return "notification 0x" + IntToHex(HIWORD(message.WParam), 4) + " back to " + TraceName(child);
                });
                message.Result = child->Perform(CN_COMMAND, message.WParam, message.LParam);
                return;
            }
        }
        break;
    case WM_GETOBJECT:
        WMGetObject(message);
        return;
    case CM_ACCESSIBLEACTION:
        CMAccessibleAction(message);
        return;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
        // A notification whose sender is unknown, or is this very window, is not reflected and
        // goes on to the general handling.
        if (TWinControl* child = header ? FindControl(header->hwndFrom) : nullptr; child && child != this) {
            message.Result = child->Perform(CN_NOTIFY, message.WParam, message.LParam);
            return;
        }
        break;
    }
    case CN_NOTIFY:
        // A notification this control does not act on gets what the parent's default handling answered before.
        message.Result = 0;
        return;
    case WM_SETFOCUS:
        DefaultHandler(message);
        if (OnEnter)
            OnEnter(this);
        return;
    case WM_KILLFOCUS:
        DefaultHandler(message);
        if (OnExit)
            OnExit(this);
        return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The system asks the parent for a child's colours, but the child knows them, so it is the
        // one to answer.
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

// Sets the text and background colours on the child's device context and returns the brush for the
// rest of its area. The window uses the brush after this call and the system does not free it, so
// the control keeps it and makes a new one only when its colour has changed.
LRESULT TWinControl::ChildColor(HDC dc) {
    if (!FBrush || FBrushColor != Color()) {
        FBrush.Reset(CreateSolidBrush(ColorToRGB(Color())));
        FBrushColor = Color();
    }
    SetTextColor(dc, ColorToRGB(Font().Color()));
    SetBkColor(dc, ColorToRGB(Color()));
    return reinterpret_cast<LRESULT>(FBrush.Get());
}

int TWinControl::IndexOfControl(const TControl* control) const {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    return it == FControls.end() ? -1 : static_cast<int>(it - FControls.begin());
}

// The control must not be in the lists already: they are not searched first, and RemoveControl
// takes out a single entry. FControls may be reordered later by SetChildOrder, while
// FPlacedControls keeps the order of insertion. FParent is set before the notifications below,
// which concern the new parent.
void TWinControl::InsertControl(TControl* control) {
    FControls.push_back(control);
    FPlacedControls.push_back(control);
    control->FParent = this;
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        FTabList.push_back(windowed);
    control->ParentFontChanged();
    control->ParentColorChanged();
    control->UpdateAnchorRules();
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        if (FHandle && windowed->Visible())
            windowed->HandleNeeded();
    } else {
        // Remembered here so that RemoveControl need not ask the control for its role again.
        control->FAccessibleChild = control->AccessibleRole() != 0;
        if (FHandle && control->FAccessibleChild) {
            control->TakeAccessibleSnapshot();
            AccessibleChildrenChanged();
        }
    }
    control->Invalidate();
    if (control->Align() != TAlign::alNone)
        Realign();
}

// Detaches the control without deleting it; a control that is not a child here is ignored. Its
// window is destroyed as well, because it was created inside ours.
void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    control->Invalidate();
    FControls.erase(it);
    // Relies on every entry of FControls being in FPlacedControls too; erasing at the end position
    // would be undefined.
    FPlacedControls.erase(std::find(FPlacedControls.begin(), FPlacedControls.end(), control));
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), windowed), FTabList.end());
        if (!IsDestroying())
            windowed->DestroyHandle();
    } else if (control->FAccessibleChild) {
        AccessibleChildrenChanged();
    }
    control->FParent = nullptr;
}

// Changes the place among the children and leaves the tab order alone. The index refers to the
// list after the move: with A, B, C, moving A to 5 is limited to 2 and gives B, C, A. The early
// return also ensures at least one child, so the limits of the clamp are valid.
void TWinControl::SetChildOrder(TControl* child, int order) {
    int index = IndexOfControl(child);
    if (index < 0)
        return;
    order = std::clamp(order, 0, ControlCount() - 1);
    FControls.erase(FControls.begin() + index);
    FControls.insert(FControls.begin() + order, child);
    if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->FHandle)
        SetWindowPos(windowed->FHandle, order == ControlCount() - 1 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    child->Invalidate();
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWindowed) const {
    // Searches backwards because PaintControls draws later children over earlier ones, so the
    // first hit is the one seen. A child that is passed over does not hide those beneath it. Right
    // and bottom edges are outside: a child at 10 with width 20 covers 10 to 29.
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
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Limited after this control has been taken out, so the list's size itself is a valid place,
    // the end. Among three siblings, order 9 becomes 2.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
    if (FParent->FHandle)
        FParent->CreateChildHandles();
}

void TWinControl::SetTabStop(bool value) {
    if (value == FTabStop)
        return;
    FTabStop = value;
    ChangeWindowStyle(WS_TABSTOP, value ? WS_TABSTOP : 0);
}

// Replaces only the style bits in mask by those in bits: with WS_TABSTOP as mask, bits of 0 clear
// it. Without a window there is nothing to do here, as CreateParams builds the style from the
// fields.
void TWinControl::ChangeWindowStyle(LONG_PTR mask, LONG_PTR bits) {
    if (!FHandle)
        return;
    const LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE);
    const LONG_PTR changed = (style & ~mask) | (bits & mask);
    if (changed == style)
        return;
    SetWindowLongPtrA(FHandle, GWL_STYLE, changed);
    // The system keeps frame data derived from the style, and SWP_FRAMECHANGED makes it work this
    // out again; position, size and order stay as they are.
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // Limits the size in place before the comparison, so a request that comes down to the present
    // bounds ends here.
    ConstrainSize(width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // The fields are written before the window moves. SetWindowPos brings WM_WINDOWPOSCHANGED back
    // into UpdateBounds, which then sees no change of size unless the window settled on another
    // one.
    SetBoundsFields(left, top, width, height);
    if (FHandle)
        SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!FAnchorMove)
        UpdateAnchorRules();
    // An aligned control affects the space left for its siblings. When the parent's own alignment
    // made this call, its FAligning flag turns the request away.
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
    // GetWindowRect answers in screen coordinates, while a child's fields are relative to its
    // parent's client area. The style is checked as well because GetParent returns the owner for a
    // popup window, whose position stays in screen coordinates.
    if (parentWindow && (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parentWindow, reinterpret_cast<POINT*>(&r), 2);
    bool resized = (r.right - r.left) != FWidth || (r.bottom - r.top) != FHeight;
    SetBoundsFields(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (resized)
        Realign();
}

TPoint TWinControl::ClientToScreen(TPoint p) const {
    if (!FHandle)
        return TControl::ClientToScreen(p);
    POINT point{p.X, p.Y};
    ::ClientToScreen(FHandle, &point);
    return TPoint{point.x, point.y};
}

TRect TWinControl::ClientRect() const {
    if (FHandle) {
        RECT r;
        GetClientRect(FHandle, &r);
        return TRect::FromRECT(r);
    }
    return TControl::ClientRect();
}

void TWinControl::Realign() {
    // Moving an aligned child calls back here through SetBounds; without this check the alignment
    // would start itself again without end.
    if (FAligning)
        return;
    TFlagRestorer aligning(FAligning, true);
    TRect rect = ClientRect();
    AlignControls(rect);
}

// Each aligned child takes its strip from rect, and the next gets what is left. In a client area
// of 200 x 100, a top control 20 high gets (0, 0, 200, 20), a left one 50 wide gets (0, 20, 50,
// 80), and the client control gets (50, 20, 150, 80), each as left, top, width, height. Hidden
// children take no space. The client case does not shrink rect, so several such children share the
// same area.
void TWinControl::AlignControls(TRect& rect) {
    // Anchored controls follow the client area as a whole; aligned ones share it out below.
    for (TControl* child : std::vector<TControl*>(FControls))
        if (child->Align() == TAlign::alNone)
            child->AnchorTo(rect.Width(), rect.Height());
    // Edges first in the usual order, the client-filling control last.
    const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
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
                child->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
                break;
            }
        }
    }
}

void TWinControl::AdjustSize() {
    if (FHandle)
        TControl::AdjustSize();
}

void TWinControl::Invalidate() {
    // The last argument asks for the background to be erased, which an opaque control does not
    // need since it covers its whole area.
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

// The window only refers to the font and must be told of a new one. The children are told as well,
// so the change can travel down the tree.
void TWinControl::FontChanged() {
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

void TWinControl::TextChanged() {
    if (FHandle)
        SetWindowTextA(FHandle, FText.c_str());
}

// Creates the window of a child that was hidden when its parent's window was made, then puts it in
// its tab place among its siblings. If the parent has no window yet, nothing happens now and
// CreateChildHandles makes it later. Showing does not activate the window.
void TWinControl::VisibleChanged() {
    if (FHandle)
        ShowWindow(FHandle, Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    else if (Visible() && FParent && FParent->FHandle) {
        HandleNeeded();
        FParent->OrderChildWindows();
    }
}

} // namespace vcl
