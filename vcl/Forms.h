// Forms, the application object with its main loop, and the screen.
#pragma once

#include "Controls.h"
#include "Menus.h"
#include "SystemMenu.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;
    const char* ClassName() const override { return "TCustomForm"; }

    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style) { FBorderStyle = style; }
    unsigned BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(unsigned icons) { FBorderIcons = icons; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);
    // The entries added to the window's system menu; a TSystemMenu sets itself here when it is made.
    TSystemMenu* SystemMenu() const { return FSystemMenu; }
    void SetSystemMenu(TSystemMenu* menu);
    // Sets the outer size so that the client area gets this size.
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // Before the window exists, the client area that the outer size will leave inside the frame.
    TRect ClientRect() const override;
    // Bounds of the window in its normal (restored) state.
    TRect RestoredBounds() const;

    void SetVisible(bool value) override;
    // Makes the form visible and brings it to the front, which activates it.
    void Show();
    void Close();
    // Shows the form modally in a nested loop until ModalResult is set; returns it.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    bool Modal() const { return FModal; }
    bool Active() const { return FActive; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;

    void WndProc(TMessage& message) override;
    // Runs OnDestroy once, while the whole form still exists.
    void BeforeDestruction() override;
    // Enter (VK_RETURN) or Esc (VK_ESCAPE): offered as CM_DIALOGKEY to the form's controls until one takes it, so
    // that the default or cancel button clicks itself. True when one took it.
    bool DialogKey(WPARAM key);

protected:
    // Builds the form from its design data: createComponents runs while the form is loading, then references are
    // resolved, then every component's Loaded, then OnCreate.
    void LoadDesign(const std::function<void()>& createComponents, const std::function<void()>& resolveReferences);
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void UpdateBounds() override;
    // With AutoSize on, fits the form to its visible children: they all move by the same amount so that the box
    // around them starts at the client origin, and the client area becomes exactly that box.
    void AdjustSize() override;
    virtual void DoClose(TCloseAction& action);
    // OnActivate / OnDeactivate, when the application's active form changes to or from this one.
    virtual void Activate();
    virtual void Deactivate();
    // The window's own answer to WM_ACTIVATE, after the active form has been noted; the system's default handling
    // (which gives the window the keyboard focus) unless a form replaces it.
    virtual void WMActivate(TMessage& message);

private:
    void NoteActivation(bool active);
    void WMGetMinMaxInfo(TMessage& message);
    void PlaceOnScreen();
    TWindowState FWindowState = TWindowState::wsNormal;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    unsigned FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
    TPosition FPosition = TPosition::poDesigned;
    TMainMenu* FMenu = nullptr;
    TSystemMenu* FSystemMenu = nullptr;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FActive = false;
    bool FDestroyCalled = false;
    bool FShownOnce = false;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner);
    const char* ClassName() const override { return "TForm"; }
};

// The form that contains a control, or nullptr.
TCustomForm* GetParentForm(TControl* control);

using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
using TExceptionEvent = std::function<void(TObject* sender, const std::exception& error)>;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    void Initialize();
    // Creates a form owned by the application; the first one becomes the main form.
    template <class T> void CreateForm(T*& reference) {
        T* form = new T(this);
        reference = form;
        if (!FMainForm)
            FMainForm = form;
    }
    TCustomForm* MainForm() const { return FMainForm; }
    // Dispatches messages until Terminate, calling the idle handler whenever nothing is pending; at the end every
    // form the application owns is destroyed.
    void Run();
    // Handles one message if one is pending (paint requests included); false when none was.
    bool ProcessMessage();
    // Handles every pending message.
    void ProcessMessages();
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    std::string Title;

    TIdleEvent OnIdle;
    // Runs task once at the first idle moment that begins after this call: by then every message pending now has
    // been handled, paints included, and the system has put their drawing on the screen. For work that can wait but
    // should be done before the user needs it, without holding back what is being painted. Tasks run in the order
    // queued, before the idle handler; an error in one goes to the error report with the owner as sender.
    void QueueIdleTask(TObject* owner, std::function<void()> task);
    // Drops the owner's tasks that have not run yet; an owner does this when it goes.
    void CancelIdleTasks(const TObject* owner);
    // Replaces the standard error box when assigned.
    TExceptionEvent OnException;
    // The standard error report: the error box, after which the program goes on. OnException hears the sender
    // (the application itself when none is given).
    void HandleException(const std::exception& error);
    void HandleException(TObject* sender, const std::exception& error);
    void ShowException(const std::exception& error);
    int MessageBox(const std::string& text, const std::string& caption, UINT flags);

private:
    struct TIdleTask {
        uint64_t Number;
        TObject* Owner;
        std::function<void()> Run;
    };
    void Idle();
    void RunIdleTasks();
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    std::deque<TIdleTask> FIdleTasks;
    uint64_t FIdleTasksQueued = 0;
};

extern TApplication* Application;

class TScreen {
public:
    int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
    int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
    // Every form of the program, hidden ones included, in creation order.
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int index) const { return FForms.at(static_cast<size_t>(index)); }
    TCustomForm* ActiveForm() const { return FActiveForm; }

private:
    friend class TCustomForm;
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
};

extern TScreen* Screen;

} // namespace vcl
