#pragma once

#include <windows.h>

#include <vector>

// While it lives, the system beeps this program asks for (MessageBeep) are recorded instead of sounded: the
// executable's import of MessageBeep is pointed at a recorder. One recorder at a time.
class BeepRecorder {
public:
    BeepRecorder();
    ~BeepRecorder();
    BeepRecorder(const BeepRecorder&) = delete;
    BeepRecorder& operator=(const BeepRecorder&) = delete;

    // The beep types asked for, in order (0 is the system's default beep).
    const std::vector<UINT>& Beeps() const { return beeps_; }

private:
    std::vector<UINT> beeps_;
    void** slot_ = nullptr;
    void* original_ = nullptr;
};
