#pragma once

#include <windows.h>

// What the process tests' child program shows: the class of both its windows and the caption of the hidden one.
constexpr const char* ChildWindowClass = "HarnessChildWindow";
constexpr const char* ChildHiddenCaption = "hidden";

// Registers the child's window class in the calling process, with this window procedure.
inline void RegisterChildWindowClass(WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = ChildWindowClass;
    RegisterClassA(&windowClass);
}

// A hidden top-level window of the child's class.
inline HWND CreateChildClassWindow(const char* caption, int left, int top) {
    return CreateWindowA(ChildWindowClass, caption, WS_OVERLAPPEDWINDOW, left, top, 200, 100, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}
