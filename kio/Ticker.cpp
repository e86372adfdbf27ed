#include "Ticker.h"

#include "platform/SafeLibraryLoad.h"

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
    FTimer.Reset(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS));
    if (FTimer)
        return;
    FTimer.Reset(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
    if (!FTimer)
        throw std::runtime_error("no waitable timer (error " + std::to_string(GetLastError()) + ")");
    // From the system folder only, like every system library kio loads.
    FMultimedia.Reset(platform::LoadSystemLibrary("winmm.dll"));
    if (!FMultimedia)
        return;
    const auto beginPeriod = platform::LookUpEntry<TimerPeriodCall>(FMultimedia.Get(), "timeBeginPeriod");
    const auto endPeriod = platform::LookUpEntry<TimerPeriodCall>(FMultimedia.Get(), "timeEndPeriod");
    if (beginPeriod && endPeriod && beginPeriod(FinestResolutionMilliseconds) == 0)
        FEndPeriod = endPeriod;
}

Ticker::~Ticker() {
    CancelWaitableTimer(FTimer.Get());
    if (FEndPeriod)
        FEndPeriod(FinestResolutionMilliseconds);
}

void Ticker::StartPeriodic(int64_t periodMilliseconds) {
    Start(periodMilliseconds, static_cast<LONG>(periodMilliseconds));
}

void Ticker::StartOnce(int64_t delayMilliseconds) {
    Start(delayMilliseconds, 0);
}

void Ticker::Start(int64_t delayMilliseconds, LONG periodMilliseconds) {
    LARGE_INTEGER due;
    due.QuadPart = -delayMilliseconds * UnitsPerMillisecond;
    if (!SetWaitableTimer(FTimer.Get(), &due, periodMilliseconds, nullptr, nullptr, FALSE))
        throw std::runtime_error("the timer cannot be set (error " + std::to_string(GetLastError()) + ")");
}

} // namespace kio
