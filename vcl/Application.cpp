// The application object (TApplication): the main loop, the idle handler, the standard error report.
#include "Forms.h"

#include "SysUtils.h"
#include "Trace.h"

namespace vcl {

namespace {
const TTraceUnit ApplicationTrace("application");
}

TApplication::TApplication() : TComponent(nullptr) {
    ApplicationHandleException = [](const std::exception& error) { Application->HandleException(error); };
}

TApplication::~TApplication() {
    ApplicationHandleException = nullptr;
    DestroyComponents();
}

void TApplication::Initialize() {
    if (Title.empty()) {
        std::string exe = ApplicationExeName();
        size_t slash = exe.find_last_of("\\/");
        std::string base = exe.substr(slash == std::string::npos ? 0 : slash + 1);
        size_t dot = base.find_last_of('.');
        Title = dot == std::string::npos ? base : base.substr(0, dot);
    }
}

void TApplication::Run() {
    if (FMainForm && !FTerminated) {
        try {
            FMainForm->Show();
        } catch (const std::exception& error) {
            HandleException(error);
        }
    }
    while (!FTerminated)
        HandleMessage();
    DestroyComponents();
    FMainForm = nullptr;
}

bool TApplication::ProcessMessage() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    // Tab, Shift+Tab and the arrow keys move the focus between controls as in any dialog.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        if (root && TWinControl::FindControl(root) && IsDialogMessageA(root, &msg))
            return true;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) || msg.message == WM_MOUSELEAVE ||
        msg.message == WM_NCMOUSEMOVE) {
        try {
            PointerTracker().Update();
        } catch (const std::exception& error) {
            HandleException(error);
        }
    }
    return true;
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::HandleMessage() {
    if (!ProcessMessage())
        Idle();
}

void TApplication::QueueIdleTask(TObject* owner, std::function<void()> task) {
    FIdleTasks.push_back(TIdleTask{FIdleTasksQueued++, owner, std::move(task)});
}

void TApplication::CancelIdleTasks(const TObject* owner) {
    for (auto task = FIdleTasks.begin(); task != FIdleTasks.end();)
        task = task->Owner == owner ? FIdleTasks.erase(task) : task + 1;
}

void TApplication::RunIdleTasks() {
    // Only those queued before this idle moment; a task queued now waits for the next one. One at a time from the
    // queue, since a task may cancel others.
    const uint64_t end = FIdleTasksQueued;
    while (!FIdleTasks.empty() && FIdleTasks.front().Number < end) {
        TIdleTask task = std::move(FIdleTasks.front());
        FIdleTasks.pop_front();
        try {
            task.Run();
        } catch (const std::exception& error) {
            HandleException(task.Owner ? task.Owner : this, error);
        }
    }
}

void TApplication::Idle() {
    bool done = true;
    RunIdleTasks();
    try {
        PointerTracker().Update();
        // A copy, because the handler may replace or clear OnIdle while it runs.
        TIdleEvent handler = OnIdle;
        if (handler)
            handler(this, done);
    } catch (const std::exception& error) {
        HandleException(error);
    }
    // With tasks waiting for the next idle moment the loop comes round again at once: it handles what has come in
    // meanwhile, the system puts what was drawn on the screen, and the next idle moment runs them.
    if (done && !FTerminated && FIdleTasks.empty())
        WaitMessage();
}

void TApplication::Terminate() {
    if (FTerminated)
        return;
    ApplicationTrace([] { return std::string("terminated"); });
    FTerminated = true;
    // Wakes the loop; a quit message would also end the message boxes shown while the program closes.
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void TApplication::HandleException(const std::exception& error) {
    HandleException(this, error);
}

void TApplication::HandleException(TObject* sender, const std::exception& error) {
    ApplicationTrace([&] { return "error from " + TraceName(sender) + ": " + error.what(); });
    if (OnException)
        OnException(sender, error);
    else
        ShowException(error);
}

void TApplication::ShowException(const std::exception& error) {
    std::string text = error.what();
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    MessageBox(text, Title, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    HWND owner = GetActiveWindow();
    if (!owner && FMainForm && FMainForm->HandleAllocated())
        owner = FMainForm->Handle();
    return ::MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
}

} // namespace vcl
