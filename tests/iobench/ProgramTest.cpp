// The real IoBench.exe in a process of its own, for what ends the program: cancelling the device choice, and being
// killed after a name was typed.
#include "IoBenchTest.h"

#include "harness/KeyboardInput.h"
#include "harness/MessagePump.h"
#include "harness/PointerInput.h"
#include "harness/ProgramProcess.h"

#include <string>
#include <vector>

namespace {

using Program = IoBenchTest;

// The bench's timer ticks in a window of its own; sending the tick is what the timer does when it fires.
void TickEveryTimer(const harness::ProgramProcess& program) {
    const std::vector<HWND> timers = program.WindowsOfClass("TPUtilWindow");
    EXPECT_FALSE(timers.empty()) << "no timer window";
    for (HWND timer : timers) {
        DWORD_PTR result = 0;
        EXPECT_TRUE(SendMessageTimeoutA(timer, WM_TIMER, 1, 0, SMTO_NORMAL, 10000, &result));
    }
}

TEST_F(Program, CancellingTheDeviceChoiceEndsTheProgramAndLeavesTheStoredNamesAlone) {
    board_.Configure("device 0\nproduct 0x8011\nname First\ndevice 3\nproduct 0x801F\nname Second\n");
    const std::string folder = board_.Folder();
    ASSERT_TRUE(harness::CopyFromBesideTestExecutable("IoBench.exe", folder));
    ASSERT_TRUE(harness::CopyFromBesideTestExecutable("TRELUSB.dll", folder));
    const std::string stored = "[names]\r\nSignal0=Pump\r\nSignal31=Alarm\r\n";
    WriteWholeFile(folder + "IoBench.INI", stored);

    harness::ProgramProcess program(harness::Quoted(folder + "IoBench.exe"), folder);
    ASSERT_TRUE(program.Started());
    HWND dialog = program.WaitForWindow(nullptr, "TRELUSB Device Selection", 20000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(program.VisibleWindow(nullptr, "USB-ZEPR and QUVO IoBench"), nullptr);

    // However long the user takes to choose, the bench's timer may fire: it reads no board before one is chosen.
    TickEveryTimer(program);
    for (const std::string& call : board_.Calls())
        EXPECT_EQ(call.rfind("DIO_", 0), std::string::npos) << "no device is served while choosing: " << call;

    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit(20000)) << "the program ends by itself";
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_EQ(ReadWholeFile(folder + "IoBench.INI"), stored);
    for (const std::string& call : board_.Calls())
        EXPECT_EQ(call.rfind("DIO_", 0), std::string::npos) << "no device is served: " << call;
}

TEST_F(Program, ANameTypedAndTabbedAwaySurvivesTheProgramBeingKilled) {
    const std::string folder = board_.Folder();
    ASSERT_TRUE(harness::CopyFromBesideTestExecutable("IoBench.exe", folder));
    ASSERT_TRUE(harness::CopyFromBesideTestExecutable("TRELUSB.dll", folder));
    const std::string ini = folder + "IoBench.INI";
    const std::string kept = "[wiring]\r\n; terminal block X2, left to right\r\nPump=X2.1\r\n";
    WriteWholeFile(ini, "[names]\r\nSignal0=Pump\r\n" + kept);

    harness::ProgramProcess program(harness::Quoted(folder + "IoBench.exe"), folder);
    ASSERT_TRUE(program.Started());
    HWND window = program.WaitForWindow(nullptr, "USB-ZEPR and QUVO IoBench", 20000);
    ASSERT_NE(window, nullptr);

    // Edit5 in the "Relay / FET Outputs" box at (16, 96): at (73, 200 - 24 * 5 + 2), 88 x 21.
    harness::ClickAt(harness::ClientToScreenPoint(window, 16 + 73 + 44, 96 + 82 + 10));
    harness::TypeText("Heater");
    harness::PressKeys({VK_TAB});
    const auto written = [&] { return ReadWholeFile(ini).find("Signal5=Heater\r\n") != std::string::npos; };
    EXPECT_TRUE(harness::PumpUntil(written, 10000)) << ReadWholeFile(ini);

    ASSERT_TRUE(program.Terminate());
    const std::string file = ReadWholeFile(ini);
    EXPECT_EQ(file.rfind("[names]\r\nSignal0=Pump\r\n", 0), 0u) << file;
    EXPECT_NE(file.find("Signal5=Heater\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\n" + kept), std::string::npos) << file;
    for (const std::string& name : FilesInFolder(folder))
        EXPECT_NE(name.rfind("~kv", 0), 0u) << "left beside the file: " << name;
}

} // namespace
