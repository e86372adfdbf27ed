#pragma once

#include <windows.h>

#include <vector>

// A borderless top-level window on the screen, painted in four solid quadrants (top-left, top-right, bottom-left,
// bottom-right), recording the pointer messages, timer ticks and WM_COUNT_ME messages it receives.
class SolidWindow {
public:
    struct PointerMessage {
        UINT message;
        POINT client;
    };

    SolidWindow(const RECT& screenRect, const COLORREF (&quadrants)[4]);
    ~SolidWindow();
    SolidWindow(const SolidWindow&) = delete;
    SolidWindow& operator=(const SolidWindow&) = delete;

    HWND Handle() const { return handle_; }
    const std::vector<PointerMessage>& PointerMessages() const { return pointerMessages_; }
    int PostedCount() const { return postedCount_; }
    int TimerTicks() const { return timerTicks_; }

    static constexpr UINT WM_COUNT_ME = WM_APP + 1;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND handle_;
    COLORREF quadrants_[4];
    std::vector<PointerMessage> pointerMessages_;
    int postedCount_ = 0;
    int timerTicks_ = 0;
};
