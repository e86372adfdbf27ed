/*
 * Puts the process into a known state around each test and gives the tests ways to act while a
 * modal dialog blocks them. SetUp binds the library before a form can call it, then clears stored
 * names and redirects application errors into the fixture. Delayed actions are thread timers whose
 * callbacks wait in one shared map under the timer's id, so they run only while some loop
 * dispatches messages.
 */
#include "IoBenchTest.h"

#include "board/UsbLibrary.h"
#include "board/UsbLibraryProblem.h"

#include "harness/MessagePump.h"
#include "harness/ScreenCapture.h"
#include "harness/WindowState.h"

#include <map>

void IoBenchTest::SetUp() {
    // The forms call the library the program binds; here the simulated one beside the test executable.
    std::optional<platform::LibraryProblem> problem = board::BindUsbLibrary();
    ASSERT_FALSE(problem.has_value()) << board::UsbLibraryProblemText(*problem, "IoBench");
    DeleteFileA(iniPath_.c_str());
    DeleteNamesKey();
    vcl::Application->OnException = [this](vcl::TObject*, const std::exception& error) {
        errors_.push_back(error.what());
    };
}

void IoBenchTest::TearDown() {
    // The handler captures this fixture, so it must go before the fixture does.
    vcl::Application->OnException = nullptr;
    // DeleteFileA refuses a read-only file, and a test may have left the INI file so.
    SetFileAttributesA(iniPath_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(iniPath_.c_str());
    DeleteNamesKey();
}

harness::Owned<TForm1> IoBenchTest::CreateBench() {
    // The constructor may not return while a dialog is modal, so the check is armed beforehand and
    // fires from the dialog's own message loop after 2000 ms.
    UINT_PTR guard = RunSoon(
        [] {
            if (TDetectForm* dialog = ShownDetectForm()) {
                ADD_FAILURE() << "the device selection dialog was shown";
                dialog->Close();
            }
        },
        2000);
    harness::Owned<TForm1> bench(new TForm1(nullptr));
    CancelSoon(guard);
    return bench;
}

void ShowStill(TForm1& bench) {
    bench.Timer1->SetEnabled(false);
    bench.Show();
    if (!harness::PumpUntil([&] { return harness::Painted(bench.Handle()); }))
        ADD_FAILURE() << "the bench never finished painting";
}

namespace {
std::map<UINT_PTR, std::function<void()>>& PendingActions() {
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

void CALLBACK RunPendingAction(HWND, UINT, UINT_PTR timer, DWORD) {
    // A Windows timer repeats until killed; killing it first keeps an action that pumps messages
    // from being run again.
    KillTimer(nullptr, timer);
    auto found = PendingActions().find(timer);
    if (found == PendingActions().end())
        return;
    // Moved out and erased before the call, because the action may itself add or cancel entries in
    // the map.
    std::function<void()> action = std::move(found->second);
    PendingActions().erase(found);
    action();
}
} // namespace

UINT_PTR RunSoon(std::function<void()> action, unsigned delayMilliseconds) {
    UINT_PTR timer = SetTimer(nullptr, 0, delayMilliseconds, &RunPendingAction);
    PendingActions()[timer] = std::move(action);
    return timer;
}

void CancelSoon(UINT_PTR timer) {
    KillTimer(nullptr, timer);
    // Erasing an id whose action has already run does nothing.
    PendingActions().erase(timer);
}

TDetectForm* ShownDetectForm() {
    for (int i = 0; i < vcl::Screen->FormCount(); ++i) {
        auto* dialog = dynamic_cast<TDetectForm*>(vcl::Screen->Forms(i));
        if (dialog && dialog->Visible())
            return dialog;
    }
    return nullptr;
}

COLORREF DrawnColor(vcl::TWinControl* control) {
    return harness::CaptureClient(control->Handle()).PixelAt(control->Width() / 2, control->Height() / 2);
}

void DeleteNamesKey() {
    RegDeleteTreeA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey);
}

bool NamesKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}
