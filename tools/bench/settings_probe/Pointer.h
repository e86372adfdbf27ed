// The real pointer, moved with SetCursorPos and pressed with SendInput, each press and release carrying its screen
// position as a physical mouse's do, so that Wine delivers the same pointer messages, enter and leave notices and menu
// tracking as for a person's mouse. After every event it lets Settings work through what the event caused.
#pragma once

#include "SettingsWindows.h"

namespace settingsprobe {

class Pointer {
public:
    explicit Pointer(const Settings& settings) : FSettings(settings) {}

    // Moves in steps along the straight line, as a hand does, so that what lies between is entered and left too.
    void MoveTo(POINT target, int steps);
    void Click(POINT target, int steps);

    // A move is one pointer position, a click one press and release.
    long Moves() const { return FMoves; }
    long Clicks() const { return FClicks; }

private:
    void Button(POINT target, DWORD flags);

    const Settings& FSettings;
    long FMoves = 0;
    long FClicks = 0;
};

} // namespace settingsprobe
