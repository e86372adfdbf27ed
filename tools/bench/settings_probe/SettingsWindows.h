// The running Settings seen from outside: its main window and process, its popups and other windows, where its
// circles are on the screen, and whether it has worked through what it was given.
#pragma once

#include <windows.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace settingsprobe {

// A fault of the program under test, or a broken assumption about its windows: ends the probe with its text.
struct ProbeFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void Require(bool done, const std::string& what) {
    if (!done)
        throw ProbeFailure(what);
}

template <typename T> T Required(T found, const std::string& what) {
    if (!found)
        throw ProbeFailure("not found: " + what);
    return found;
}

// How long Settings may take to answer a message before it counts as hung.
constexpr UINT AnswerTimeoutMilliseconds = 10000;
// The class of the system's menu windows.
extern const char* const MenuWindowClass;

class Settings {
public:
    // Finds the main window; raises ProbeFailure when Settings is not running.
    Settings();

    HWND Main() const { return FMain; }
    DWORD Process() const { return FProcess; }

    // Waits until Settings has worked through what the last pointer event caused: two round trips through its
    // message loop, so that input queued before the first is handled by the second.
    void Settle() const;

    std::vector<HWND> VisibleTopLevels(const char* className) const;
    HWND VisibleOne(const char* className) const;
    // A window that a menu entry shows comes up once the menu's command has been handled, after the menu closed.
    HWND WaitForVisible(const char* className) const;
    std::vector<HWND> Popups(bool visibleOnly) const;
    HWND Popup(const char* caption) const;
    HWND BoardImage() const;
    // The circle of the guide's table at this place, on the screen.
    RECT CircleOnScreen(size_t circle) const;
    // A point of the main window where nothing lies: its client area or the board image, outside every circle and
    // every other window.
    POINT EmptyPlace(std::mt19937 random) const;

    // Every visible top-level window of the process that a user of the guide cannot bring up: an error box, an
    // exception report or some other fault. An open menu counts as expected when it may be open.
    std::vector<HWND> UnexpectedWindows(bool menuMayBeOpen) const;
    // Which of the program's windows is active, has the focus and the pointer's capture, and whether its thread is
    // in a menu or a move: what decides where the pointer's clicks go.
    std::string InputState() const;

private:
    HWND FMain = nullptr;
    DWORD FProcess = 0;
};

// A window's text and the texts of its children, for reporting an error box.
std::string Describe(HWND window);

} // namespace settingsprobe
