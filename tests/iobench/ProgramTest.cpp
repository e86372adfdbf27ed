// The real IoBench.exe in a process of its own, for what ends the program: cancelling the device choice.
#include "IoBenchTest.h"

#include "harness/MessagePump.h"

#include <string>
#include <vector>

namespace {

using Program = IoBenchTest;

std::string BesideTestExecutable(const std::string& name) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

struct FoundWindow {
    DWORD processId;
    const char* caption;
    HWND window;
};

// A visible top-level window of the process with exactly this caption, or nullptr.
HWND VisibleWindowOf(DWORD processId, const char* caption) {
    FoundWindow search{processId, caption, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* found = reinterpret_cast<FoundWindow*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char text[256] = {};
            GetWindowTextA(window, text, sizeof text);
            if (owner != found->processId || !IsWindowVisible(window) || std::string(text) != found->caption)
                return TRUE;
            found->window = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.window;
}

TEST_F(Program, CancellingTheDeviceChoiceEndsTheProgramAndLeavesTheStoredNamesAlone) {
    board_.Configure("device 0\nproduct 0x8011\nname First\ndevice 3\nproduct 0x801F\nname Second\n");
    const std::string folder = board_.Folder();
    ASSERT_TRUE(CopyFileA(BesideTestExecutable("IoBench.exe").c_str(), (folder + "IoBench.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(BesideTestExecutable("TRELUSB.dll").c_str(), (folder + "TRELUSB.dll").c_str(), FALSE));
    const std::string stored = "[names]\r\nSignal0=Pump\r\nSignal31=Alarm\r\n";
    WriteWholeFile(folder + "IoBench.INI", stored);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + folder + "IoBench.exe\"";
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                               &startup, &process));

    HWND dialog = nullptr;
    EXPECT_TRUE(harness::PumpUntil(
        [&] { return (dialog = VisibleWindowOf(process.dwProcessId, "TRELUSB Device Selection")) != nullptr; }, 20000));
    EXPECT_EQ(VisibleWindowOf(process.dwProcessId, "USB-ZEPR and QUVO IoBench"), nullptr);
    if (dialog)
        PostMessageA(dialog, WM_CLOSE, 0, 0);

    DWORD waited = WaitForSingleObject(process.hProcess, 20000);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0)) << "the program ends by itself";
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(ReadWholeFile(folder + "IoBench.INI"), stored);
    for (const std::string& call : board_.Calls())
        EXPECT_EQ(call.rfind("DIO_", 0), std::string::npos) << "no device is served: " << call;
}

} // namespace
