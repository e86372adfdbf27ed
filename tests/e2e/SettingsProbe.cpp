// Drives a running Settings from outside with the real pointer, for the soak benchmark:
//   settings_probe start                     waits for the help window and presses its Start button
//   settings_probe warmup <seed> <actions>   opens every popup, menu and window once, then random actions, then
//                                            shows every circle's looks and comes to rest
//   settings_probe drive <seed> <actions> [log file]
//                                            random pointer moves and clicks; prints how many of each kind
//   settings_probe rest                      closes every popup and window, points at an empty place
//   settings_probe resources                 GDI and USER objects and memory of the Settings process
//   settings_probe windows                   lists the visible top-level windows: class, caption, rectangle
//   settings_probe check                     fails with the text of any error box or other unexpected window
//   settings_probe close                     asks the main window to close, as its close box does
// The pointer is moved with SetCursorPos and the button pressed with SendInput, so Wine delivers the same pointer
// messages, enter/leave notices and menu tracking as for a person's mouse. Exit code 1 when Settings is not found,
// stops answering, shows an error box or an unexpected window; the reason goes to standard error.
#include "ProcessProbe.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using probe::ClassOf;
using probe::TextOf;

// A fault of the program under test, or a broken assumption about its windows: ends the probe with its text.
struct ProbeFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The highlight circles in the board photograph's pixels, which are the board image's client coordinates (the
// image is exactly the photograph's size, so the picture is drawn at its origin).
struct Circle {
    const char* name;
    RECT bounds;
};
constexpr std::array<Circle, 7> Circles{{
    {"Power Selection Jumper", {312, 555, 312 + 44, 555 + 72}},
    {"USB Connector", {217, 546, 217 + 83, 546 + 110}},
    {"External Power Plug", {431, 547, 431 + 69, 547 + 101}},
    {"Output Header", {538, 77, 538 + 61, 77 + 469}},
    {"LED", {111, 551, 111 + 34, 551 + 82}},
    {"Input Header", {3, 63, 3 + 35, 63 + 288}},
    {"Filter Jumpers", {246, 31, 246 + 57, 31 + 286}},
}};
const char* const PowerPopupCaption = "Power Selection Jumper";
// The jumper inside the power panel, in the panel's client coordinates; drawn sideways, so taller than wide.
constexpr RECT JumperBounds{64, 32, 64 + 18, 32 + 43};

// The menus on the menu bar, left to right, with their number of entries.
struct MenuTitle {
    const char* caption;
    int entries;
};
constexpr std::array<MenuTitle, 4> MenuBar{{{"&File", 1}, {"&Settings", 2}, {"&Options", 5}, {"&Help", 2}}};
constexpr int FileMenu = 0;
constexpr int HelpMenu = 3;
constexpr int HelpEntryHowToUse = 0;
constexpr int HelpEntryTechnicalSupport = 1;
const char* const MenuWindowClass = "#32768";

// How long the probe lets Settings work after each pointer event before it asks whether Settings is idle.
constexpr DWORD SettleMilliseconds = 2;
constexpr UINT AnswerTimeoutMilliseconds = 10000;
// The kind number of regions in the GDI handle table.
constexpr unsigned RegionType = 0x04;
// Marks in the action log an action whose target another window covered: pointed at, not clicked.
const char* const CoveredNoClick = " (covered, no click)";

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Whether the window under a screen point is this window or one inside it.
bool IsOver(POINT at, HWND window) {
    HWND under = WindowFromPoint(at);
    return under == window || IsChild(window, under);
}

bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT WindowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT ClientRectOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A rectangle of a window's client area, on the screen.
RECT OnScreen(HWND window, RECT client) {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// A point inside r: u and v are fractions of its width and height in 1/65536.
POINT PointIn(const RECT& r, unsigned u, unsigned v, int margin = 2) {
    const int width = std::max(1L, r.right - r.left - 2 * margin);
    const int height = std::max(1L, r.bottom - r.top - 2 * margin);
    return POINT{r.left + margin + static_cast<int>(static_cast<unsigned long long>(u % 65536) * width / 65536),
                 r.top + margin + static_cast<int>(static_cast<unsigned long long>(v % 65536) * height / 65536)};
}

class Settings {
public:
    Settings() {
        FMain = probe::FindTopLevelOfClass("TMainForm");
        if (!FMain)
            throw ProbeFailure("no Settings main window (class TMainForm)");
        FProcess = probe::ProcessOf(FMain);
    }

    HWND Main() const { return FMain; }
    DWORD Process() const { return FProcess; }

    // Waits until Settings has worked through what the last pointer event caused: two round trips through its
    // message loop, so that input queued before the first is handled by the second.
    void Settle() const {
        Sleep(SettleMilliseconds);
        for (int trip = 0; trip < 2; ++trip) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutA(FMain, WM_NULL, 0, 0, SMTO_NORMAL, AnswerTimeoutMilliseconds, &result)) {
                if (!IsWindow(FMain))
                    throw ProbeFailure("the Settings main window is gone (crash?)");
                throw ProbeFailure("Settings stopped answering for " + std::to_string(AnswerTimeoutMilliseconds) +
                                   " ms");
            }
        }
    }

    std::vector<HWND> VisibleTopLevels(const char* className) const {
        std::vector<HWND> found;
        for (HWND window : probe::TopLevelWindowsOf(FProcess))
            if (IsWindowVisible(window) && ClassOf(window) == className)
                found.push_back(window);
        return found;
    }

    std::vector<HWND> Popups(bool visibleOnly) const {
        std::vector<HWND> found;
        for (HWND window : probe::TopLevelWindowsOf(FProcess))
            if (ClassOf(window) == "TPopupForm" && (!visibleOnly || IsWindowVisible(window)))
                found.push_back(window);
        return found;
    }

    HWND Popup(const char* caption) const {
        for (HWND popup : Popups(false))
            if (TextOf(popup) == caption)
                return popup;
        return nullptr;
    }

    HWND VisibleOne(const char* className) const {
        std::vector<HWND> found = VisibleTopLevels(className);
        return found.empty() ? nullptr : found.front();
    }

    HWND BoardImage() const { return probe::FindChild(FMain, "TBoardImage", nullptr); }

    RECT CircleOnScreen(size_t circle) const {
        HWND board = BoardImage();
        if (!board)
            throw ProbeFailure("no board image in the main window");
        return OnScreen(board, Circles[circle].bounds);
    }

    // Every visible top-level window of the process that a user of the guide can bring up; anything else is an
    // error box, an exception report or some other fault.
    std::vector<HWND> UnexpectedWindows(bool menuMayBeOpen) const {
        static const std::vector<std::string> expected{"TMainForm", "TPopupForm", "THelpForm", "TTechForm"};
        std::vector<HWND> unexpected;
        for (HWND window : probe::TopLevelWindowsOf(FProcess)) {
            if (!IsWindowVisible(window))
                continue;
            const std::string className = ClassOf(window);
            if (std::find(expected.begin(), expected.end(), className) != expected.end())
                continue;
            if (menuMayBeOpen && className == MenuWindowClass)
                continue;
            unexpected.push_back(window);
        }
        return unexpected;
    }

    // Which of the program's windows is active, has the focus and the pointer's capture, and whether its thread is
    // in a menu or a move: what decides where the pointer's clicks go.
    std::string InputState() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(FMain, nullptr), &info))
            return "no input state";
        auto name = [](HWND window) {
            return window ? ClassOf(window) + " \"" + TextOf(window) + "\"" : std::string("none");
        };
        return "active " + name(info.hwndActive) + ", focus " + name(info.hwndFocus) + ", capture " +
               name(info.hwndCapture) + ", menu owner " + name(info.hwndMenuOwner) + ", flags " +
               std::to_string(info.flags) + ", foreground " + name(GetForegroundWindow()) +
               (IsWindowEnabled(FMain) ? "" : ", main window disabled");
    }

private:
    HWND FMain = nullptr;
    DWORD FProcess = 0;
};

// A window's text and the texts of its children, for reporting an error box.
std::string Describe(HWND window) {
    std::string text = "window of class \"" + ClassOf(window) + "\" titled \"" + TextOf(window) + "\"";
    for (HWND child : probe::ChildrenOf(window)) {
        const std::string childText = TextOf(child);
        if (!childText.empty())
            text += "\n    " + ClassOf(child) + ": \"" + childText + "\"";
    }
    return text;
}

// What the pointer did, by kind; a move is one pointer position, a click one press and release.
class Tally {
public:
    void Count(const std::string& kind) { ++FCounts[kind]; }
    void Print() const {
        for (const auto& [kind, count] : FCounts)
            std::printf("count %s %ld\n", kind.c_str(), count);
    }

private:
    std::map<std::string, long> FCounts;
};

class Pointer {
public:
    explicit Pointer(const Settings& settings) : FSettings(settings) {}

    // Moves in steps along the straight line, as a hand does, so that what lies between is entered and left too.
    void MoveTo(POINT target, int steps) {
        POINT from{};
        GetCursorPos(&from);
        for (int step = 1; step <= steps; ++step) {
            const int x = from.x + (target.x - from.x) * step / steps;
            const int y = from.y + (target.y - from.y) * step / steps;
            SetCursorPos(x, y);
            ++FMoves;
            FSettings.Settle();
        }
    }

    void Click(POINT target, int steps) {
        MoveTo(target, steps);
        Button(MOUSEEVENTF_LEFTDOWN);
        Button(MOUSEEVENTF_LEFTUP);
        ++FClicks;
    }

    long Moves() const { return FMoves; }
    long Clicks() const { return FClicks; }

private:
    void Button(DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        if (SendInput(1, &input, sizeof input) != 1)
            throw ProbeFailure("SendInput refused a button event");
        FSettings.Settle();
    }

    const Settings& FSettings;
    long FMoves = 0;
    long FClicks = 0;
};

// Where the menus sit on the menu bar and how tall their entries are, found by opening them: cross-process menu
// queries do not work under Wine, but the pointer does.
struct MenuGeometry {
    int barY = 0;
    std::array<RECT, MenuBar.size()> titles{}; // screen rectangles of the titles on the bar
    int entryHeight = 0;
    int menuBorder = 0;
};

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

class Driver {
public:
    Driver(Settings& settings, FILE* log) : FSettings(settings), FPointer(settings), FLog(log) {}

    void Start() {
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
        HWND tour = FSettings.Popup("Filter Jumpers");
        if (!tour || !IsWindowVisible(tour))
            throw ProbeFailure("Start did not open the tour's first popup");
    }

    // Makes once whatever is made on first use: every popup, every menu, the support windows, the power popup's
    // controls in both states.
    void WarmUp() {
        for (size_t circle = 0; circle < Circles.size(); ++circle) {
            FPointer.MoveTo(Centre(FSettings.CircleOnScreen(circle)), 3);
            FPointer.MoveTo(EmptyPlace(std::mt19937(static_cast<unsigned>(circle))), 3);
        }
        const size_t popups = FSettings.Popups(false).size();
        if (popups != Circles.size())
            throw ProbeFailure("after hovering every circle there are " + std::to_string(popups) +
                               " popups, expected " + std::to_string(Circles.size()));
        for (size_t menu = 1; menu < MenuBar.size(); ++menu) {
            OpenMenu(menu);
            CloseMenuElsewhere(std::mt19937(static_cast<unsigned>(menu)));
        }
        Require(ChooseMenuEntry(HelpMenu, HelpEntryTechnicalSupport), "the menu bar is covered");
        Require(PressButton(Required(WaitForVisible("TTechForm"), "technical support window"), "Close",
                            "support Close click", 3),
                "the support window's Close button is covered");
        Require(ChooseMenuEntry(HelpMenu, HelpEntryHowToUse), "the menu bar is covered");
        Require(PressButton(Required(WaitForVisible("THelpForm"), "help window"), "Start", "help Start click", 3),
                "the help window's Start button is covered");
        HWND power = Required(ShowPowerPopup(3), "the power popup (its circle and the menu bar are covered)");
        for (int click = 0; click < 2; ++click)
            FPointer.Click(Centre(JumperOnScreen(power)), 2);
        for (const char* caption : {"External Powered", "USB Powered", "Done"})
            Require(PressButton(power, caption, "power popup warm-up click", 2),
                    std::string("the power popup's ") + caption + " is covered");
    }

    // With tracking, the GDI objects are read after every action once Settings is idle, and every change of their
    // number is written to the action log and reported with the action that made it: growth over a soak is found
    // at the action where it happens.
    // Brings Settings to rest the way a user tidies up: every popup closed with Done, the support window with Close,
    // the help window with its close box, the pointer on an empty place. The baseline and the end of a soak are
    // measured at rest, so that what only lives in some state (the caret of a memo with the focus, for one) is
    // counted in both or in neither; anything that piles up stays.
    void Rest() {
        const std::string before = FSettings.InputState();
        for (int round = 0; round < 12; ++round) {
            std::vector<HWND> popups = FSettings.Popups(true);
            HWND tech = FSettings.VisibleOne("TTechForm");
            HWND help = FSettings.VisibleOne("THelpForm");
            if (popups.empty() && !tech && !help)
                break;
            for (HWND popup : popups)
                if (IsWindowVisible(popup))
                    PressButton(popup, "Done", "rest: popup Done click", 2);
            if (tech && IsWindowVisible(tech))
                PressButton(tech, "Close", "rest: support Close click", 2);
            if (help && IsWindowVisible(help))
                ClickCloseBox(help, Draw{}, "rest: help close box click");
        }
        if (!FSettings.Popups(true).empty() || FSettings.VisibleOne("TTechForm") || FSettings.VisibleOne("THelpForm"))
            throw ProbeFailure("windows stay open however they are closed; before: " + before);
        FPointer.MoveTo(EmptyPlace(std::mt19937(7)), 2);
        IdleGdiObjects();
    }

    // Shows every circle in each of its looks once, with nothing on top of it: a circle blends its looks from what
    // lies beneath it the first time it is painted whole (three bitmaps), and a look's bitmap gets its DC the first
    // time it is shown. A circle under a popup throughout the warm-up would otherwise make them in the measured
    // part. From rest: pointing at a circle lights it and shows its popup, a click pins and activates the popup
    // (the hot look, as the pointer is still on the circle), moving off leaves the lit look, Done the normal one.
    void ShowEveryLook() {
        Rest();
        for (size_t circle = 0; circle < Circles.size(); ++circle) {
            const POINT at = Centre(FSettings.CircleOnScreen(circle));
            FPointer.MoveTo(at, 3);
            Require(ClickIfOver(at, FSettings.BoardImage(), "look warm-up circle click", 1),
                    std::string("the circle ") + Circles[circle].name + " is covered");
            if (circle == 0)
                ShowEveryCursor(Required(FSettings.Popup(PowerPopupCaption), "power popup"));
            FPointer.MoveTo(EmptyPlace(std::mt19937(static_cast<unsigned>(circle))), 3);
            Rest();
        }
    }

    // Points at every sizing edge and corner of a popup and at its memo. Each kind of pointer shape (the four
    // sizing arrows, the text beam) is loaded the first time it is shown and kept for the process's life, three
    // bitmaps each: a popup border first crossed in the measured part would count them there.
    void ShowEveryCursor(HWND popup) {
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
                DWORD_PTR hit = 0;
                SendMessageTimeoutA(popup, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y), SMTO_NORMAL,
                                    AnswerTimeoutMilliseconds, &hit);
                if (static_cast<LRESULT>(hit) == edge && IsOver(at, popup)) {
                    Record("cursor warm-up move", at);
                    FPointer.MoveTo(at, 1);
                    break;
                }
            }
        }
        HWND memo = Required(probe::FindChild(popup, "EDIT", nullptr), "popup memo");
        FPointer.MoveTo(Centre(WindowRect(memo)), 2);
    }

    void Random(unsigned long seed, long actions, bool trackGdi = false) {
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
        if (trackGdi)
            FGdi = IdleGdiObjects();
        for (long action = 1; action <= actions; ++action) {
            Draw draw{random(), random(), random(), random(), random(), random(), random()};
            FAction = action;
            Act(draw);
            CheckWindows(false);
            if (trackGdi)
                NoteGdiChanges();
        }
        if (!FSettings.VisibleTopLevels(MenuWindowClass).empty())
            CloseMenuElsewhere(std::mt19937(0));
    }

    void PrintCounts() const {
        FTally.Print();
        for (const std::string& change : FGdiChanges)
            std::printf("gdi-change %s\n", change.c_str());
        std::printf("moves %ld clicks %ld\n", FPointer.Moves(), FPointer.Clicks());
    }

    // The last actions, for a report of a fault.
    std::string Recent() const {
        std::string text;
        for (const std::string& line : FRecent)
            text += "  " + line + "\n";
        return text;
    }

    void CheckWindows(bool menuMayBeOpen) const {
        std::vector<HWND> unexpected = FSettings.UnexpectedWindows(menuMayBeOpen);
        if (!unexpected.empty())
            throw ProbeFailure("Settings shows an unexpected " + Describe(unexpected.front()));
    }

private:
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
    static Kind KindOf(unsigned draw) {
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

    // Settings' GDI objects other than regions, once two readings in a row agree. While it still paints after an
    // action (paints come after the probe's round trips through its message loop) DCs and bitmaps come and go, and
    // regions are made and freed by the dozen at every paint, so that their number says nothing about a leak.
    std::vector<probe::GdiObject> IdleGdiObjects() const {
        auto read = [this] {
            std::vector<probe::GdiObject> objects = probe::GdiObjectsOf(FSettings.Process());
            objects.erase(std::remove_if(objects.begin(), objects.end(),
                                         [](const probe::GdiObject& object) { return object.type == RegionType; }),
                          objects.end());
            return objects;
        };
        std::vector<probe::GdiObject> last = read();
        for (int tries = 0; tries < 10; ++tries) {
            Sleep(2);
            FSettings.Settle();
            std::vector<probe::GdiObject> now = read();
            if (now == last)
                break;
            last = std::move(now);
        }
        return last;
    }

    void NoteGdiChanges() {
        std::vector<probe::GdiObject> now = IdleGdiObjects();
        if (now == FGdi || now.empty())
            return;
        std::string change = "action " + std::to_string(FAction) + ": " + std::to_string(FGdi.size()) + " -> " +
                             std::to_string(now.size()) + " besides regions";
        auto describe = [](const probe::GdiObject& object) {
            char handle[32];
            std::snprintf(handle, sizeof handle, "0x%x", (object.unique << 16) | object.index);
            return probe::GdiTypeName(object.type) + " " + handle;
        };
        // Both lists are in table order: a merge finds what came and what went.
        size_t before = 0;
        size_t after = 0;
        while (before < FGdi.size() || after < now.size()) {
            if (after == now.size() || (before < FGdi.size() && FGdi[before].index < now[after].index)) {
                change += ", -" + describe(FGdi[before++]);
            } else if (before == FGdi.size() || now[after].index < FGdi[before].index) {
                change += ", +" + describe(now[after++]);
            } else {
                if (!(FGdi[before] == now[after]))
                    change += ", -" + describe(FGdi[before]) + " +" + describe(now[after]);
                ++before;
                ++after;
            }
        }
        POINT pointer{};
        GetCursorPos(&pointer);
        HWND under = WindowFromPoint(pointer);
        HWND root = GetAncestor(under, GA_ROOT);
        change += "; pointer on " + ClassOf(under) + " in " + ClassOf(root) + " \"" + TextOf(root) + "\"";
        if (FLog)
            std::fprintf(FLog, "%ld gdi %s\n", FAction, change.c_str());
        FGdiChanges.push_back(change);
        FGdi = std::move(now);
    }

    static int Steps(const Draw& draw) { return 1 + static_cast<int>(draw.steps % 4); }

    void Record(const std::string& kind, POINT at) {
        FTally.Count(kind);
        const std::string line =
            std::to_string(FAction) + " " + kind + " at " + std::to_string(at.x) + "," + std::to_string(at.y);
        if (FLog)
            std::fprintf(FLog, "%s\n", line.c_str());
        FRecent.push_back(line);
        if (FRecent.size() > 20)
            FRecent.pop_front();
    }

    void Act(const Draw& draw) {
        switch (KindOf(draw.kind)) {
        case Kind::CircleMove:
        case Kind::CircleClick: {
            const size_t circle = draw.target % Circles.size();
            const bool click = KindOf(draw.kind) == Kind::CircleClick;
            TargetRect(FSettings.CircleOnScreen(circle), FSettings.BoardImage(), draw,
                       click ? "circle click" : "circle move", click);
            return;
        }
        case Kind::PopupMove:
        case Kind::PopupMemo:
        case Kind::PopupButton:
        case Kind::PopupCloseBox:
            ActOnPopup(draw);
            return;
        case Kind::Jumper: {
            HWND power = ShowPowerPopup(Steps(draw));
            if (!power)
                return;
            TargetRect(JumperOnScreen(power), probe::FindChild(power, "TRadioPanel", nullptr), draw, "jumper click",
                       true);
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
            const POINT at = EmptyPlace(std::mt19937(draw.sub));
            Record(click ? "empty-place click" : "empty-place move", at);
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
            Record("screen-edge move", at);
            FPointer.MoveTo(at, Steps(draw));
            return;
        }
        }
    }

    // Moves to (and clicks) a point of r where `owner` is on top. A target wholly under other windows is still
    // pointed at, but not clicked: the click would land on whatever covers it, which is not the action drawn, and
    // what it did there would depend on the windows' places.
    void TargetRect(const RECT& r, HWND owner, const Draw& draw, const std::string& kind, bool click) {
        POINT at = PointIn(r, draw.u, draw.v);
        std::mt19937 sub(draw.sub);
        bool covered = !IsOver(at, owner);
        for (int tries = 0; covered && tries < 12; ++tries) {
            at = PointIn(r, sub(), sub());
            covered = !IsOver(at, owner);
        }
        if (click && !covered) {
            Record(kind, at);
            FPointer.Click(at, Steps(draw));
        } else {
            Record(covered ? kind + CoveredNoClick : kind, at);
            FPointer.MoveTo(at, Steps(draw));
        }
    }

    void ActOnPopup(const Draw& draw) {
        std::vector<HWND> visible = FSettings.Popups(true);
        if (visible.empty()) {
            // Nothing to act on: open one the way a user would, by pointing at its circle.
            const size_t circle = draw.target % Circles.size();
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
        default:
            ClickCloseBox(popup, draw, "popup close box click");
            return;
        }
    }

    // Opens one of the guide's menus, sometimes slides over to another title while it is open, then chooses an entry
    // or closes the menu without a choice; the File menu (Exit) is only ever passed over.
    void ActOnMenu(const Draw& draw) {
        size_t menu = 1 + draw.target % (MenuBar.size() - 1);
        if (!OpenMenu(menu, Steps(draw)))
            return;
        std::mt19937 sub(draw.sub);
        if (draw.choice % 4 == 0) {
            menu = 1 + (menu + sub() % (MenuBar.size() - 2)) % (MenuBar.size() - 1);
            const POINT at = PointIn(Menus().titles[menu], draw.u, draw.v, 3);
            Record(std::string("menu slide to ") + MenuBar[menu].caption, at);
            FPointer.MoveTo(at, 2);
        }
        if (draw.choice % 10 < 6) {
            ChooseMenuEntry(menu, static_cast<int>(sub() % MenuBar[menu].entries), false);
        } else if (draw.choice % 10 < 9) {
            CloseMenuElsewhere(std::mt19937(sub()));
        } else {
            const POINT at = PointIn(Menus().titles[menu], sub(), sub(), 3);
            Record("menu title click (closes)", at);
            FPointer.Click(at, 1);
        }
        if (!FSettings.VisibleTopLevels(MenuWindowClass).empty())
            CloseMenuElsewhere(std::mt19937(sub()));
        if (!FSettings.VisibleTopLevels(MenuWindowClass).empty())
            throw ProbeFailure("a menu stays open after a click outside it");
    }

    // The help window's Start or the support window's Close, or their close boxes; when neither window shows, the
    // Help menu brings one up.
    void ActOnSupportWindow(const Draw& draw) {
        HWND help = FSettings.VisibleOne("THelpForm");
        HWND tech = FSettings.VisibleOne("TTechForm");
        if (!help && !tech) {
            ChooseMenuEntry(HelpMenu, draw.choice % 2 ? HelpEntryHowToUse : HelpEntryTechnicalSupport);
            return;
        }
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

    // Presses a button at its centre; a covered button is only pointed at. Whether it was pressed.
    bool PressButton(HWND window, const char* caption, const std::string& kind, int steps) {
        HWND button = Required(probe::FindChild(window, "BUTTON", caption), caption);
        const POINT at = Centre(WindowRect(button));
        return ClickIfOver(at, button, kind, steps);
    }

    // Clicks at a point where the window is on top; otherwise only moves there, and counts the action as covered.
    bool ClickIfOver(POINT at, HWND window, const std::string& kind, int steps) {
        if (!IsOver(at, window)) {
            Record(kind + CoveredNoClick, at);
            FPointer.MoveTo(at, steps);
            return false;
        }
        Record(kind, at);
        FPointer.Click(at, steps);
        return true;
    }

    // The close box of a window's caption, found by asking the window what lies under points of its caption.
    void ClickCloseBox(HWND window, const Draw& draw, const std::string& kind) {
        const RECT frame = WindowRect(window);
        const RECT client = ClientRectOnScreen(window);
        for (int y = frame.top + 1; y < client.top; y += 2) {
            for (int x = frame.right - 2; x > frame.right - 80 && x > frame.left; x -= 2) {
                DWORD_PTR hit = 0;
                SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, AnswerTimeoutMilliseconds,
                                    &hit);
                if (hit == HTCLOSE) {
                    ClickIfOver(POINT{x - 1, y + 1}, window, kind, Steps(draw));
                    return;
                }
            }
        }
        throw ProbeFailure("no close box on the " + ClassOf(window) + " window \"" + TextOf(window) + "\"");
    }

    // The power popup, shown by a click on its circle or, where the circle is covered, by its menu entry; none
    // when both the circle and the menu bar are covered.
    HWND ShowPowerPopup(int steps) {
        HWND power = FSettings.Popup(PowerPopupCaption);
        if (power && IsWindowVisible(power))
            return power;
        const POINT circle = Centre(FSettings.CircleOnScreen(0));
        if (!ClickIfOver(circle, FSettings.BoardImage(), "circle click (to show the power popup)", steps) &&
            !ChooseMenuEntry(1, 0))
            return nullptr;
        power = FSettings.Popup(PowerPopupCaption);
        if (!power || !IsWindowVisible(power))
            throw ProbeFailure("neither its circle nor its menu entry showed the power popup");
        return power;
    }

    RECT JumperOnScreen(HWND power) const {
        return OnScreen(Required(probe::FindChild(power, "TRadioPanel", nullptr), "power panel"), JumperBounds);
    }

    // A point of the main window where nothing lies: its client area or the board image, outside every circle and
    // every other window.
    POINT EmptyPlace(std::mt19937 random) const {
        const RECT client = ClientRectOnScreen(FSettings.Main());
        HWND board = FSettings.BoardImage();
        for (int tries = 0; tries < 200; ++tries) {
            const POINT at = PointIn(client, random(), random());
            HWND under = WindowFromPoint(at);
            if (under != FSettings.Main() && under != board)
                continue;
            bool onCircle = false;
            for (size_t circle = 0; circle < Circles.size(); ++circle)
                onCircle = onCircle || Contains(FSettings.CircleOnScreen(circle), at);
            if (!onCircle)
                return at;
        }
        throw ProbeFailure("no empty place found on the main window");
    }

    // A window that a menu entry shows comes up once the menu's command has been handled, after the menu closed.
    HWND WaitForVisible(const char* className) const {
        for (int tries = 0; tries < 100; ++tries) {
            if (HWND window = FSettings.VisibleOne(className))
                return window;
            Sleep(5);
            FSettings.Settle();
        }
        return nullptr;
    }

    bool MenuOpen() const { return !FSettings.VisibleTopLevels(MenuWindowClass).empty(); }

    bool WaitForMenu(bool open) const {
        for (int tries = 0; tries < 100; ++tries) {
            if (MenuOpen() == open)
                return true;
            Sleep(5);
            FSettings.Settle();
        }
        return false;
    }

    // Under Wine a menu opened right after another window of the program was shown or hidden is sometimes closed
    // again at once, when the X server's late focus change arrives; a second click, as a person would make, opens it.
    // A title covered by another window is only pointed at: the click would go to that window. Whether the menu
    // opened.
    bool OpenMenu(size_t menu, int steps = 2) {
        const std::string kind = std::string("menu open ") + MenuBar[menu].caption;
        if (!FMenusFound && WindowFromPoint(MenuSearchPoint()) != FSettings.Main()) {
            // The titles are not known yet, and the menu search cannot start where another window lies on the bar.
            Record(kind + " (menu bar covered, skipped)", MenuSearchPoint());
            return false;
        }
        const POINT at = Centre(Menus().titles[menu]);
        if (WindowFromPoint(at) != FSettings.Main()) {
            Record(kind + CoveredNoClick, at);
            FPointer.MoveTo(at, steps);
            return false;
        }
        Record(kind, at);
        FPointer.Click(at, steps);
        ConfirmMenuOpened(at, MenuBar[menu].caption);
        return true;
    }

    void ConfirmMenuOpened(POINT at, const std::string& title) {
        for (int retry = 0; retry < 5; ++retry) {
            if (WaitForMenu(true) && StaysOpen())
                return;
            Sleep(100 << retry);
            if (!MenuOpen()) {
                Record("menu open " + title + " (again)", at);
                FPointer.Click(at, 1);
            }
        }
        throw ProbeFailure("clicks on the menu title " + title + " open no menu; " + FSettings.InputState());
    }

    bool StaysOpen() const {
        Sleep(10);
        FSettings.Settle();
        return MenuOpen();
    }

    // Whether the entry was chosen: a window covering the menu's title keeps it from opening.
    bool ChooseMenuEntry(size_t menu, int entry, bool open = true) {
        if (open && !OpenMenu(menu))
            return false;
        std::vector<HWND> menus = FSettings.VisibleTopLevels(MenuWindowClass);
        if (menus.empty())
            throw ProbeFailure(std::string("the menu ") + MenuBar[menu].caption + " is not open");
        const RECT frame = WindowRect(menus.front());
        const POINT at{(frame.left + frame.right) / 2,
                       frame.top + Menus().menuBorder + entry * Menus().entryHeight + Menus().entryHeight / 2};
        Record(std::string("menu entry ") + MenuBar[menu].caption + " " + std::to_string(entry + 1), at);
        FPointer.Click(at, 2);
        if (!WaitForMenu(false))
            throw ProbeFailure("the menu stayed open after a click on an entry");
        return true;
    }

    void CloseMenuElsewhere(std::mt19937 random) {
        const POINT at = EmptyPlace(random);
        Record("menu closed by a click elsewhere", at);
        FPointer.Click(at, 2);
        WaitForMenu(false);
    }

    static void Require(bool done, const std::string& what) {
        if (!done)
            throw ProbeFailure(what);
    }

    template <typename T> static T Required(T found, const std::string& what) {
        if (!found)
            throw ProbeFailure("not found: " + what);
        return found;
    }

    // Opens the first menu on the bar and slides along the bar: the open menu follows the pointer, and each menu's
    // window opens at the left edge of its title. Then the heights of menus of 1 and 5 entries give the entries'
    // height and the menu's border.
    const MenuGeometry& Menus() {
        if (!FMenusFound) {
            FMenus = FindMenus();
            FMenusFound = true;
        }
        return FMenus;
    }

    // The menu bar's rows on the screen, asked of the main window without a click.
    const std::pair<int, int>& BarRows() {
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
                    FBarRows.second = y;
                }
            }
            if (FBarRows.first < 0)
                throw ProbeFailure("the main window has no menu bar");
        }
        return FBarRows;
    }

    // Where the menu search opens the first menu: the left end of its title.
    POINT MenuSearchPoint() {
        return POINT{ClientRectOnScreen(FSettings.Main()).left + 4, (BarRows().first + BarRows().second) / 2};
    }

    MenuGeometry FindMenus() {
        MenuGeometry geometry;
        const RECT client = ClientRectOnScreen(FSettings.Main());
        const int barTop = BarRows().first;
        const int barBottom = BarRows().second;
        const POINT first = MenuSearchPoint();
        geometry.barY = first.y;
        if (WindowFromPoint(first) != FSettings.Main())
            throw ProbeFailure("the menu search started where another window covers the menu bar");

        Record(std::string("menu open ") + MenuBar[FileMenu].caption + " (to find the menus)", first);
        FPointer.Click(first, 1);
        ConfirmMenuOpened(first, MenuBar[FileMenu].caption);
        std::vector<RECT> seen;
        for (int x = client.left + 4; x < client.left + 400; x += 3) {
            FPointer.MoveTo(POINT{x, geometry.barY}, 1);
            std::vector<HWND> open = FSettings.VisibleTopLevels(MenuWindowClass);
            if (open.empty())
                continue;
            const RECT menu = WindowRect(open.front());
            if (seen.empty() || seen.back().left != menu.left || seen.back().top != menu.top)
                seen.push_back(menu);
        }
        CloseMenuElsewhere(std::mt19937(1));
        if (seen.size() != MenuBar.size())
            throw ProbeFailure("sliding along the menu bar opened " + std::to_string(seen.size()) +
                               " menus, expected " + std::to_string(MenuBar.size()));
        for (size_t menu = 0; menu < MenuBar.size(); ++menu) {
            const int left = seen[menu].left;
            // The last title is as wide as the first: "&Help" and "&File" have as many letters.
            const int right = menu + 1 < MenuBar.size() ? seen[menu + 1].left : left + (seen[1].left - seen[0].left);
            geometry.titles[menu] = RECT{left, barTop, right, barBottom + 1};
        }
        const int fileHeight = seen[FileMenu].bottom - seen[FileMenu].top;
        const int optionsHeight = seen[2].bottom - seen[2].top;
        geometry.entryHeight = (optionsHeight - fileHeight) / (MenuBar[2].entries - MenuBar[FileMenu].entries);
        geometry.menuBorder = (fileHeight - geometry.entryHeight) / 2;
        if (geometry.entryHeight <= 0 || geometry.menuBorder < 0)
            throw ProbeFailure("menu heights " + std::to_string(fileHeight) + " and " + std::to_string(optionsHeight) +
                               " do not fit one and five entries");
        return geometry;
    }

    Settings& FSettings;
    Tally FTally;
    Pointer FPointer;
    FILE* FLog;
    long FAction = 0;
    std::deque<std::string> FRecent;
    // Found on first use, so that only the commands that use menus open them to find them.
    bool FMenusFound = false;
    MenuGeometry FMenus;
    std::pair<int, int> FBarRows{-1, -1};
    std::vector<probe::GdiObject> FGdi;
    std::vector<std::string> FGdiChanges;
};

unsigned long ParseNumber(const char* text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (!*text || *end)
        throw ProbeFailure(std::string("not a number: ") + text);
    return value;
}

int Run(int argc, char** argv) {
    const std::string command = argv[1];
    Settings settings;
    if (command == "resources")
        return probe::PrintResources(settings.Main());
    if (command == "close")
        return PostMessageA(settings.Main(), WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "windows") {
        for (HWND window : probe::TopLevelWindowsOf(settings.Process())) {
            if (!IsWindowVisible(window))
                continue;
            const RECT r = WindowRect(window);
            std::printf("%s \"%s\" %ld %ld %ld %ld\n", ClassOf(window).c_str(), TextOf(window).c_str(), r.left, r.top,
                        r.right, r.bottom);
        }
        return 0;
    }
    if (command == "check") {
        std::vector<HWND> unexpected = settings.UnexpectedWindows(false);
        for (HWND window : unexpected)
            std::fprintf(stderr, "unexpected %s\n", Describe(window).c_str());
        return unexpected.empty() ? 0 : 1;
    }

    FILE* log = nullptr;
    if (command == "drive" && argc == 5)
        log = std::fopen(argv[4], "w");
    Driver driver(settings, log);
    try {
        if (command == "start") {
            driver.Start();
        } else if (command == "warmup" && argc == 4) {
            driver.WarmUp();
            driver.Random(ParseNumber(argv[2]) ^ 0x5EEDu, static_cast<long>(ParseNumber(argv[3])));
            driver.ShowEveryLook();
        } else if (command == "rest") {
            driver.Rest();
        } else if (command == "drive" && (argc == 4 || argc == 5)) {
            driver.Random(ParseNumber(argv[2]), static_cast<long>(ParseNumber(argv[3])), true);
            driver.PrintCounts();
        } else {
            std::fprintf(stderr, "unknown command or arguments\n");
            return 2;
        }
        driver.CheckWindows(false);
    } catch (const ProbeFailure& failure) {
        if (log)
            std::fclose(log);
        std::fprintf(stderr, "%s\nlast actions:\n%s", failure.what(), driver.Recent().c_str());
        return 1;
    }
    if (log)
        std::fclose(log);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_probe start|warmup|drive|rest|resources|windows|check|close ...\n");
        return 2;
    }
    try {
        return Run(argc, argv);
    } catch (const ProbeFailure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
