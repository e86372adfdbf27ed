// Told once, from the service control handler's thread, that the service is to stop; waited on by the loop.
#pragma once

#include "platform/OwnedHandle.h"

#include <windows.h>

namespace kio::service {

class StopSignal {
public:
    StopSignal() : FEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

    void Raise() { SetEvent(FEvent.Get()); }
    bool Raised() const { return WaitForSingleObject(FEvent.Get(), 0) == WAIT_OBJECT_0; }
    // For a wait beside the loop's own handles (select's, the board's timers).
    HANDLE Event() const { return FEvent.Get(); }

private:
    platform::OwnedHandle FEvent;
};

} // namespace kio::service
