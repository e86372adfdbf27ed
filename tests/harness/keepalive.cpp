// Keeps a test run's Wine session alive: while this process lives, the desktop process and the prefix's helper
// processes stay up, started with this process's output (/dev/null) instead of a test runner's pipes.
// Usage: keepalive.exe [ready-file]; the ready file is created once the desktop exists.
#include <windows.h>

int main(int argc, char** argv) {
    GetDesktopWindow();
    if (argc > 1) {
        HANDLE ready = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready == INVALID_HANDLE_VALUE)
            return 1;
        CloseHandle(ready);
    }
    Sleep(INFINITE);
    return 0;
}
