// BareConsole: the least a console program does, printing one line. The kio start-up benchmark measures it beside
// kio so that Wine's own process start-up cost cancels out of the ratio.
#include <windows.h>

int main() {
    static const char line[] = "bare console\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, sizeof line - 1, &written, nullptr);
    return 0;
}
