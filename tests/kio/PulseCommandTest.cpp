// kio pulse: on, wait, off; and off also when the wait is interrupted.
#include "KioTest.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

using PulseCommand = KioTest;

// That the output stays on while kio waits is seen in CtrlCDuringTheWaitSwitchesTheOutputOffAndEndsWith130.
TEST_F(PulseCommand, SwitchesTheOutputOnWaitsAndSwitchesItOff) {
    // The name is written as "Horn" and typed as "horn", so the match must ignore case to arrive
    // at output 4.
    WriteNames({{4, L"Horn"}});
    const KioOutcome outcome = Run(L"pulse horn 0.4s");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "");
    // Writing 0 switches an output on and -1 switches it off.
    EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"QueryDeviceInfo -3 -> 0", "DIO_Write1 -3 4 0 -> 0",
                                                        "DIO_Write1 -3 4 -1 -> 0"}));
    // A set bit means off, so 0xFFFF is all 16 outputs off.
    EXPECT_EQ(board_.LatchedOutputs(), 0xFFFF);
}

TEST_F(PulseCommand, ABadOutputOrDurationIsAUsageErrorAndNothingIsSwitched) {
    const std::string durations = ": give 1ms to 24h as a number with h, m, s or ms, such as 250ms, 1.5s, 2m or 1m30s";
    // The limits are 1 ms and 24h, which is 86400000 ms: "86400.001s" and "24h1ms" are both one
    // millisecond over. "1.00001m" is 60000.6 ms and "1.5ms" is no whole number either. "-5s" must
    // come through as the duration, not as an unknown option.
    ExpectUsageErrors({
        {L"pulse 3 -5s", "bad duration \"-5s\" for the pulse" + durations},
        {L"pulse 3 0ms", "bad duration \"0ms\" for the pulse" + durations},
        {L"pulse 3 0.0001s", "bad duration \"0.0001s\" for the pulse" + durations},
        {L"pulse 3 1.5ms", "bad duration \"1.5ms\" for the pulse" + durations},
        {L"pulse 3 86400.001s", "bad duration \"86400.001s\" for the pulse" + durations},
        {L"pulse 3 250", "bad duration \"250\" for the pulse" + durations},
        {L"pulse 3 1min", "bad duration \"1min\" for the pulse" + durations},
        {L"pulse 3 .5s", "bad duration \".5s\" for the pulse" + durations},
        {L"pulse 3 30s1m", "bad duration \"30s1m\" for the pulse" + durations},
        {L"pulse 3 1m1m", "bad duration \"1m1m\" for the pulse" + durations},
        {L"pulse 3 1.5m30s", "bad duration \"1.5m30s\" for the pulse" + durations},
        {L"pulse 3 1m30", "bad duration \"1m30\" for the pulse" + durations},
        {L"pulse 3 24h1ms", "bad duration \"24h1ms\" for the pulse" + durations},
        {L"pulse 3 25h", "bad duration \"25h\" for the pulse" + durations},
        {L"pulse 3 h", "bad duration \"h\" for the pulse" + durations},
        {L"pulse 3 1.00001m", "bad duration \"1.00001m\" for the pulse" + durations},
        {L"pulse in3 1s", "\"in3\" is an input; only outputs can be switched"},
        {L"pulse 16 1s", "there is no output 16; the outputs are numbered 0 to 15"},
        {L"pulse 3", "pulse takes an output and a duration, such as pulse 3 250ms"},
        {L"pulse 3 1s 2s", "pulse takes an output and a duration, such as pulse 3 250ms"},
    });
}

// Minutes and hours, alone and after one another. A library that cannot switch the output ends the pulse before any
// wait, so each shows that the duration was taken without waiting for it.
TEST_F(PulseCommand, DurationsTakeHoursMinutesSecondsAndMillisecondsTogether) {
    board_.Configure("device 0\nproduct 0x8011\nfail write\n");
    // "24h" is exactly the upper limit, and "1H0M0S" shows that parts of zero are allowed.
    for (const wchar_t* duration :
         {L"1m30s", L"1h", L"2m500ms", L"24h", L"1h30m", L"1.5m", L"90M", L"1H0M0S", L"1h0.5m", L"1m0.001s"}) {
        SCOPED_TRACE(std::string(duration, duration + wcslen(duration)));
        const KioOutcome outcome = Run(std::wstring(L"pulse out3 ") + duration);
        EXPECT_TRUE(outcome.Ended);
        // A refused duration would have ended with 1, so 6 shows that the command got as far as
        // the write.
        EXPECT_EQ(outcome.ExitCode, 6u) << outcome.Err;
    }
}

TEST_F(PulseCommand, AnOutputTheLibraryCannotSwitchIsToldWithExitCodeSix) {
    board_.Configure("device 0\nproduct 0x8011\nfail write\n");
    // An hour is far beyond the 30 s that Run allows, so Ended can be true only if the wait was
    // skipped.
    const KioOutcome outcome = Run(L"pulse 3 3600s");
    EXPECT_TRUE(outcome.Ended) << "no wait when the output did not come on";
    EXPECT_EQ(outcome.ExitCode, 6u);
    // The off write is tried even after the on write has failed, and the message reports that
    // second failure because the state of the output is then unknown.
    EXPECT_EQ(outcome.Err, "kio: output 3 could not be switched off (DIO_Write1 failed with code 2); it may still be "
                           "on.\r\n");
    EXPECT_EQ(Writes(), (std::vector<std::string>{"DIO_Write1 -3 3 0 -> 2", "DIO_Write1 -3 3 -1 -> 2"}));
}

TEST_F(PulseCommand, CtrlCDuringTheWaitSwitchesTheOutputOffAndEndsWith130) {
    // The event reaches only processes that share the sender's console, so this must come before
    // kio is started.
    ASSERT_TRUE(UseOwnConsole());
    const std::unique_ptr<KioProcess> kio = Start(L"pulse 6 3600s", CREATE_NEW_PROCESS_GROUP);
    const ULONGLONG deadline = GetTickCount64() + 20000;
    // WaitForExit(10) is both the pause between looks and the way out if kio ends early; the
    // deadline bounds the loop at about 20 s. The assertion after it tells which way the loop
    // ended.
    while (Writes().empty() && GetTickCount64() < deadline && !kio->WaitForExit(10)) {
    }
    ASSERT_EQ(Writes(), std::vector<std::string>{"DIO_Write1 -3 6 0 -> 0"}) << kio->StandardError();
    // Output 6 is bit 6, 0x40, and on means cleared: 0xFFFF without 0x40 is 0xFFBF.
    EXPECT_EQ(board_.LatchedOutputs(), 0xFFBF) << "on during the wait";

    ASSERT_TRUE(SendCtrlC(*kio)) << GetLastError();
    // The pulse was to last an hour, so an end within 20 s can only come from the interruption.
    ASSERT_TRUE(kio->WaitForExit(20000)) << "the wait ends at once";
    // 130 is the shells' usual code for an interrupted program, 128 plus signal number 2.
    EXPECT_EQ(kio->ExitCode(), 130u);
    // The off write has to be in the list by the time kio has ended, since nothing else would
    // switch the output off afterwards.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"DIO_Write1 -3 6 0 -> 0", "DIO_Write1 -3 6 -1 -> 0"}));
    EXPECT_EQ(board_.LatchedOutputs(), 0xFFFF);
    EXPECT_EQ(kio->StandardOutput(), "");
    EXPECT_EQ(kio->StandardError(), "kio: interrupted; output 6 is switched off.\r\n");
}

} // namespace
