/*
 * Creates a topmost popup window, waits until it has painted and records what its procedure
 * receives. The constructor hands its this pointer to CreateWindowExA; WM_NCCREATE stores it in
 * the window's user data, where the procedure finds it for later messages. Posted messages show up
 * in the recording only once the creating thread pumps them.
 */
#include "SolidWindow.h"

#include "harness/MessagePump.h"
#include "harness/WindowState.h"

#include <stdexcept>

namespace {

const char* const ClassName = "HarnessSolidWindow";

// A class name can be registered once per module, so later windows reuse the first registration
// and their procedure argument goes unused.
void RegisterOnce(WNDPROC procedure) {
    WNDCLASSA windowClass = {};
    if (GetClassInfoA(GetModuleHandleA(nullptr), ClassName, &windowClass))
        return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    windowClass.lpszClassName = ClassName;
    if (!RegisterClassA(&windowClass))
        throw std::runtime_error("RegisterClass failed");
}

} // namespace

SolidWindow::SolidWindow(const RECT& screenRect, const COLORREF (&quadrants)[4]) {
    for (int i = 0; i < 4; ++i)
        quadrants_[i] = quadrants[i];
    RegisterOnce(&Procedure);
    // WS_POPUP without a border makes the client area equal to the screen rectangle. Without
    // WS_VISIBLE no paint is due until ShowWindow, by which time handle_, which Paint needs, is
    // set.
    handle_ = CreateWindowExA(WS_EX_TOPMOST, ClassName, "", WS_POPUP, screenRect.left, screenRect.top,
                              screenRect.right - screenRect.left, screenRect.bottom - screenRect.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), this);
    if (!handle_)
        throw std::runtime_error("CreateWindowEx failed");
    ShowWindow(handle_, SW_SHOW);
    if (!harness::PumpUntil([this] { return harness::Painted(handle_); }))
        throw std::runtime_error("the window never painted");
}

SolidWindow::~SolidWindow() {
    // Members outlive the destructor's body, so messages sent during DestroyWindow can still be
    // handled through this object.
    DestroyWindow(handle_);
}

LRESULT CALLBACK SolidWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message then goes on to DefWindowProcA in the default case, whose nonzero result lets
    // the creation continue.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<SolidWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages can arrive before WM_NCCREATE has stored the pointer.
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_PAINT:
        self->Paint();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The casts to short keep points left of or above the client area negative: the word
        // 0xFFFF is -1, not 65535.
        self->pointerMessages_.push_back(
            {message, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}});
        return 0;
    case WM_COUNT_ME:
        ++self->postedCount_;
        return 0;
    case WM_TIMER:
        ++self->timerTicks_;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void SolidWindow::Paint() {
    PAINTSTRUCT paint;
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
    HDC dc = BeginPaint(handle_, &paint);
    RECT client;
    GetClientRect(handle_, &client);
    // An odd size gives its extra pixel to the right or bottom part: 101 splits into 50 and 51.
    const int midX = client.right / 2;
    const int midY = client.bottom / 2;
    const RECT parts[4] = {{0, 0, midX, midY},
                           {midX, 0, client.right, midY},
                           {0, midY, midX, client.bottom},
                           {midX, midY, client.right, client.bottom}};
    for (int i = 0; i < 4; ++i) {
        HBRUSH brush = CreateSolidBrush(quadrants_[i]);
        FillRect(dc, &parts[i], brush);
        DeleteObject(brush);
    }
    EndPaint(handle_, &paint);
}
