// The soak's random actions: each drawn from the seed, aimed at what Settings shows at that moment.
#include "Driver.h"

#include "ProcessProbe.h"
#include "ScreenPoints.h"

#include "settings/GuideCircles.h"

#include <array>
#include <utility>
#include <vector>

namespace settingsprobe {

namespace {

// The action kinds with their weights out of 100.
enum class Kind {
    CircleMove,
    CircleClick,
    PopupMove,
    PopupButton,
    PopupMemo,
    PopupCloseBox,
    Jumper,
    Radio,
    Menu,
    SupportWindow,
    EmptyMove,
    EmptyClick,
    EdgeMove,
};

// Walks the weights, taking each off the rest until it falls inside one: a draw of 125 leaves 25,
// CircleMove takes 20, and the 5 left is below CircleClick's 10. The weights must add up to 100; a
// lower sum would send the remaining draws to EmptyMove.
Kind KindOf(unsigned draw) {
    static const std::vector<std::pair<Kind, unsigned>> weights{
        {Kind::CircleMove, 20}, {Kind::CircleClick, 10},  {Kind::PopupMove, 8},  {Kind::PopupButton, 10},
        {Kind::PopupMemo, 4},   {Kind::PopupCloseBox, 2}, {Kind::Jumper, 6},     {Kind::Radio, 6},
        {Kind::Menu, 12},       {Kind::SupportWindow, 4}, {Kind::EmptyMove, 10}, {Kind::EmptyClick, 4},
        {Kind::EdgeMove, 4},
    };
    unsigned rest = draw % 100;
    for (const auto& [kind, weight] : weights) {
        if (rest < weight)
            return kind;
        rest -= weight;
    }
    return Kind::EmptyMove;
}

} // namespace

// The same seed gives the same draws: this generator yields seven values per action, whatever the
// action does with them, and further random numbers come from generators seeded with draw.sub. An
// action that needs more retries therefore does not shift the ones after it.
void Driver::Random(unsigned long seed, long actions, bool trackGdi) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    if (trackGdi)
        FGdi.Start();
    for (long action = 1; action <= actions; ++action) {
        // Braces fix the order of the seven calls from left to right, which call parentheses would
        // not.
        Draw draw{random(), random(), random(), random(), random(), random(), random()};
        FLog.StartAction(action);
        Act(draw);
        // No menu may be left over at this point, so an action that opens one has to close it as
        // well.
        CheckWindows(false);
        if (trackGdi)
            FGdi.NoteChanges();
    }
    if (FMenus.MenuOpen())
        FMenus.CloseMenuElsewhere(std::mt19937(0));
}

void Driver::Act(const Draw& draw) {
    switch (KindOf(draw.kind)) {
    case Kind::CircleMove:
    case Kind::CircleClick: {
        const size_t circle = draw.target % GuideCircles.size();
        const bool click = KindOf(draw.kind) == Kind::CircleClick;
        TargetRect(FSettings.CircleOnScreen(circle), FSettings.BoardImage(), draw,
                   click ? "circle click" : "circle move", click);
        return;
    }
    case Kind::PopupMove:
    case Kind::PopupMemo:
    case Kind::PopupButton:
    case Kind::PopupCloseBox:
        // ActOnPopup decodes draw.kind again to tell the four kinds apart.
        ActOnPopup(draw);
        return;
    case Kind::Jumper: {
        // Null when both the circle and the menu bar are covered; the action then ends without a
        // click.
        HWND power = ShowPowerPopup(Steps(draw));
        if (!power)
            return;
        TargetRect(JumperOnScreen(power), probe::FindChild(power, "TRadioPanel", nullptr), draw, "jumper click", true);
        return;
    }
    case Kind::Radio: {
        HWND power = ShowPowerPopup(Steps(draw));
        if (!power)
            return;
        const char* caption = draw.choice % 2 ? "External Powered" : "USB Powered";
        HWND radio = Required(probe::FindChild(power, "BUTTON", caption), caption);
        TargetRect(WindowRect(radio), radio, draw, "radio click", true);
        return;
    }
    case Kind::Menu:
        ActOnMenu(draw);
        return;
    case Kind::SupportWindow:
        ActOnSupportWindow(draw);
        return;
    case Kind::EmptyMove:
    case Kind::EmptyClick: {
        const bool click = KindOf(draw.kind) == Kind::EmptyClick;
        const POINT at = FSettings.EmptyPlace(std::mt19937(draw.sub));
        FLog.Record(click ? "empty-place click" : "empty-place move", at);
        if (click)
            FPointer.Click(at, Steps(draw));
        else
            FPointer.MoveTo(at, Steps(draw));
        return;
    }
    case Kind::EdgeMove: {
        // The main window is maximised over the whole screen: its edges are the way out to the desktop.
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        // A fraction of the edge in 1/65536: on a screen 1920 wide, 32768 gives 960 and 65535
        // gives 1919, the last pixel.
        const int along = static_cast<int>(draw.u % 65536);
        POINT at{};
        switch (draw.choice % 4) {
        case 0:
            at = POINT{along * width / 65536, 0};
            break;
        case 1:
            at = POINT{along * width / 65536, height - 1};
            break;
        case 2:
            at = POINT{0, along * height / 65536};
            break;
        default:
            at = POINT{width - 1, along * height / 65536};
            break;
        }
        FLog.Record("screen-edge move", at);
        FPointer.MoveTo(at, Steps(draw));
        return;
    }
    }
}

// Aims at the drawn point first, then at up to 12 others from sub while another window lies over
// them. If all 13 are covered, the pointer still goes to the last one but does not click, since
// the click would reach the covering window.
void Driver::TargetRect(const RECT& r, HWND owner, const Draw& draw, const std::string& kind, bool click) {
    POINT at = PointIn(r, draw.u, draw.v);
    std::mt19937 sub(draw.sub);
    bool covered = !IsOver(at, owner);
    for (int tries = 0; covered && tries < 12; ++tries) {
        at = PointIn(r, sub(), sub());
        covered = !IsOver(at, owner);
    }
    if (click && !covered) {
        FLog.Record(kind, at);
        FPointer.Click(at, Steps(draw));
    } else {
        FLog.Record(covered ? kind + CoveredNoClick : kind, at);
        FPointer.MoveTo(at, Steps(draw));
    }
}

void Driver::ActOnPopup(const Draw& draw) {
    std::vector<HWND> visible = FSettings.Popups(true);
    if (visible.empty()) {
        // Nothing to act on: open one the way a user would, by pointing at its circle.
        const size_t circle = draw.target % GuideCircles.size();
        TargetRect(FSettings.CircleOnScreen(circle), FSettings.BoardImage(), draw, "circle move", false);
        return;
    }
    HWND popup = visible[draw.target % visible.size()];
    switch (KindOf(draw.kind)) {
    case Kind::PopupMove:
        TargetRect(ClientRectOnScreen(popup), popup, draw, "popup move", false);
        return;
    case Kind::PopupMemo: {
        HWND memo = Required(probe::FindChild(popup, "EDIT", nullptr), "popup memo");
        TargetRect(WindowRect(memo), memo, draw, "memo click", true);
        return;
    }
    case Kind::PopupButton: {
        static const std::array<const char*, 3> buttons{"Previous", "Next", "Done"};
        const char* caption = buttons[draw.choice % buttons.size()];
        HWND button = Required(probe::FindChild(popup, "BUTTON", caption), caption);
        TargetRect(WindowRect(button), button, draw, std::string("popup ") + caption + " click", true);
        return;
    }
    // PopupCloseBox, the only other kind that Act passes on.
    default:
        ClickCloseBox(popup, draw, "popup close box click");
        return;
    }
}

void Driver::ActOnMenu(const Draw& draw) {
    // Gives 1 to 3; the File menu at 0 is left out.
    size_t menu = 1 + draw.target % (MenuBar.size() - 1);
    if (!FMenus.OpenMenu(menu, Steps(draw)))
        return;
    std::mt19937 sub(draw.sub);
    if (draw.choice % 4 == 0) {
        // Lands on another menu than the open one: with 4 titles, menu 1 goes to 1 + (1 + 0 or 1)
        // % 3, that is 2 or 3, and menu 3 goes to 1 or 2.
        menu = 1 + (menu + sub() % (MenuBar.size() - 2)) % (MenuBar.size() - 1);
        const POINT at = PointIn(FMenus.Geometry().titles[menu], draw.u, draw.v, 3);
        FLog.Record(std::string("menu slide to ") + MenuBar[menu].caption, at);
        FPointer.MoveTo(at, 2);
    }
    // The last digit of choice decides: 0 to 5 choose an entry, 6 to 8 click elsewhere, 9 clicks
    // the title of the open menu.
    if (draw.choice % 10 < 6) {
        FMenus.ChooseMenuEntry(menu, static_cast<int>(sub() % MenuBar[menu].entries), false);
    } else if (draw.choice % 10 < 9) {
        FMenus.CloseMenuElsewhere(std::mt19937(sub()));
    } else {
        const POINT at = PointIn(FMenus.Geometry().titles[menu], sub(), sub(), 3);
        FLog.Record("menu title click (closes)", at);
        FPointer.Click(at, 1);
    }
    // The title click above does not wait for the menu to go, so a menu still open is closed here.
    if (FMenus.MenuOpen())
        FMenus.CloseMenuElsewhere(std::mt19937(sub()));
    if (FMenus.MenuOpen())
        throw ProbeFailure("a menu stays open after a click outside it");
}

void Driver::ActOnSupportWindow(const Draw& draw) {
    HWND help = FSettings.VisibleOne("THelpForm");
    HWND tech = FSettings.VisibleOne("TTechForm");
    // With neither window open, the action is spent on opening one; its buttons are left to a
    // later draw.
    if (!help && !tech) {
        FMenus.ChooseMenuEntry(HelpMenu, draw.choice % 2 ? HelpEntryHowToUse : HelpEntryTechnicalSupport);
        return;
    }
    // With both open, an odd target picks the help window; with one open it is that one, so window
    // is never null here.
    HWND window = help && (!tech || draw.target % 2) ? help : tech;
    const bool closeBox = draw.choice % 4 == 0;
    if (window == help) {
        if (closeBox)
            ClickCloseBox(help, draw, "help close box click");
        else
            PressButton(help, "Start", "help Start click", Steps(draw));
    } else {
        if (closeBox)
            ClickCloseBox(tech, draw, "support close box click");
        else
            PressButton(tech, "Close", "support Close click", Steps(draw));
    }
}

} // namespace settingsprobe
