// Drives a running Settings as a user would, with the real pointer: the scripted routines that bring it into a known
// state (start, warm-up, rest) and the seeded random actions of the soak.
#pragma once

#include "ActionLog.h"
#include "GdiTracker.h"
#include "Pointer.h"
#include "SettingsMenus.h"
#include "SettingsWindows.h"

#include <cstdio>
#include <random>
#include <string>

namespace settingsprobe {

// What one random action drew: the same seed gives the same draws, whatever state Settings is in.
struct Draw {
    unsigned kind;
    unsigned target;
    unsigned u;
    unsigned v;
    unsigned steps;
    unsigned choice;
    unsigned sub; // seed for choices that depend on what is on screen, such as finding an uncovered point
};

// How many steps the pointer takes to its target: 1 to 4.
inline int Steps(const Draw& draw) {
    return 1 + static_cast<int>(draw.steps % 4);
}

class Driver {
public:
    // log may be null: the actions are then counted but not written.
    Driver(Settings& settings, FILE* log)
        : FSettings(settings), FLog(log), FPointer(settings), FMenus(settings, FPointer, FLog), FGdi(settings, FLog) {}

    // Waits for the help window and presses its Start button, which opens the tour's first popup.
    void Start();
    // Makes once whatever is made on first use: every popup, every menu, the support windows, the power popup's
    // controls in both states.
    void WarmUp();
    // Brings Settings to rest the way a user tidies up: every popup closed with Done, the support window with Close,
    // the help window with its close box, the pointer on an empty place. The baseline and the end of a soak are
    // measured at rest, so that what only lives in some state (the caret of a memo with the focus, for one) is
    // counted in both or in neither; anything that piles up stays.
    void Rest();
    // Shows every circle in each of its looks once, with nothing on top of it: a circle blends its looks from what
    // lies beneath it the first time it is painted whole (three bitmaps), and a look's bitmap gets its DC the first
    // time it is shown. A circle under a popup throughout the warm-up would otherwise make them in the measured
    // part. From rest: pointing at a circle lights it and shows its popup, a click pins and activates the popup
    // (the hot look, as the pointer is still on the circle), moving off leaves the lit look, Done the normal one.
    void ShowEveryLook();
    // The given number of random actions from the seed. With tracking, the GDI objects are read after every action
    // once Settings is idle, and every change of their number is written to the action log and reported with the
    // action that made it: growth over a soak is found at the action where it happens.
    void Random(unsigned long seed, long actions, bool trackGdi = false);

    // The actions by kind, the GDI changes noted and the pointer's moves and clicks, one line each.
    void PrintCounts() const;
    // The last actions, for a report of a fault.
    std::string Recent() const { return FLog.Recent(); }
    // Raises ProbeFailure when Settings shows a window that a user of the guide cannot bring up.
    void CheckWindows(bool menuMayBeOpen) const;

private:
    // Points at every sizing edge and corner of a popup and at its memo. Each kind of pointer shape (the four
    // sizing arrows, the text beam) is loaded the first time it is shown and kept for the process's life, three
    // bitmaps each: a popup border first crossed in the measured part would count them there.
    void ShowEveryCursor(HWND popup);

    void Act(const Draw& draw);
    // Moves to (and clicks) a point of r where `owner` is on top. A target wholly under other windows is still
    // pointed at, but not clicked: the click would land on whatever covers it, which is not the action drawn, and
    // what it did there would depend on the windows' places.
    void TargetRect(const RECT& r, HWND owner, const Draw& draw, const std::string& kind, bool click);
    void ActOnPopup(const Draw& draw);
    // Opens one of the guide's menus, sometimes slides over to another title while it is open, then chooses an entry
    // or closes the menu without a choice; the File menu (Exit) is only ever passed over.
    void ActOnMenu(const Draw& draw);
    // The help window's Start or the support window's Close, or their close boxes; when neither window shows, the
    // Help menu brings one up.
    void ActOnSupportWindow(const Draw& draw);

    // Presses a button at its centre; a covered button is only pointed at. Whether it was pressed.
    bool PressButton(HWND window, const char* caption, const std::string& kind, int steps);
    // Clicks at a point where the window is on top; otherwise only moves there, and counts the action as covered.
    bool ClickIfOver(POINT at, HWND window, const std::string& kind, int steps);
    // The close box of a window's caption, found by asking the window what lies under points of its caption.
    void ClickCloseBox(HWND window, const Draw& draw, const std::string& kind);
    // The power popup, shown by a click on its circle or, where the circle is covered, by its menu entry; none
    // when both the circle and the menu bar are covered.
    HWND ShowPowerPopup(int steps);
    RECT JumperOnScreen(HWND power) const;

    Settings& FSettings;
    ActionLog FLog;
    Pointer FPointer;
    SettingsMenus FMenus;
    GdiTracker FGdi;
};

} // namespace settingsprobe
