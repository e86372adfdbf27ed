/*
 * Starts kio.exe as a child process and hands back its exit code and captured output. RunKio and
 * RunKioTypingAtConsole both go through Run, which opens three inheritable handles, starts the
 * child, waits up to 60 seconds, closes the handles and then reads the capture files. With a
 * console, the keys are put into its input buffer once the child is started, and the screen is
 * read after the child's end.
 */
#include "KioRun.h"

#include "harness/StandardFiles.h"
#include "harness/TempFolder.h"

#include <fstream>
#include <vector>

namespace {

// The console's keys for the text: a press and a release each, Enter for "\r".
void TypeIntoConsole(HANDLE console, const std::wstring& text) {
    std::vector<INPUT_RECORD> records;
    for (const wchar_t c : text) {
        for (const BOOL down : {TRUE, FALSE}) {
            INPUT_RECORD record{};
            record.EventType = KEY_EVENT;
            record.Event.KeyEvent.bKeyDown = down;
            record.Event.KeyEvent.wRepeatCount = 1;
            record.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
            record.Event.KeyEvent.uChar.UnicodeChar = c;
            records.push_back(record);
        }
    }
    DWORD written = 0;
    WriteConsoleInputW(console, records.data(), static_cast<DWORD>(records.size()), &written);
}

std::wstring ScreenText(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    // Covers the whole buffer, X times Y cells, without line breaks, so a word that wraps at the
    // end of a row still stands together for a search.
    std::wstring text(static_cast<size_t>(info.dwSize.X) * static_cast<size_t>(info.dwSize.Y), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, text.data(), static_cast<DWORD>(text.size()), COORD{0, 0}, &read);
    text.resize(read);
    return text;
}

KioRun Run(const std::wstring& arguments, const std::string& input, bool console, const std::wstring& typed,
           std::wstring* shown) {
    const std::string program = KioPath();
    const harness::TempFolder capture("ksv");
    // The unnamed stream is closed at the end of this statement, so the input is on disk before
    // the file is opened again for the child.
    std::ofstream(capture.Path() + "stdin.txt", std::ios::binary) << input;
    KioRun run;
    // Leaves ExitCode at STILL_ACTIVE, which a test expecting 0 or 1 sees as a failure.
    if (console && !harness::UseOwnConsole())
        return run;
    HANDLE in = console ? harness::OpenInheritableFile("CONIN$", OPEN_EXISTING)
                        : harness::OpenInheritableFile(capture.Path() + "stdin.txt", OPEN_EXISTING);
    HANDLE out = harness::OpenInheritableFile(capture.Path() + "stdout.txt", CREATE_ALWAYS);
    HANDLE err = harness::OpenInheritableFile(capture.Path() + "stderr.txt", CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring commandLine = L"\"" + std::wstring(program.begin(), program.end()) + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. Handle
    // inheritance must be on for the three standard handles to be usable in the child.
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        // The key records wait in the input buffer until they are read, so there is no need to
        // watch for a prompt first.
        if (console)
            TypeIntoConsole(in, typed);
        // Keeps a hanging kio from holding up the test run for good.
        if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 1);
        GetExitCodeProcess(process.hProcess, &run.ExitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    if (console && shown) {
        HANDLE screen = harness::OpenInheritableFile("CONOUT$", OPEN_EXISTING);
        *shown = ScreenText(screen);
        CloseHandle(screen);
    }
    for (HANDLE handle : {in, out, err})
        CloseHandle(handle);
    run.Out = harness::ReadWholeFile(capture.Path() + "stdout.txt");
    run.Err = harness::ReadWholeFile(capture.Path() + "stderr.txt");
    return run;
}

} // namespace

std::string KioPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The + 1 keeps the backslash. Without one in the path, npos + 1 is 0, the folder is empty and
    // the result is a relative path.
    return folder.substr(0, folder.rfind('\\') + 1) + "service-programs\\kio.exe";
}

KioRun RunKio(const std::wstring& arguments, const std::string& input) {
    return Run(arguments, input, false, {}, nullptr);
}

KioRun RunKioTypingAtConsole(const std::wstring& arguments, const std::wstring& typed, std::wstring& shown) {
    return Run(arguments, {}, true, typed, &shown);
}
