/*
 * Clicks at screen points and takes the appearance of a top-level menu window as the answer. The
 * first call that needs title positions goes through BarRows and MenuSearchPoint to FindMenus,
 * which opens a menu itself and measures; the result is kept, so it holds only while the main
 * window stays where it is. FindMenus relies on ConfirmMenuOpened and CloseMenuElsewhere, and
 * these must not call Geometry, or the search would start itself again.
 */
#include "SettingsMenus.h"

#include "ScreenPoints.h"

#include <vector>

namespace settingsprobe {

// Takes up to 100 looks, 5 ms apart plus the time Settle needs, so a failure costs at least half a
// second.
bool SettingsMenus::WaitForMenu(bool open) const {
    for (int tries = 0; tries < 100; ++tries) {
        if (MenuOpen() == open)
            return true;
        Sleep(5);
        FSettings.Settle();
    }
    return false;
}

bool SettingsMenus::OpenMenu(size_t menu, int steps) {
    const std::string kind = std::string("menu open ") + MenuBar[menu].caption;
    // Must come before Geometry(), whose search throws when its starting point is covered.
    if (!FFound && WindowFromPoint(MenuSearchPoint()) != FSettings.Main()) {
        // The titles are not known yet, and the menu search cannot start where another window lies on the bar.
        FLog.Record(kind + " (menu bar covered, skipped)", MenuSearchPoint());
        return false;
    }
    const POINT at = Centre(Geometry().titles[menu]);
    if (WindowFromPoint(at) != FSettings.Main()) {
        FLog.Record(kind + CoveredNoClick, at);
        FPointer.MoveTo(at, steps);
        return false;
    }
    FLog.Record(kind, at);
    FPointer.Click(at, steps);
    ConfirmMenuOpened(at, MenuBar[menu].caption);
    return true;
}

void SettingsMenus::ConfirmMenuOpened(POINT at, const std::string& title) {
    for (int retry = 0; retry < 5; ++retry) {
        if (WaitForMenu(true) && StaysOpen())
            return;
        // The wait doubles each round, from 100 ms to 1600 ms.
        Sleep(100 << retry);
        // Clicks again only when no menu is open, because a click on the title of an open menu
        // would close it.
        if (!MenuOpen()) {
            FLog.Record("menu open " + title + " (again)", at);
            FPointer.Click(at, 1);
        }
    }
    throw ProbeFailure("clicks on the menu title " + title + " open no menu; " + FSettings.InputState());
}

bool SettingsMenus::StaysOpen() const {
    Sleep(10);
    FSettings.Settle();
    return MenuOpen();
}

bool SettingsMenus::ChooseMenuEntry(size_t menu, int entry, bool open) {
    if (open && !OpenMenu(menu))
        return false;
    std::vector<HWND> menus = FSettings.VisibleTopLevels(MenuWindowClass);
    if (menus.empty())
        throw ProbeFailure(std::string("the menu ") + MenuBar[menu].caption + " is not open");
    const RECT frame = WindowRect(menus.front());
    // Entries count from 0. With the menu's top at 100, a border of 3 and entries 20 high, entry 1
    // is clicked at 100 + 3 + 20 + 10 = 133.
    const POINT at{(frame.left + frame.right) / 2,
                   frame.top + Geometry().menuBorder + entry * Geometry().entryHeight + Geometry().entryHeight / 2};
    FLog.Record(std::string("menu entry ") + MenuBar[menu].caption + " " + std::to_string(entry + 1), at);
    FPointer.Click(at, 2);
    if (!WaitForMenu(false))
        throw ProbeFailure("the menu stayed open after a click on an entry");
    return true;
}

// The generator is a copy, so the caller's own does not advance. A menu that stays open is not
// reported here; ActOnMenu checks for that itself.
void SettingsMenus::CloseMenuElsewhere(std::mt19937 random) {
    const POINT at = FSettings.EmptyPlace(random);
    FLog.Record("menu closed by a click elsewhere", at);
    FPointer.Click(at, 2);
    WaitForMenu(false);
}

const MenuGeometry& SettingsMenus::Geometry() {
    if (!FFound) {
        // If the search throws, FFound stays false and the next call searches anew.
        FGeometry = FindMenus();
        FFound = true;
    }
    return FGeometry;
}

const std::pair<int, int>& SettingsMenus::BarRows() {
    if (FBarRows.first < 0) {
        const RECT frame = WindowRect(FSettings.Main());
        const RECT client = ClientRectOnScreen(FSettings.Main());
        for (int y = frame.top; y < client.top; ++y) {
            DWORD_PTR hit = 0;
            SendMessageTimeoutA(FSettings.Main(), WM_NCHITTEST, 0, MAKELPARAM(client.left + 4, y), SMTO_NORMAL,
                                AnswerTimeoutMilliseconds, &hit);
            if (hit == HTMENU) {
                if (FBarRows.first < 0)
                    FBarRows.first = y;
                // Ends up as the last menu row, inclusive, which is why FindMenus adds 1 for the
                // rectangle's bottom.
                FBarRows.second = y;
            }
        }
        if (FBarRows.first < 0)
            throw ProbeFailure("the main window has no menu bar");
    }
    return FBarRows;
}

POINT SettingsMenus::MenuSearchPoint() {
    return POINT{ClientRectOnScreen(FSettings.Main()).left + 4, (BarRows().first + BarRows().second) / 2};
}

MenuGeometry SettingsMenus::FindMenus() {
    MenuGeometry geometry;
    const RECT client = ClientRectOnScreen(FSettings.Main());
    const int barTop = BarRows().first;
    const int barBottom = BarRows().second;
    const POINT first = MenuSearchPoint();
    geometry.barY = first.y;
    if (WindowFromPoint(first) != FSettings.Main())
        throw ProbeFailure("the menu search started where another window covers the menu bar");

    FLog.Record(std::string("menu open ") + MenuBar[FileMenu].caption + " (to find the menus)", first);
    FPointer.Click(first, 1);
    ConfirmMenuOpened(first, MenuBar[FileMenu].caption);
    std::vector<RECT> seen;
    for (int x = client.left + 4; x < client.left + 400; x += 3) {
        FPointer.MoveTo(POINT{x, geometry.barY}, 1);
        std::vector<HWND> open = FSettings.VisibleTopLevels(MenuWindowClass);
        if (open.empty())
            continue;
        const RECT menu = WindowRect(open.front());
        // The same menu shows for many of the 3-pixel steps; only a changed window position counts
        // as the next menu.
        if (seen.empty() || seen.back().left != menu.left || seen.back().top != menu.top)
            seen.push_back(menu);
    }
    CloseMenuElsewhere(std::mt19937(1));
    if (seen.size() != MenuBar.size())
        throw ProbeFailure("sliding along the menu bar opened " + std::to_string(seen.size()) + " menus, expected " +
                           std::to_string(MenuBar.size()));
    for (size_t menu = 0; menu < MenuBar.size(); ++menu) {
        // Left edges of 0, 30, 85 and 145 give File 0 to 30 and Help 145 to 175.
        const int left = seen[menu].left;
        // The last title is as wide as the first: "&Help" and "&File" have as many letters.
        const int right = menu + 1 < MenuBar.size() ? seen[menu + 1].left : left + (seen[1].left - seen[0].left);
        geometry.titles[menu] = RECT{left, barTop, right, barBottom + 1};
    }
    const int fileHeight = seen[FileMenu].bottom - seen[FileMenu].top;
    const int optionsHeight = seen[2].bottom - seen[2].top;
    // Heights of 26 and 106 for 1 and 5 entries give (106 - 26) / 4 = 20 per entry and a border of
    // (26 - 20) / 2 = 3. This needs entries of equal height with no separators between them.
    geometry.entryHeight = (optionsHeight - fileHeight) / (MenuBar[2].entries - MenuBar[FileMenu].entries);
    geometry.menuBorder = (fileHeight - geometry.entryHeight) / 2;
    if (geometry.entryHeight <= 0 || geometry.menuBorder < 0)
        throw ProbeFailure("menu heights " + std::to_string(fileHeight) + " and " + std::to_string(optionsHeight) +
                           " do not fit one and five entries");
    return geometry;
}

} // namespace settingsprobe
