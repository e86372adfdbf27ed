// Forms (TCustomForm, TForm) and the program's one application and screen objects.
#include "Forms.h"

#include "Guards.h"
#include "SysUtils.h"

#include <algorithm>
#include <utility>

namespace vcl {

// Both in this one unit, so that their order is fixed: the application, and any form it still owns, goes before the
// screen that lists the forms.
namespace {
TScreen ScreenInstance;
TApplication ApplicationInstance;
} // namespace

TApplication* Application = &ApplicationInstance;
TScreen* Screen = &ScreenInstance;

// ---------------------------------------------------------------------------------------------- TCustomForm

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    // The qualified call passes by this class's own SetVisible, which deals with the window and
    // the OnShow and OnHide events.
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    SetBoundsFields(0, 0, 320, 240);
    // The list holds plain pointers, which the destructor takes out again. ShowModal walks it to
    // find the windows it must disable.
    Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
    auto& forms = Screen->FForms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Screen->FActiveForm == this)
        Screen->FActiveForm = nullptr;
    // The menu goes with the owned components; the window must not show it any longer.
    if (FMenu)
        FMenu->SetWindowHandle(nullptr);
}

void TCustomForm::LoadDesign(const std::function<void()>& createComponents,
                             const std::function<void()>& resolveReferences) {
    // All components exist before references between them are resolved, and each gets its Loaded
    // before the form's own, so OnCreate runs on a finished form. While the loading flag is set,
    // AdjustSize leaves the form's size alone. An exception from OnCreate is reported and the form
    // lives on, but one from the two callbacks goes to the caller.
    SetLoading(true);
    createComponents();
    resolveReferences();
    for (int i = 0; i < ComponentCount(); ++i)
        Components(i)->Loaded();
    Loaded();
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (const std::exception& error) {
            Application->HandleException(error);
        }
    }
}

void TCustomForm::BeforeDestruction() {
    if (FDestroyCalled)
        return;
    // Set before the handler runs, so OnDestroy fires at most once, even if the handler itself
    // leads back here.
    FDestroyCalled = true;
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (const std::exception& error) {
            Application->HandleException(error);
        }
    }
}

void TCustomForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // Assigned rather than added, so the styles the base class chose are dropped and the border
    // style alone decides the frame.
    params.Style = WS_CLIPCHILDREN;
    params.ExStyle = 0;
    DWORD icons = 0;
    if (FBorderIcons & biSystemMenu)
        icons |= WS_SYSMENU;
    if (FBorderIcons & biMinimize)
        icons |= WS_MINIMIZEBOX;
    if (FBorderIcons & biMaximize)
        icons |= WS_MAXIMIZEBOX;
    // The minimize and maximize boxes reach only bsSingle and bsSizeable. The dialog and tool
    // window styles keep just the system menu bit, and bsNone ignores the icons altogether.
    switch (FBorderStyle) {
    case TFormBorderStyle::bsNone:
        params.Style |= WS_POPUP;
        break;
    case TFormBorderStyle::bsSingle:
        params.Style |= WS_CAPTION | WS_BORDER | icons;
        break;
    case TFormBorderStyle::bsSizeable:
        params.Style |= WS_CAPTION | WS_THICKFRAME | icons;
        break;
    case TFormBorderStyle::bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION | DS_MODALFRAME | (icons & WS_SYSMENU);
        params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    case TFormBorderStyle::bsToolWindow:
        params.Style |= WS_CAPTION | (icons & WS_SYSMENU);
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case TFormBorderStyle::bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_THICKFRAME | (icons & WS_SYSMENU);
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    if (FFormStyle == TFormStyle::fsStayOnTop)
        params.ExStyle |= WS_EX_TOPMOST;
    // The system chooses where a window with the default position first appears; it keeps its size.
    if (FPosition == TPosition::poDefault && !FShownOnce)
        params.X = params.Y = CW_USEDEFAULT;
    // For a window without WS_CHILD this names the owner, not a parent: the system keeps an owned
    // window above its owner and hides it when the owner is minimized. The main form itself has no
    // owner, nor does a form whose window is made before the main form has one.
    params.WndParent = nullptr;
    TCustomForm* mainForm = Application->MainForm();
    if (mainForm && mainForm != this && mainForm->HandleAllocated())
        params.WndParent = mainForm->Handle();
}

void TCustomForm::CreateWnd() {
    TWinControl::CreateWnd();
    // A newly made window knows nothing of the menus, so both are attached each time one is
    // created.
    if (FMenu)
        FMenu->SetWindowHandle(FHandle);
    if (FSystemMenu)
        FSystemMenu->ApplyTo(FHandle);
}

void TCustomForm::UpdateBounds() {
    TWinControl::UpdateBounds();
    if (!FHandle)
        return;
    // Reads the state back from the window, so that the user's own maximizing and minimizing are
    // noted. A hidden window in neither state changes nothing here, which keeps a wsMaximized set
    // before the first showing.
    if (IsZoomed(FHandle))
        FWindowState = TWindowState::wsMaximized;
    else if (IsIconic(FHandle))
        FWindowState = TWindowState::wsMinimized;
    else if (IsWindowVisible(FHandle))
        FWindowState = TWindowState::wsNormal;
}

TWindowState TCustomForm::WindowState() const {
    return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState state) {
    if (state == FWindowState)
        return;
    FWindowState = state;
    // Without a visible window only the field changes, and SetVisible applies it when the form is
    // shown. The table is indexed by TWindowState and must keep its order.
    if (FHandle && Visible()) {
        static const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
        ShowWindow(FHandle, commands[static_cast<int>(state)]);
    }
}

void TCustomForm::SetFormStyle(TFormStyle style) {
    if (style == FFormStyle)
        return;
    FFormStyle = style;
    // Without a window nothing more is needed, since CreateParams reads FFormStyle when one is
    // made. The zeros for position and size are ignored because of the flags.
    if (FHandle)
        SetWindowPos(FHandle, style == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu == FMenu)
        return;
    // The old menu lets go of the window before the new one takes it. With a null menu the last
    // branch removes the bar from the window.
    if (FMenu)
        FMenu->SetWindowHandle(nullptr);
    FMenu = menu;
    if (FMenu && FHandle)
        FMenu->SetWindowHandle(FHandle);
    else if (FHandle)
        ::SetMenu(FHandle, nullptr);
}

void TCustomForm::SetSystemMenu(TSystemMenu* menu) {
    if (menu == FSystemMenu)
        return;
    FSystemMenu = menu;
    // The window's system menu goes back to the system's own, with the new entries added.
    if (FHandle) {
        GetSystemMenu(FHandle, TRUE);
        if (FSystemMenu)
            FSystemMenu->ApplyTo(FHandle);
    }
}

void TCustomForm::SetClientWidth(int width) {
    // The difference between window and client width is the frame, which stays the same. With a
    // width of 320 and a client width of 304, asking for 400 gives 320 - 304 + 400 = 416.
    SetWidth(Width() - ClientWidth() + width);
}

void TCustomForm::SetClientHeight(int height) {
    SetHeight(Height() - ClientHeight() + height);
}

TRect TCustomForm::ClientRect() const {
    if (FHandle)
        return TWinControl::ClientRect();
    // With no window to ask, the frame is worked out from the styles the window would get. Around
    // an empty rectangle the system returns the frame alone: -8,-31 to 8,8 would mean 16 across
    // and 39 down, so a form of 320 by 240 has a client area of 304 by 201. A form smaller than
    // its frame gives zero, not a negative size.
    TCreateParams params;
    const_cast<TCustomForm*>(this)->CreateParams(params);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, params.Style, FMenu != nullptr, params.ExStyle);
    int frameWidth = static_cast<int>(frame.right - frame.left);
    int frameHeight = static_cast<int>(frame.bottom - frame.top);
    return TRect{0, 0, std::max(Width() - frameWidth, 0), std::max(Height() - frameHeight, 0)};
}

TRect TCustomForm::RestoredBounds() const {
    if (!FHandle)
        return BoundsRect();
    // Gives the place the window returns to, even while it is maximized or minimized. The length
    // must be filled in before the call, or the call fails.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(FHandle, &placement);
    return TRect::FromRECT(placement.rcNormalPosition);
}

void TCustomForm::PlaceOnScreen() {
    TCustomForm* mainForm = Application->MainForm();
    switch (FPosition) {
    case TPosition::poScreenCenter:
        // On a screen 1920 wide, a form 320 wide goes to (1920 - 320) / 2 = 800. A form larger
        // than the screen gets a negative position, so it sticks out equally on both sides.
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
        break;
    case TPosition::poMainFormCenter:
        // The main form cannot be centred on itself, and without a main form there is nothing to
        // centre on; in both cases the bounds stay as they are.
        if (mainForm && mainForm != this)
            SetBounds(mainForm->Left() + (mainForm->Width() - Width()) / 2,
                      mainForm->Top() + (mainForm->Height() - Height()) / 2, Width(), Height());
        break;
    default:
        break;
    }
}

void TCustomForm::SetVisible(bool value) {
    // Hiding a hidden form does nothing, but a form already marked visible goes on unless its
    // window is really on the screen.
    if (value == Visible() && (!value || (FHandle && IsWindowVisible(FHandle))))
        return;
    // A window made before its first showing is placed before it becomes visible, not moved there in sight.
    if (value && FHandle && !FShownOnce) {
        FShownOnce = true;
        PlaceOnScreen();
    }
    TControl::SetVisible(value);
    if (value) {
        HandleNeeded();
        // The flag is still false while HandleNeeded makes the window, because CreateParams uses
        // it to let the system place a poDefault form. It is set before PlaceOnScreen, so the
        // placing happens once in the form's life.
        if (!FShownOnce) {
            FShownOnce = true;
            PlaceOnScreen();
        }
        static const int commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
        ShowWindow(FHandle, commands[static_cast<int>(FWindowState)]);
        if (OnShow)
            OnShow(this);
    } else {
        if (FHandle)
            ShowWindow(FHandle, SW_HIDE);
        if (OnHide)
            OnHide(this);
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    // Needed for a form that is already visible, where SetVisible returns early: this still brings
    // it to the front and, without SWP_NOACTIVATE, activates it.
    if (FHandle)
        SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::Close() {
    // A modal form is not hidden here and OnClose does not fire. The result ends the loop in
    // ShowModal, which then hides the form.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    // The default before OnClose has its say: the handler gets the action by reference and may
    // replace it, for instance with caNone to keep the form open.
    TCloseAction action = (this == Application->MainForm()) ? TCloseAction::caFree : TCloseAction::caHide;
    DoClose(action);
    switch (action) {
    case TCloseAction::caNone:
        break;
    case TCloseAction::caMinimize:
        SetWindowState(TWindowState::wsMinimized);
        break;
    case TCloseAction::caFree:
        if (this == Application->MainForm()) {
            Application->Terminate();
            break;
        }
        Hide();
        break;
    case TCloseAction::caHide:
        // Hiding the main form ends the program as well, just as caFree does.
        if (this == Application->MainForm())
            Application->Terminate();
        Hide();
        break;
    }
}

namespace {
// Every form of the program but one is disabled for the scope; those it disabled are enabled again at the end.
class TOtherFormsDisabled {
public:
    explicit TOtherFormsDisabled(const std::vector<HWND>& others) {
        for (HWND window : others) {
            // Only windows that were enabled are noted. With one modal form over another, the end
            // of the inner one thus leaves disabled what the outer one had disabled.
            if (IsWindowEnabled(window)) {
                EnableWindow(window, FALSE);
                FDisabled.push_back(window);
            }
        }
    }
    ~TOtherFormsDisabled() {
        for (HWND window : FDisabled)
            if (IsWindow(window))
                EnableWindow(window, TRUE);
    }
    TOtherFormsDisabled(const TOtherFormsDisabled&) = delete;
    TOtherFormsDisabled& operator=(const TOtherFormsDisabled&) = delete;

private:
    std::vector<HWND> FDisabled;
};
} // namespace

TModalResult TCustomForm::ShowModal() {
    if (Visible() || FModal)
        throw Exception("Cannot make a visible window modal");
    // Forms without a window are left out, as there is nothing to disable. Windows made later,
    // while the loop runs, are not in this list and stay enabled.
    std::vector<HWND> others;
    for (TCustomForm* form : Screen->FForms)
        if (form != this && form->FHandle)
            others.push_back(form->FHandle);
    // Makes Close set a result instead of hiding the form. The old value comes back on every way
    // out, an exception included.
    TFlagRestorer modal(FModal, true);
    {
        // Every other window of the program is disabled while the form is up.
        TOtherFormsDisabled disabled(others);
        // Clears the result of an earlier showing, which would otherwise end the loop before its
        // first message.
        FModalResult = mrNone;
        Show();
        SetActiveWindow(FHandle);
        while (FModalResult == mrNone) {
            Application->HandleMessage();
            // Once the program is ending, the loop must not wait for an answer any more; the
            // caller sees mrCancel.
            if (Application->Terminated())
                FModalResult = mrCancel;
        }
    }
    // The other windows are enabled again by now, at the end of the scope above. Hiding the form
    // while they were still disabled would leave the system no window of this program to activate,
    // and another program's could come to the front.
    Hide();
    return FModalResult;
}

void TCustomForm::Activate() {
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate)
        OnDeactivate(this);
}

void TCustomForm::NoteActivation(bool active) {
    // Repeated messages for the same state are dropped, so OnActivate and OnDeactivate fire once
    // for each change.
    if (active == FActive)
        return;
    FActive = active;
    if (active) {
        Screen->FActiveForm = this;
        Activate();
    } else {
        // Another form may have entered itself already, and its entry must not be wiped.
        if (Screen->FActiveForm == this)
            Screen->FActiveForm = nullptr;
        Deactivate();
    }
}

void TCustomForm::WMActivate(TMessage& message) {
    DefaultHandler(message);
}

void TCustomForm::WMGetMinMaxInfo(TMessage& message) {
    // The system's limits are filled in first, and only constraints above zero replace them. With
    // MinWidth 300 and the rest 0, just the smallest tracking width changes.
    DefaultHandler(message);
    auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
    if (Constraints.MinWidth > 0)
        info->ptMinTrackSize.x = Constraints.MinWidth;
    if (Constraints.MinHeight > 0)
        info->ptMinTrackSize.y = Constraints.MinHeight;
    if (Constraints.MaxWidth > 0)
        info->ptMaxTrackSize.x = Constraints.MaxWidth;
    if (Constraints.MaxHeight > 0)
        info->ptMaxTrackSize.y = Constraints.MaxHeight;
    message.Result = 0;
}

void TCustomForm::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_CLOSE:
        // Not passed on, since the system's default handling would destroy the window; Close
        // decides what happens to the form.
        Close();
        message.Result = 0;
        return;
    case WM_ACTIVATE:
        // Only the low word tells the activation; the high word tells whether the window is
        // minimized.
        NoteActivation(LOWORD(message.WParam) != WA_INACTIVE);
        WMActivate(message);
        return;
    case WM_GETMINMAXINFO:
        WMGetMinMaxInfo(message);
        return;
    case WM_SYSCOMMAND:
        // The added entries get the first look. Other commands, such as moving and sizing, go on
        // to the base class.
        if (FSystemMenu && FSystemMenu->DispatchCommand(message.WParam)) {
            message.Result = 0;
            return;
        }
        break;
    case CM_MENUCHANGED:
        if (FMenu)
            FMenu->RedrawPending();
        message.Result = 0;
        return;
    case WM_COMMAND:
        // A zero LParam rules out a notification from a control, and a zero high word means a menu
        // choice. A command the menu does not know falls through to the tests below.
        if (message.LParam == 0 && HIWORD(message.WParam) == 0 && FMenu &&
            FMenu->DispatchCommand(LOWORD(message.WParam))) {
            message.Result = 0;
            return;
        }
        // The system's dialog handling turns Enter into IDOK and Esc into IDCANCEL (no control has those ids).
        if (message.LParam == 0 && (message.WParam == IDOK || message.WParam == IDCANCEL)) {
            DialogKey(message.WParam == IDOK ? VK_RETURN : VK_ESCAPE);
            message.Result = 0;
            return;
        }
        break;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

namespace {
// Offers a dialog key to the controls inside a parent, in child order and depth first, until one takes it.
bool OfferDialogKey(TWinControl& parent, WPARAM key) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* child = parent.Controls(i);
        // The child is asked before the controls inside it, and the first nonzero answer ends the
        // whole search. Only windowed controls can hold others, hence the cast.
        if (child->Perform(CM_DIALOGKEY, key, 0) != 0)
            return true;
        if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && OfferDialogKey(*windowed, key))
            return true;
    }
    return false;
}
} // namespace

bool TCustomForm::DialogKey(WPARAM key) {
    return OfferDialogKey(*this, key);
}

void TCustomForm::AdjustSize() {
    if (!AutoSize() || IsLoading())
        return;
    // Fitting: the box around the visible children moves to the client origin and becomes the client area.
    bool any = false;
    TRect box;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        // A hidden child does not count for the box, but the second loop still shifts it along
        // with the others, so it keeps its place relative to them.
        if (!child->Visible())
            continue;
        TRect r = child->BoundsRect();
        box = any ? TRect{std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
                          std::max(box.Bottom, r.Bottom)}
                  : r;
        any = true;
    }
    if (!any)
        return;
    // Children at 10,10 to 110,30 and 20,50 to 220,90 give a box of 10,10 to 220,90. The client
    // area becomes 210 by 80, and the children move to 0,0 and 10,40. The targets are worked out
    // before the resize, which may move children.
    std::vector<std::pair<TControl*, TRect>> placed;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        TRect r = child->BoundsRect();
        placed.emplace_back(child, TRect::Bounds(r.Left - box.Left, r.Top - box.Top, r.Width(), r.Height()));
    }
    SetClientWidth(box.Width());
    SetClientHeight(box.Height());
    // Placed after the resize, so that anchors do not carry the children away from the box.
    for (auto& [child, bounds] : placed)
        child->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}

TCustomForm* GetParentForm(TControl* control) {
    // Climbs to the topmost parent; a form without a parent is its own answer. The result is null
    // for a null control and for a control whose topmost parent is not a form.
    while (control && control->Parent())
        control = control->Parent();
    return dynamic_cast<TCustomForm*>(control);
}

} // namespace vcl
