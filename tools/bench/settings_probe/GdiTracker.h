// Settings' GDI objects read after every action, once Settings is idle, and every change of them noted with the
// action that made it: growth over a soak is found at the action where it happens.
#pragma once

#include "ActionLog.h"
#include "SettingsWindows.h"

#include "ProcessProbe.h"

#include <string>
#include <vector>

namespace settingsprobe {

class GdiTracker {
public:
    GdiTracker(const Settings& settings, ActionLog& log) : FSettings(settings), FLog(log) {}

    // Settings' GDI objects other than regions, once two readings in a row agree. While it still paints after an
    // action (paints come after the probe's round trips through its message loop) DCs and bitmaps come and go, and
    // regions are made and freed by the dozen at every paint, so that their number says nothing about a leak.
    std::vector<probe::GdiObject> IdleObjects() const;
    // Takes the objects of now as those that later changes are measured against.
    void Start() { FObjects = IdleObjects(); }
    // Notes, in the log and for the report, what came and went since the last reading.
    void NoteChanges();
    // One line "gdi-change <what>" per change noted.
    void PrintChanges() const;

private:
    const Settings& FSettings;
    ActionLog& FLog;
    std::vector<probe::GdiObject> FObjects;
    std::vector<std::string> FChanges;
};

} // namespace settingsprobe
