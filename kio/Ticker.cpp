/*
 * Wraps a waitable timer whose handle the caller waits on. The constructor prefers a
 * high-resolution timer and otherwise pairs an ordinary one with a raised system timer resolution,
 * which the destructor takes back. Both ways of starting go through Start, and starting again
 * replaces the earlier setting.
 */
#include "Ticker.h"

#include "platform/SafeLibraryLoad.h"
#include "platform/SystemFolders.h"

#include <stdexcept>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace kio {

namespace {

constexpr UINT FinestResolutionMilliseconds = 1;
// A due time counts in 100 ns units; negative means "from now".
constexpr int64_t UnitsPerMillisecond = 10000;

} // namespace

Ticker::Ticker() {
    // Without the manual-reset flag, a wait that the timer satisfies also resets it, so one tick
    // ends one wait.
    FTimer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (FTimer)
        return;
    FTimer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (!FTimer)
        throw std::runtime_error("no waitable timer (error " + std::to_string(GetLastError()) + ")");
    // Loaded by full path from the system folder, like every library kio loads by name.
    FMultimedia = platform::LoadFromFolders("winmm.dll", {platform::SystemFolder()});
    // The raised resolution is optional: without the library the ordinary timer still works, only
    // more coarsely.
    if (!FMultimedia)
        return;
    const auto beginPeriod = platform::LookUpEntry<TimerPeriodCall>(FMultimedia, "timeBeginPeriod");
    const auto endPeriod = platform::LookUpEntry<TimerPeriodCall>(FMultimedia, "timeEndPeriod");
    // The end call is kept only after a successful begin, because the two must be paired with the
    // same value.
    if (beginPeriod && endPeriod && beginPeriod(FinestResolutionMilliseconds) == 0)
        FEndPeriod = endPeriod;
}

Ticker::~Ticker() {
    CancelWaitableTimer(FTimer);
    CloseHandle(FTimer);
    // Must come before FreeLibrary, since the pointer leads into that library.
    if (FEndPeriod)
        FEndPeriod(FinestResolutionMilliseconds);
    if (FMultimedia)
        FreeLibrary(FMultimedia);
}

void Ticker::StartPeriodic(int64_t periodMilliseconds) {
    Start(periodMilliseconds, static_cast<LONG>(periodMilliseconds));
}

void Ticker::StartOnce(int64_t delayMilliseconds) {
    Start(delayMilliseconds, 0);
}

void Ticker::Start(int64_t delayMilliseconds, LONG periodMilliseconds) {
    LARGE_INTEGER due;
    // 250 ms become -2,500,000 units, a time relative to now.
    due.QuadPart = -delayMilliseconds * UnitsPerMillisecond;
    if (!SetWaitableTimer(FTimer, &due, periodMilliseconds, nullptr, nullptr, FALSE))
        throw std::runtime_error("the timer cannot be set (error " + std::to_string(GetLastError()) + ")");
}

} // namespace kio
