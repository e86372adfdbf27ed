// Settings' menu bar driven with the pointer: its menus found by opening them (menu queries across processes do not
// work under Wine, but the pointer does), opened, their entries chosen, closed again.
#pragma once

#include "ActionLog.h"
#include "Pointer.h"
#include "SettingsWindows.h"

#include <array>
#include <random>
#include <string>
#include <utility>

namespace settingsprobe {

// The menus on the menu bar, left to right, with their number of entries.
struct MenuTitle {
    const char* caption;
    int entries;
};
constexpr std::array<MenuTitle, 4> MenuBar{{{"&File", 1}, {"&Settings", 2}, {"&Options", 5}, {"&Help", 2}}};
constexpr size_t FileMenu = 0;
constexpr size_t SettingsMenu = 1;
constexpr size_t HelpMenu = 3;
constexpr int HelpEntryHowToUse = 0;
constexpr int HelpEntryTechnicalSupport = 1;

// Where the menus sit on the menu bar and how tall their entries are.
struct MenuGeometry {
    int barY = 0;
    std::array<RECT, MenuBar.size()> titles{}; // screen rectangles of the titles on the bar
    int entryHeight = 0;
    int menuBorder = 0;
};

class SettingsMenus {
public:
    SettingsMenus(Settings& settings, Pointer& pointer, ActionLog& log)
        : FSettings(settings), FPointer(pointer), FLog(log) {}

    bool MenuOpen() const { return !FSettings.VisibleTopLevels(MenuWindowClass).empty(); }
    // Whether the menu came to be open (or closed) within a while.
    bool WaitForMenu(bool open) const;

    // Under Wine a menu opened right after another window of the program was shown or hidden is sometimes closed
    // again at once, when the X server's late focus change arrives; a second click, as a person would make, opens it.
    // A title covered by another window is only pointed at: the click would go to that window. Whether the menu
    // opened.
    bool OpenMenu(size_t menu, int steps = 2);
    // Whether the entry was chosen: a window covering the menu's title keeps it from opening. With open false the
    // menu is open already.
    bool ChooseMenuEntry(size_t menu, int entry, bool open = true);
    void CloseMenuElsewhere(std::mt19937 random);

    // Found on first use, so that only the commands that use menus open them to find them.
    const MenuGeometry& Geometry();

private:
    void ConfirmMenuOpened(POINT at, const std::string& title);
    bool StaysOpen() const;
    // The menu bar's rows on the screen, asked of the main window without a click.
    const std::pair<int, int>& BarRows();
    // Where the menu search opens the first menu: the left end of its title.
    POINT MenuSearchPoint();
    // Opens the first menu on the bar and slides along the bar: the open menu follows the pointer, and each menu's
    // window opens at the left edge of its title. Then the heights of menus of 1 and 5 entries give the entries'
    // height and the menu's border.
    MenuGeometry FindMenus();

    Settings& FSettings;
    Pointer& FPointer;
    ActionLog& FLog;
    bool FFound = false;
    MenuGeometry FGeometry;
    std::pair<int, int> FBarRows{-1, -1};
};

} // namespace settingsprobe
