// Ctrl+C, Ctrl+Break and the console going away (its window closed, the user logging off or the system shutting
// down), for the commands that must leave the board safe before they end. While an InterruptWatch exists these no
// longer end kio at once: they set an event that the command waits on, and the command ends by itself.
#pragma once

#include <windows.h>

namespace kio {

class InterruptWatch {
public:
    // Also answers Ctrl+C when kio was started in a process group that ignores it (CREATE_NEW_PROCESS_GROUP,
    // "start /b"): a pulse must be stoppable cleanly.
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Set once an interruption came.
    HANDLE Event() const;
    bool Interrupted() const;

    // The board is safe. When the console is going away the system ends kio a few seconds after the interruption
    // or as soon as the handler returns, whichever comes first: the handler holds kio until this is called.
    void Settled();
};

} // namespace kio
