// The scripted routines that bring Settings into a known state, and the ways of pointing at its windows that they
// share with the random actions.
#include "Driver.h"

#include "ProcessProbe.h"
#include "ScreenPoints.h"

#include "settings/GuideCircles.h"

#include <array>
#include <vector>

namespace settingsprobe {

using probe::ClassOf;
using probe::TextOf;

namespace {
constexpr size_t PowerCircle = GuideCircleIndex("PowerHighlight");
static_assert(PowerCircle < GuideCircles.size(), "the guide has a power circle");
// Its popup's caption is its title, which has no ampersand.
const char* const PowerPopupCaption = GuideCircles[PowerCircle].Title;
// The tour starts with the board image's first circle, the filter jumpers.
const char* const TourPopupCaption = GuideCircles[GuideCircleIndex("FilterHighlight")].Title;
// The jumper inside the power panel, in the panel's client coordinates (the main window's design data places it);
// drawn sideways, so taller than wide.
constexpr RECT JumperBounds{64, 32, 64 + 18, 32 + 43};
} // namespace

// Waits for the help window, 200 looks 50 ms apart or about 10 seconds, presses its Start button
// and checks that the window went away and the tour's first popup came. The checks can follow the
// click at once because Pointer has already let Settings settle.
void Driver::Start() {
    HWND help = nullptr;
    for (int tries = 0; tries < 200 && !help; ++tries) {
        help = FSettings.VisibleOne("THelpForm");
        if (!help)
            Sleep(50);
    }
    if (!help)
        throw ProbeFailure("the help window did not show itself");
    Require(PressButton(help, "Start", "help Start click", 4), "the help window's Start button is covered");
    if (IsWindowVisible(help))
        throw ProbeFailure("the help window stayed visible after Start");
    HWND tour = FSettings.Popup(TourPopupCaption);
    if (!tour || !IsWindowVisible(tour))
        throw ProbeFailure("Start did not open the tour's first popup");
}

void Driver::WarmUp() {
    for (size_t circle = 0; circle < GuideCircles.size(); ++circle) {
        FPointer.MoveTo(Centre(FSettings.CircleOnScreen(circle)), 3);
        FPointer.MoveTo(FSettings.EmptyPlace(std::mt19937(static_cast<unsigned>(circle))), 3);
    }
    const size_t popups = FSettings.Popups(false).size();
    if (popups != GuideCircles.size())
        throw ProbeFailure("after hovering every circle there are " + std::to_string(popups) + " popups, expected " +
                           std::to_string(GuideCircles.size()));
    // Starts at 1, but the first OpenMenu also opens the File menu if the menus have not been
    // located yet.
    for (size_t menu = 1; menu < MenuBar.size(); ++menu) {
        FMenus.OpenMenu(menu);
        FMenus.CloseMenuElsewhere(std::mt19937(static_cast<unsigned>(menu)));
    }
    Require(FMenus.ChooseMenuEntry(HelpMenu, HelpEntryTechnicalSupport), "the menu bar is covered");
    // ChooseMenuEntry waits only for the menu to go, so the window that the entry opens has to be
    // waited for separately.
    Require(PressButton(Required(FSettings.WaitForVisible("TTechForm"), "technical support window"), "Close",
                        "support Close click", 3),
            "the support window's Close button is covered");
    Require(FMenus.ChooseMenuEntry(HelpMenu, HelpEntryHowToUse), "the menu bar is covered");
    Require(PressButton(Required(FSettings.WaitForVisible("THelpForm"), "help window"), "Start", "help Start click", 3),
            "the help window's Start button is covered");
    HWND power = Required(ShowPowerPopup(3), "the power popup (its circle and the menu bar are covered)");
    for (int click = 0; click < 2; ++click)
        FPointer.Click(Centre(JumperOnScreen(power)), 2);
    // Done comes last because it closes the popup that holds the other two buttons.
    for (const char* caption : {"External Powered", "USB Powered", "Done"})
        Require(PressButton(power, caption, "power popup warm-up click", 2),
                std::string("the power popup's ") + caption + " is covered");
}

// Closes popups, support and help windows in rounds, because one window may lie over another's
// button: the covered one is only pointed at and gets its click in a later round, once the upper
// one is gone. If something is still open after 12 rounds it throws, with the state from before
// the first click in the message.
void Driver::Rest() {
    const std::string before = FSettings.InputState();
    for (int round = 0; round < 12; ++round) {
        std::vector<HWND> popups = FSettings.Popups(true);
        HWND tech = FSettings.VisibleOne("TTechForm");
        HWND help = FSettings.VisibleOne("THelpForm");
        if (popups.empty() && !tech && !help)
            break;
        // The list was read before this round's clicks, so visibility is asked again before each
        // press.
        for (HWND popup : popups)
            if (IsWindowVisible(popup))
                PressButton(popup, "Done", "rest: popup Done click", 2);
        if (tech && IsWindowVisible(tech))
            PressButton(tech, "Close", "rest: support Close click", 2);
        // The close box and not Start, because Start opens the tour's first popup, which would
        // then have to be closed too.
        if (help && IsWindowVisible(help))
            ClickCloseBox(help, Draw{}, "rest: help close box click");
    }
    if (!FSettings.Popups(true).empty() || FSettings.VisibleOne("TTechForm") || FSettings.VisibleOne("THelpForm"))
        throw ProbeFailure("windows stay open however they are closed; before: " + before);
    FPointer.MoveTo(FSettings.EmptyPlace(std::mt19937(7)), 2);
    // The list is dropped; the call is made for its wait until two readings agree.
    FGdi.IdleObjects();
}

// Needs a clear board, so it calls Rest first and again after each circle: an open popup could
// cover the next circle, and Require turns a covered circle into a failure.
void Driver::ShowEveryLook() {
    Rest();
    for (size_t circle = 0; circle < GuideCircles.size(); ++circle) {
        const POINT at = Centre(FSettings.CircleOnScreen(circle));
        FPointer.MoveTo(at, 3);
        Require(ClickIfOver(at, FSettings.BoardImage(), "look warm-up circle click", 1),
                std::string("the circle ") + GuideCircles[circle].Title + " is covered");
        if (circle == PowerCircle)
            ShowEveryCursor(Required(FSettings.Popup(PowerPopupCaption), "power popup"));
        FPointer.MoveTo(FSettings.EmptyPlace(std::mt19937(static_cast<unsigned>(circle))), 3);
        Rest();
    }
}

// Finds, for each of the eight sizing borders, a point where the popup itself reports that border,
// and moves the pointer there. The border's thickness is not assumed: 5 insets times 8 places give
// 40 candidates, tried from the outside in, and a border that none of them meets is skipped.
void Driver::ShowEveryCursor(HWND popup) {
    static const std::array<LRESULT, 8> edges{HTLEFT,    HTRIGHT,    HTTOP,        HTBOTTOM,
                                              HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT};
    // The middles of the sides and the corners, a few pixels in from the outside.
    const RECT frame = WindowRect(popup);
    const int midX = (frame.left + frame.right) / 2;
    const int midY = (frame.top + frame.bottom) / 2;
    std::vector<POINT> candidates;
    for (int in = 0; in < 5; ++in) {
        const int left = frame.left + in;
        const int top = frame.top + in;
        const int right = frame.right - 1 - in;
        const int bottom = frame.bottom - 1 - in;
        candidates.insert(candidates.end(), {{left, midY},
                                             {right, midY},
                                             {midX, top},
                                             {midX, bottom},
                                             {left, top},
                                             {right, top},
                                             {left, bottom},
                                             {right, bottom}});
    }
    for (LRESULT edge : edges) {
        for (POINT at : candidates) {
            // Without an answer in time this is 0, which is HTNOWHERE and matches none of the
            // edges.
            DWORD_PTR hit = 0;
            SendMessageTimeoutA(popup, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y), SMTO_NORMAL, AnswerTimeoutMilliseconds,
                                &hit);
            if (static_cast<LRESULT>(hit) == edge && IsOver(at, popup)) {
                FLog.Record("cursor warm-up move", at);
                FPointer.MoveTo(at, 1);
                break;
            }
        }
    }
    HWND memo = Required(probe::FindChild(popup, "EDIT", nullptr), "popup memo");
    FPointer.MoveTo(Centre(WindowRect(memo)), 2);
}

void Driver::PrintCounts() const {
    FLog.PrintCounts();
    FGdi.PrintChanges();
    std::printf("moves %ld clicks %ld\n", FPointer.Moves(), FPointer.Clicks());
}

void Driver::CheckWindows(bool menuMayBeOpen) const {
    std::vector<HWND> unexpected = FSettings.UnexpectedWindows(menuMayBeOpen);
    if (!unexpected.empty())
        throw ProbeFailure("Settings shows an unexpected " + Describe(unexpected.front()));
}

bool Driver::PressButton(HWND window, const char* caption, const std::string& kind, int steps) {
    HWND button = Required(probe::FindChild(window, "BUTTON", caption), caption);
    const POINT at = Centre(WindowRect(button));
    return ClickIfOver(at, button, kind, steps);
}

// Returns whether the click was made. A covered target is still logged and pointed at, but not
// clicked, since the covering window would get the click.
bool Driver::ClickIfOver(POINT at, HWND window, const std::string& kind, int steps) {
    if (!IsOver(at, window)) {
        FLog.Record(kind + CoveredNoClick, at);
        FPointer.MoveTo(at, steps);
        return false;
    }
    FLog.Record(kind, at);
    FPointer.Click(at, steps);
    return true;
}

// Asks the window itself where its close box is: rows from the top of the frame down to the client
// area, each scanned from right to left, 2 pixels apart and less than 80 wide. A covered box
// counts as found and ends the search, with a move in place of the click.
void Driver::ClickCloseBox(HWND window, const Draw& draw, const std::string& kind) {
    const RECT frame = WindowRect(window);
    const RECT client = ClientRectOnScreen(window);
    for (int y = frame.top + 1; y < client.top; y += 2) {
        for (int x = frame.right - 2; x > frame.right - 80 && x > frame.left; x -= 2) {
            DWORD_PTR hit = 0;
            SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, AnswerTimeoutMilliseconds,
                                &hit);
            if (hit == HTCLOSE) {
                // The scan meets the box at its top right, so one pixel left and down leads
                // inward: a hit at (480, 6) is clicked at (479, 7).
                ClickIfOver(POINT{x - 1, y + 1}, window, kind, Steps(draw));
                return;
            }
        }
    }
    throw ProbeFailure("no close box on the " + ClassOf(window) + " window \"" + TextOf(window) + "\"");
}

// A popup already visible is returned untouched. Otherwise the circle is clicked, and the menu
// entry is used only if the circle is covered. Null means that both ways were covered; a click
// that shows no popup throws.
HWND Driver::ShowPowerPopup(int steps) {
    HWND power = FSettings.Popup(PowerPopupCaption);
    if (power && IsWindowVisible(power))
        return power;
    const POINT circle = Centre(FSettings.CircleOnScreen(PowerCircle));
    if (!ClickIfOver(circle, FSettings.BoardImage(), "circle click (to show the power popup)", steps) &&
        !FMenus.ChooseMenuEntry(SettingsMenu, 0))
        return nullptr;
    power = FSettings.Popup(PowerPopupCaption);
    if (!power || !IsWindowVisible(power))
        throw ProbeFailure("neither its circle nor its menu entry showed the power popup");
    return power;
}

RECT Driver::JumperOnScreen(HWND power) const {
    // With the panel's client area starting at (200, 300), the jumper spans (264, 332) to (282,
    // 375).
    return OnScreen(Required(probe::FindChild(power, "TRadioPanel", nullptr), "power panel"), JumperBounds);
}

} // namespace settingsprobe
