// Controls: windowless (graphic) and windowed, child order, bounds, painting and the one message path.
#pragma once

#include "Graphics.h"

#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TWinControl;
class TAccessibleObject;

enum TControlStyleFlag : unsigned {
    csAcceptsControls = 1,
    csCaptureMouse = 2,
    csClickEvents = 4,
    csOpaque = 8,
    csReplicatable = 16,
    csDoubleClicks = 32,
    csSetCaption = 64,
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Limits on a control's size; 0 means no limit.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return TRect::Bounds(FLeft, FTop, FWidth, FHeight); }
    virtual TRect ClientRect() const { return TRect{0, 0, FWidth, FHeight}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    // Which edges of the parent's client area the control keeps its distance to when the parent is resized. With
    // neither left nor right (or neither top nor bottom) the control keeps its centre at the same fraction.
    unsigned Anchors() const { return FAnchors; }
    void SetAnchors(unsigned anchors);
    // Applied to every later change of bounds; forms also keep the user from sizing them past it.
    TSizeConstraints Constraints;
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TFont& Font() { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& value) { SetText(value); }
    virtual std::string GetText() const { return FText; }
    virtual void SetText(const std::string& value);

    unsigned ControlStyle() const { return FControlStyle; }
    void SetControlStyle(unsigned style) { FControlStyle = style; }
    void IncludeStyle(unsigned flag) { FControlStyle |= flag; }
    void ExcludeStyle(unsigned flag) { FControlStyle &= ~flag; }

    bool ShowHint = false;
    bool ParentShowHint = true;
    std::string Hint;

    // Sends a message straight to this control's WndProc and returns its result.
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual void WndProc(TMessage& message);

    virtual void Invalidate();
    // Paints whatever is pending now.
    virtual void Update();
    void Repaint();

    virtual TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    void BringToFront();
    void SendToBack();
    bool MouseCapture() const;
    void SetMouseCapture(bool value);

    // Whether the control really shows: visible, and so are all its parents.
    bool IsShowing() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    virtual void Click();

    // What a screen reader is told about the control (Microsoft Active Accessibility; the roles and states are those
    // of Accessibility.h). Role 0 means the control does not describe itself: a windowless one is then left out of its
    // parent's accessible children, a windowed one keeps the system's description. Texts are in the program's code
    // page; empty ones are not given.
    virtual std::string AccessibleName() const { return FAccessibleName; }
    // A name given by the program, for a control that no caption or label names.
    void SetAccessibleName(const std::string& name);
    virtual DWORD AccessibleRole() const { return 0; }
    // Invisible while the control does not show, unavailable while disabled.
    virtual DWORD AccessibleState() const;
    virtual std::string AccessibleValue() const { return {}; }
    virtual std::string AccessibleDescription() const { return {}; }
    virtual std::string AccessibleDefaultAction() const { return {}; }
    // Does what AccessibleDefaultAction says. A screen reader's request only asks for it: it runs from the message
    // loop once the request has been answered, so that the reader never waits on what the action brings up.
    virtual void DoAccessibleDefaultAction() {}
    // The control whose accessible name this control's caption is (a label's relationship); nullptr for none.
    virtual TControl* LabelledControl() const { return nullptr; }
    // Tells screen readers what changed of the control's name, state and value since they were last told (WinEvents);
    // call it after anything that may change them. Nothing is raised when nothing changed.
    void AccessibleChanged();

protected:
    virtual void DefaultHandler(TMessage& message);
    virtual bool CanAutoSize(int& newWidth, int& newHeight);
    virtual void AdjustSize();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void DblClick();
    virtual void CMMouseEnter(TMessage& message);
    virtual void CMMouseLeave(TMessage& message);
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void TextChanged() {}
    virtual void VisibleChanged();
    // Children with ParentFont / ParentColor follow this control's font and colour.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    void SetBoundsFields(int left, int top, int width, int height);
    // Bounds within the constraints.
    void ConstrainSize(int& width, int& height) const;
    // Takes the current bounds and the parent's client size as the reference that the anchors keep.
    void UpdateAnchorRules();
    // Moves or stretches the control for its parent's new client size, as its anchors say.
    void AnchorTo(int parentWidth, int parentHeight);

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TWinControl* FParent = nullptr;
    std::string FText;

private:
    // What screen readers were last told about the control: taken when the window that shows it is made, compared
    // and renewed by AccessibleChanged.
    struct TAccessibleShown {
        bool Taken = false;
        std::string Name;
        std::string Value;
        DWORD State = 0;
    };
    TAccessibleShown AccessibleShownNow() const;
    void TakeAccessibleSnapshot();
    // Where WinEvents about the control go: its own window, or its parent's with its child id; false when there is
    // no such window yet.
    bool AccessibleEventTarget(HWND& window, LONG& child) const;
    void HandleMouseButton(TMessage& message, TMouseButton button, bool down, bool doubleClick);
    TAlign FAlign = TAlign::alNone;
    unsigned FAnchors = akLeft | akTop;
    // The bounds and the parent's client size when the anchors were last taken; AnchorTo works from them.
    TRect FAnchorBounds;
    TPoint FAnchorParentSize;
    bool FAnchorMove = false;
    bool FAutoSize = false;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    TFont FFont;
    bool FParentFont = true;
    unsigned FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    bool FClicked = false;
    std::string FAccessibleName;
    TAccessibleShown FAccessibleShown;
    // A windowless control that describes itself, as found when it was put on its parent; its removal, even by its
    // own destructor (when only the base class is left to ask), changes the parent's accessible children.
    bool FAccessibleChild = false;

    friend class TWinControl;
};

// A windowless control: its parent hit-tests it and paints it, in child order, through Canvas.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    const char* ClassName() const override { return "TGraphicControl"; }
    // During a paint pass: the parent's back buffer, origin at this control's top-left, clipped to it.
    TCanvas& Canvas() { return FCanvas; }
    // Paints this control into a device context whose origin is at the control's top-left.
    void PaintTo(HDC dc);
    // Paints this control straight onto its parent's window, without a paint pass, and answers true. Only a control
    // that is opaque, shows on a visible window and lies under no later visible windowless sibling qualifies, for a
    // paint pass would draw there exactly what it draws. Otherwise nothing is drawn and the answer is false. A paint
    // pass already pending stays pending.
    bool PaintOpaqueNow();

protected:
    virtual void Paint() {}
    void WndProc(TMessage& message) override;

private:
    TCanvas FCanvas;
};

struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    // Our own window class (registered on demand) or, with SubclassSystemClass, a system class such as "BUTTON".
    std::string WinClassName;
    bool SubclassSystemClass = false;
    UINT ClassStyle = CS_DBLCLKS;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    void DestroyHandle();
    // The control that owns a window of ours, or nullptr.
    static TWinControl* FindControl(HWND window);

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
    int IndexOfControl(const TControl* control) const;
    void SetChildOrder(TControl* child, int order);
    // Topmost visible child under a client point (the last child is on top); nullptr when there is none.
    TControl* ControlAtPos(TPoint p, bool allowDisabled = false, bool allowWindowed = false) const;

    int TabOrder() const;
    void SetTabOrder(int order);
    // Whether Tab stops at the control.
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    void SetBounds(int left, int top, int width, int height) override;
    TRect ClientRect() const override;
    TPoint ClientToScreen(TPoint p) const override;
    void Invalidate() override;
    void Update() override;
    void WndProc(TMessage& message) override;
    // Applies Align to the children (and re-applies after a resize).
    void Realign();
    void SetFocus();
    bool Focused() const;
    // The window got or lost the keyboard focus: from or to another control, or another window.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // What a screen reader finds in the window's client area: the windowless children that describe themselves and
    // the child windows, in the order they were put on this control (the design order). Child id n of the window's
    // accessible object is entry n - 1. Bringing a child to the front changes only the drawing order: the ids stay,
    // so that a screen reader that looks a child up by the id of an event finds the child the event was about.
    std::vector<TControl*> AccessibleChildren() const;
    // Whether the window answers screen readers with an object of its own: it describes itself, is named by the
    // program or a label, or has windowless children that describe themselves. Otherwise the system's object stands.
    bool HasAccessibleObject() const;
    // Given, else the caption of a label that names this control.
    std::string AccessibleName() const override;
    // Also focusable while it can take the focus, focused while it has it.
    DWORD AccessibleState() const override;

protected:
    // A windowed control sizes itself to its content only once it has a window.
    void AdjustSize() override;
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void CreateHandle();
    // Changes style bits of the window, if there is one: the bits in mask become those of bits. The frame is drawn
    // anew, for scroll bars and borders.
    void ChangeWindowStyle(LONG_PTR mask, LONG_PTR bits);
    // Makes the window anew, for a setting that a window takes only when it is made. Its text, lines and children
    // come along (each keeps what outlives its window); a control that shows gets its new window at once.
    void RecreateWnd();
    // Called when the window has been created (font, text and children applied) for controls to set it up.
    virtual void HandleCreated() {}
    void DefaultHandler(TMessage& message) override;
    // Paints the control itself into a back buffer through the canvas; our own classes override it.
    virtual void PaintWindow(HDC dc);
    // Whether PaintWindow draws anything; without that and without windowless children in the region a paint pass
    // is the background alone.
    virtual bool PaintsItself() const { return false; }
    // Paints the windowless children in child order, each with origin and clip set to its rectangle.
    void PaintControls(HDC dc);
    // Nothing but the background to draw in this region of the client area.
    bool PaintsBackgroundAlone(const RECT& region) const;
    virtual void AlignControls(TRect& rect);
    // Bounds changed by the system (moved, sized, maximised): take them over.
    virtual void UpdateBounds();
    void FontChanged() override;
    void ColorChanged() override;
    void TextChanged() override;
    void VisibleChanged() override;
    void ParentFontChanged() override;
    void ParentColorChanged() override;
    // Colour answer for a child system control (WM_CTLCOLOR...): its text and background colour.
    virtual LRESULT ChildColor(HDC dc);
    bool CustomPaint() const { return FCustomPaint; }
    void SetCustomPaint(bool value) { FCustomPaint = value; }
    HWND FHandle = nullptr;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void WMPaint(TMessage& message);
    bool RouteMouseToChild(TMessage& message);
    void CreateChildHandles();
    // Puts the child windows in tab order.
    void OrderChildWindows();
    // WM_GETOBJECT: the window's own accessible object for its client area, when it has one.
    void WMGetObject(TMessage& message);
    // CM_ACCESSIBLEACTION: the default action a screen reader asked of this control or a windowless child (LParam).
    void CMAccessibleAction(TMessage& message);
    // Cuts the accessible object off from the control when the window goes; clients holding it get an error from then
    // on.
    void ReleaseAccessibleObject();
    // Tells screen readers that the accessible children changed (added, removed or reordered).
    void AccessibleChildrenChanged();
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    // The children in the order they were put here, which the drawing order leaves alone.
    std::vector<TControl*> FPlacedControls;
    WNDPROC FDefWndProc = nullptr;
    TGdiObject<HBRUSH> FBrush;
    TColor FBrushColor = clNone;
    bool FCustomPaint = true;
    bool FAligning = false;
    bool FTabStop = false;
    TComRef<TAccessibleObject> FAccessibleObject;

    friend class TControl;
    friend class TAccessibleObject;
};

// A windowed control of our own class that paints itself through Canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    const char* ClassName() const override { return "TCustomControl"; }
    TCanvas& Canvas() { return FCanvas; }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;
    bool PaintsItself() const override { return true; }

private:
    TCanvas FCanvas;
};

// Hover, capture and focus of the pointer live here, in one place; the application drives it.
class TPointerTracker {
public:
    // Finds the control under the pointer and sends CM_MOUSELEAVE / CM_MOUSEENTER when it changed.
    void Update();
    TControl* MouseControl() const { return FMouseControl; }
    TControl* CaptureControl() const { return FCaptureControl; }
    void SetCaptureControl(TControl* control);
    // A control that goes away is forgotten.
    void ControlDestroyed(TControl* control);

private:
    TControl* FMouseControl = nullptr;
    TControl* FCaptureControl = nullptr;
};

TPointerTracker& PointerTracker();

// The shift state of a pointer message's WParam.
TShiftState MouseShiftState(WPARAM keys);

} // namespace vcl
