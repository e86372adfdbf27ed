/*
 * Watches a running program from outside through its window handles, without keeping any list of
 * windows. The constructor finds the main window once and takes the process from it; every later
 * query lists that process's top-level windows again and filters them by class, visibility or
 * caption. Lookups that find nothing return null or an empty list, while a lost or silent main
 * window ends in ProbeFailure. WaitForVisible relies on Settle between its looks, so it can throw
 * as well as return null.
 */
#include "SettingsWindows.h"

#include "ProcessProbe.h"
#include "ScreenPoints.h"

#include "settings/GuideCircles.h"

#include <algorithm>

namespace settingsprobe {

using probe::ClassOf;
using probe::TextOf;

const char* const MenuWindowClass = "#32768";

namespace {
// How long the probe lets Settings work after each pointer event before it asks whether Settings is idle.
constexpr DWORD SettleMilliseconds = 2;
} // namespace

Settings::Settings() {
    FMain = probe::FindTopLevelOfClass("TMainForm");
    if (!FMain)
        throw ProbeFailure("no Settings main window (class TMainForm)");
    FProcess = probe::ProcessOf(FMain);
}

void Settings::Settle() const {
    Sleep(SettleMilliseconds);
    for (int trip = 0; trip < 2; ++trip) {
        DWORD_PTR result = 0;
        // WM_NULL asks for no work, so an answer shows only that the thread is taking messages
        // again. The time limit applies to each trip separately, so both together may take up to
        // twice as long.
        if (!SendMessageTimeoutA(FMain, WM_NULL, 0, 0, SMTO_NORMAL, AnswerTimeoutMilliseconds, &result)) {
            // A zero result covers both a vanished window and a hung one, so the handle is tested
            // to report the right cause.
            if (!IsWindow(FMain))
                throw ProbeFailure("the Settings main window is gone (crash?)");
            throw ProbeFailure("Settings stopped answering for " + std::to_string(AnswerTimeoutMilliseconds) + " ms");
        }
    }
}

std::vector<HWND> Settings::VisibleTopLevels(const char* className) const {
    std::vector<HWND> found;
    for (HWND window : probe::TopLevelWindowsOf(FProcess))
        if (IsWindowVisible(window) && ClassOf(window) == className)
            found.push_back(window);
    return found;
}

HWND Settings::VisibleOne(const char* className) const {
    std::vector<HWND> found = VisibleTopLevels(className);
    return found.empty() ? nullptr : found.front();
}

HWND Settings::WaitForVisible(const char* className) const {
    // Each failed look sleeps 5 ms here and 2 ms in Settle, so the wait gives up after roughly 0.7
    // s plus the time Settings takes to answer.
    for (int tries = 0; tries < 100; ++tries) {
        if (HWND window = VisibleOne(className))
            return window;
        Sleep(5);
        Settle();
    }
    return nullptr;
}

std::vector<HWND> Settings::Popups(bool visibleOnly) const {
    std::vector<HWND> found;
    for (HWND window : probe::TopLevelWindowsOf(FProcess))
        if (ClassOf(window) == "TPopupForm" && (!visibleOnly || IsWindowVisible(window)))
            found.push_back(window);
    return found;
}

HWND Settings::Popup(const char* caption) const {
    // Hidden popups are searched too, so a caller that needs the popup on the screen has to test
    // its visibility itself.
    for (HWND popup : Popups(false))
        if (TextOf(popup) == caption)
            return popup;
    return nullptr;
}

HWND Settings::BoardImage() const {
    return probe::FindChild(FMain, "TBoardImage", nullptr);
}

RECT Settings::CircleOnScreen(size_t circle) const {
    HWND board = BoardImage();
    if (!board)
        throw ProbeFailure("no board image in the main window");
    // The board image is exactly the photograph's size, so the photograph's pixels are its client coordinates.
    const TGuideCircle& design = GuideCircles.at(circle);
    return OnScreen(board, RECT{design.Left, design.Top, design.Left + design.Width, design.Top + design.Height});
}

// The generator is taken by value: the search draws from a copy and leaves the caller's random
// sequence where it was.
POINT Settings::EmptyPlace(std::mt19937 random) const {
    const RECT client = ClientRectOnScreen(FMain);
    HWND board = BoardImage();
    for (int tries = 0; tries < 200; ++tries) {
        const POINT at = PointIn(client, random(), random());
        // The window found here is the one that would receive a click, so a point covered by
        // another window or a control is rejected even though it lies inside the client area.
        HWND under = WindowFromPoint(at);
        if (under != FMain && under != board)
            continue;
        bool onCircle = false;
        for (size_t circle = 0; circle < GuideCircles.size(); ++circle)
            onCircle = onCircle || Contains(CircleOnScreen(circle), at);
        if (!onCircle)
            return at;
    }
    throw ProbeFailure("no empty place found on the main window");
}

std::vector<HWND> Settings::UnexpectedWindows(bool menuMayBeOpen) const {
    static const std::vector<std::string> expected{"TMainForm", "TPopupForm", "THelpForm", "TTechForm"};
    std::vector<HWND> unexpected;
    for (HWND window : probe::TopLevelWindowsOf(FProcess)) {
        if (!IsWindowVisible(window))
            continue;
        const std::string className = ClassOf(window);
        if (std::find(expected.begin(), expected.end(), className) != expected.end())
            continue;
        // ClassOf's result is held as a std::string, so this compares the characters and not the
        // pointers.
        if (menuMayBeOpen && className == MenuWindowClass)
            continue;
        unexpected.push_back(window);
    }
    return unexpected;
}

std::string Settings::InputState() const {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the structure's size is filled in first.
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

std::string Describe(HWND window) {
    std::string text = "window of class \"" + ClassOf(window) + "\" titled \"" + TextOf(window) + "\"";
    for (HWND child : probe::ChildrenOf(window)) {
        const std::string childText = TextOf(child);
        if (!childText.empty())
            text += "\n    " + ClassOf(child) + ": \"" + childText + "\"";
    }
    return text;
}

} // namespace settingsprobe
