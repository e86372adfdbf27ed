// The real IoBench.exe in a process of its own, for what ends the program: cancelling the device choice.
#include "IoBenchTest.h"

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

} // namespace
