// A timer for waiting with a steady rhythm: a periodic one fires every period counted from its start, however long
// the work between two ticks takes, so reads do not drift. Its resolution is finer than the system's default tick of
// 15.6 ms: a high-resolution waitable timer, or where the system has none (before Windows 10 1803) an ordinary one
// with the system's timer resolution raised to 1 ms for as long as the ticker exists.
#pragma once

#include "platform/OwnedHandle.h"

#include <windows.h>

#include <cstdint>

namespace kio {

class Ticker {
public:
    Ticker();
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    // Fires every period (1 ms to 24 days), the first time one period from now.
    void StartPeriodic(int64_t periodMilliseconds);
    // Fires once, after the delay (1 ms up to about 29,000 years).
    void StartOnce(int64_t delayMilliseconds);
    // Signalled when the timer fired; a periodic one stays signalled until waited on.
    HANDLE Handle() const { return FTimer.Get(); }

private:
    void Start(int64_t delayMilliseconds, LONG periodMilliseconds);

    // The multimedia timer library, freed last: FEndPeriod lives in it.
    platform::OwnedLibrary FMultimedia;
    // timeEndPeriod of that library, once the resolution was raised; else nullptr.
    using TimerPeriodCall = UINT(WINAPI*)(UINT);
    TimerPeriodCall FEndPeriod = nullptr;
    platform::OwnedHandle FTimer;
};

} // namespace kio
