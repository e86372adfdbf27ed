// The program the process tests start. Usage:
//   harness_child_program mark FILE CODE   creates FILE in the current folder and ends with exit code CODE
//   harness_child_program window CAPTION   shows a window with the caption beside a hidden one; ends when it is closed
//   harness_child_program hang             never ends by itself
#include "ChildProgram.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

int Mark(const char* file, const char* code) {
    HANDLE mark = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark == INVALID_HANDLE_VALUE)
        return 100;
    CloseHandle(mark);
    return std::atoi(code);
}

int ShowWindows(const char* caption) {
    RegisterChildWindowClass(&Procedure);
    CreateChildClassWindow(ChildHiddenCaption, 0, 0);
    ShowWindow(CreateChildClassWindow(caption, 50, 50), SW_SHOWNOACTIVATE);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "mark" && argc == 4)
        return Mark(argv[2], argv[3]);
    if (mode == "window" && argc == 3)
        return ShowWindows(argv[2]);
    if (mode == "hang")
        Sleep(INFINITE);
    return 101;
}
