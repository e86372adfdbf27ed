// The built Settings program, started as a user would: maximised "Setup" window, the photograph where the centring
// puts it, and the two ways out.
#include "BoardPhoto.h"

#include "harness/KeyboardInput.h"
#include "harness/MessagePump.h"
#include "harness/PointerInput.h"
#include "harness/ProgramProcess.h"
#include "harness/ScreenCapture.h"
#include "harness/WindowState.h"

#include "vcl/Pictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// The pointer rests in a corner, away from the circles, so that no popup opens by itself.
struct PointerInCorner {
    PointerInCorner() { SetCursorPos(0, GetSystemMetrics(SM_CYSCREEN) - 1); }
};

// Settings.exe started as a user starts it, with the pointer put aside first, and ended, if it is still running, when
// the test is over.
class SettingsProcess : private PointerInCorner, public harness::ProgramProcess {
public:
    SettingsProcess() : ProgramProcess(harness::Quoted(harness::WindowsPathOfBuildFile(SETTINGS_EXE)), "") {
        if (!Started())
            ADD_FAILURE() << "cannot start " << SETTINGS_EXE << ": error " << StartError();
    }

    HWND WaitForMainWindow() const { return WaitForWindow("TMainForm", "Setup", 2 * harness::Patience); }

    // The help window, which shows itself shortly after the main window, top-most and centred over it.
    HWND WaitForHelpWindow() const {
        return WaitForWindow("THelpForm", "Instructions for Settings utility", harness::Patience);
    }

    // Makes the window the foreground window and waits until the program has put the keyboard focus into it.
    static bool BringToFront(HWND window) {
        SetForegroundWindow(window);
        return harness::PumpUntil([window] { return harness::HasKeyboardFocus(window); });
    }

    // Whether the program ends by itself within the time, with exit code 0.
    testing::AssertionResult EndsCleanlyWithin(unsigned milliseconds) const {
        if (!WaitForExit(milliseconds))
            return testing::AssertionFailure() << "still running after " << milliseconds << " ms";
        if (ExitCode() != 0)
            return testing::AssertionFailure() << "ended with exit code " << ExitCode();
        return testing::AssertionSuccess();
    }
};

// The photograph as the program decodes it.
void DecodePhoto(vcl::TBitmap& pixels) {
    vcl::TJPEGImage photo;
    LoadBoardPhoto(photo);
    pixels.SetSize(photo.Width(), photo.Height());
    pixels.Canvas().Draw(0, 0, &photo);
}

bool Near(COLORREF a, COLORREF b) {
    auto close = [](int x, int y) { return std::abs(x - y) <= 2; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

// The highlight circles' rectangles in the photograph's pixels: there the photograph shows through a ring.
const RECT CircleRects[] = {
    {312, 555, 356, 627}, {217, 546, 300, 656}, {431, 547, 500, 648}, {538, 77, 599, 546},
    {111, 551, 145, 633}, {3, 63, 38, 351},     {246, 31, 303, 317},
};

bool UnderACircle(int x, int y) {
    POINT point{x, y};
    for (const RECT& rect : CircleRects)
        if (PtInRect(&rect, point))
            return true;
    return false;
}

// How many sample points of the photograph outside the circles and outside a covering window (screen
// coordinates) differ from the screen with the photograph's top-left at origin.
int MismatchedSamples(const harness::Capture& screen, vcl::TBitmap& photo, POINT origin, const RECT& covered,
                      int& samples) {
    int mismatched = 0;
    samples = 0;
    for (int y = 3; y < photo.Height(); y += 41) {
        for (int x = 5; x < photo.Width(); x += 37) {
            if (UnderACircle(x, y) || PtInRect(&covered, POINT{origin.x + x, origin.y + y}))
                continue;
            uint32_t pixel = photo.ScanLine(y)[x];
            COLORREF expected = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
            ++samples;
            if (!Near(screen.PixelAt(origin.x + x, origin.y + y), expected))
                ++mismatched;
        }
    }
    return mismatched;
}

TEST(SettingsProgram, ShowsTheMaximisedSetupWindowWithThePhotographCentredAndEndsThroughExit) {
    SettingsProcess program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "no visible window \"Setup\"";
    EXPECT_TRUE(IsZoomed(window));
    HWND help = program.WaitForHelpWindow();
    ASSERT_NE(help, nullptr) << "the help window did not show itself";
    RECT helpRect;
    GetWindowRect(help, &helpRect);

    // Centred on the window's outer size, drawn in its client area.
    RECT outer;
    GetWindowRect(window, &outer);
    vcl::TBitmap photo;
    DecodePhoto(photo);
    POINT origin{(outer.right - outer.left - photo.Width()) / 2, (outer.bottom - outer.top - photo.Height()) / 2};
    ClientToScreen(window, &origin);
    RECT screenRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    int samples = 0;
    int mismatched = 0;
    harness::PumpUntil(
        [&] {
            mismatched = MismatchedSamples(harness::CaptureScreen(screenRect), photo, origin, helpRect, samples);
            return mismatched == 0;
        },
        harness::Patience);
    EXPECT_EQ(mismatched, 0) << "of " << samples << " sample points of the photograph at " << origin.x << ","
                             << origin.y;

    // "&Exit" in the "&File" menu, from the keyboard, with the help window still open: Alt+F opens the menu, E
    // chooses Exit.
    ASSERT_TRUE(SettingsProcess::BringToFront(window));
    harness::PressKeys({VK_MENU, 'F'});
    ASSERT_TRUE(harness::PumpUntil([] { return harness::OpenMenu() != nullptr; })) << "Alt+F opened no menu";
    harness::PressKeys({'E'});
    EXPECT_TRUE(program.EndsCleanlyWithin(10000));
}

// Where the photograph's pixel (x, y) is on the screen, the image centred as the program centres it.
POINT PhotoToScreen(HWND window, int x, int y) {
    RECT outer;
    GetWindowRect(window, &outer);
    POINT point{(outer.right - outer.left - 600) / 2 + x, (outer.bottom - outer.top - 659) / 2 + y};
    ClientToScreen(window, &point);
    return point;
}

COLORREF ScreenPixel(POINT point) {
    RECT one{point.x, point.y, point.x + 1, point.y + 1};
    return harness::CaptureScreen(one).PixelAt(0, 0);
}

bool NearWhite(COLORREF colour) {
    return GetRValue(colour) >= 230 && GetGValue(colour) >= 230 && GetBValue(colour) >= 240;
}

// Pixels of a check mark in the check column of one row of an open menu (class "#32768"): those that stand out
// from the row's background, whether the row is highlighted or not.
int MarkPixelsInCheckColumn(HWND menu, int row, int rows) {
    RECT client;
    GetClientRect(menu, &client);
    POINT origin{0, 0};
    ClientToScreen(menu, &origin);
    int rowHeight = client.bottom / rows;
    RECT cell{origin.x + 2, origin.y + row * rowHeight + 2, origin.x + 14, origin.y + (row + 1) * rowHeight - 2};
    harness::Capture capture = harness::CaptureScreen(cell);
    COLORREF background = capture.PixelAt(0, 0);
    auto differs = [](int a, int b) { return std::abs(a - b) > 60; };
    int marked = 0;
    for (int y = 0; y < capture.Height(); ++y)
        for (int x = 0; x < capture.Width(); ++x) {
            COLORREF c = capture.PixelAt(x, y);
            marked += differs(GetRValue(c), GetRValue(background)) || differs(GetGValue(c), GetGValue(background)) ||
                      differs(GetBValue(c), GetBValue(background));
        }
    return marked;
}

TEST(SettingsProgram, APointedCircleOpensItsPopupWhichClosesWhenThePointerPassesThroughAndAClickPinsIt) {
    SettingsProcess program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    // The help window that shows itself after start-up is closed with its close box first.
    HWND help = program.WaitForHelpWindow();
    ASSERT_NE(help, nullptr);
    PostMessageA(help, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(harness::PumpUntil([&] { return !IsWindowVisible(help); }));
    POINT rest{2, GetSystemMetrics(SM_CYSCREEN) - 2};
    // The LED circle (111, 551, 34 x 82): on its horizontal axis, 2 pixels in from its left edge, the hot look folds
    // the ring through white.
    POINT ledCentre = PhotoToScreen(window, 111 + 17, 551 + 41);
    POINT ledRing = PhotoToScreen(window, 111 + 2, 551 + 41);
    ASSERT_TRUE(harness::PumpUntil([&] { return !NearWhite(ScreenPixel(ledRing)); }))
        << "the resting ring is not white";

    harness::MovePointer(ledCentre);
    HWND popup = program.WaitForWindow("TPopupForm", "LED", harness::Patience);
    ASSERT_NE(popup, nullptr) << "no popup \"LED\" after pointing at the LED circle";
    EXPECT_TRUE(harness::PumpUntil([&] { return NearWhite(ScreenPixel(ledRing)); }))
        << "the circle does not show its hot look while its popup is active";

    // Into the popup, which holds it open, and out again to the board's white margin, which closes it.
    RECT popupRect;
    GetWindowRect(popup, &popupRect);
    harness::MovePointer(POINT{(popupRect.left + popupRect.right) / 2, (popupRect.top + popupRect.bottom) / 2});
    // Time for the program to take the move and close the popup, as it must not.
    harness::PumpMessages(300);
    EXPECT_TRUE(IsWindowVisible(popup)) << "moving into the popup closed it";
    harness::MovePointer(rest);
    EXPECT_TRUE(harness::PumpUntil([&] { return !IsWindowVisible(popup); }))
        << "leaving the held popup did not close it";
    EXPECT_TRUE(harness::PumpUntil([&] { return !NearWhite(ScreenPixel(ledRing)); }))
        << "the circle stays lit after its popup closed";

    // A click pins the power popup: it stays when the pointer goes, and its menu entry is checked. The popup opens
    // just above the circle's middle, so the click goes to the circle's lower part.
    // As a user does, the pointer rests on the circle until its popup is there, then clicks, and moves on once the
    // click has taken effect: a pinned popup takes the focus, here from the main window, brought to the front after
    // the popup had become the active window, as a pointed circle's popup does.
    POINT powerLower = PhotoToScreen(window, 312 + 22, 555 + 60);
    harness::MovePointer(powerLower);
    HWND power = program.WaitForWindow("TPopupForm", "Power Selection Jumper", harness::Patience);
    ASSERT_NE(power, nullptr);
    ASSERT_TRUE(harness::PumpUntil([&] { return harness::HasKeyboardFocus(power); }));
    ASSERT_TRUE(SettingsProcess::BringToFront(window));
    harness::ClickAt(powerLower);
    ASSERT_TRUE(harness::PumpUntil([&] { return harness::HasKeyboardFocus(power); }))
        << "the click did not give the popup the focus";
    harness::MovePointer(rest);
    // Time for the program to take the click and the move and close the popup, as it must not.
    harness::PumpMessages(500);
    EXPECT_TRUE(IsWindowVisible(power)) << "the pinned popup closed when the pointer left";

    // The main window's "&Settings" menu, opened as Alt+S would open it.
    PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 's');
    HWND menu = nullptr;
    ASSERT_TRUE(harness::PumpUntil([&] { return (menu = harness::OpenMenu()) != nullptr; }))
        << "the Settings menu did not open";
    // The mark is drawn with the menu: once it shows, the whole menu is on the screen.
    harness::PumpUntil([&] { return MarkPixelsInCheckColumn(menu, 0, 2) > 0; });
    EXPECT_GT(MarkPixelsInCheckColumn(menu, 0, 2), 0) << "\"Power Selection Jumper\" is not checked";
    EXPECT_EQ(MarkPixelsInCheckColumn(menu, 1, 2), 0) << "\"Filter Jumpers\" is checked";
    harness::PressKeys({VK_ESCAPE});
    harness::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(harness::PumpUntil([] { return harness::OpenMenu() == nullptr; })) << "Esc left the menu open";

    // Closing the window ends the program with the popup still pinned.
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(program.EndsCleanlyWithin(10000));
}

// The centre of a window on the screen.
POINT CentreOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool ScreenPixelIs(HWND window, int x, int y, COLORREF colour) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return ScreenPixel(point) == colour;
}

TEST(SettingsProgram, TheHelpWindowsStartOpensTheTourAndThePowerJumperSwitchesTheSupply) {
    SettingsProcess program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND help = program.WaitForHelpWindow();
    ASSERT_NE(help, nullptr) << "the help window did not show itself";

    // Enter is Start: the help window goes and the tour opens the "Filter Jumpers" popup pinned.
    ASSERT_TRUE(SettingsProcess::BringToFront(help));
    harness::PressKeys({VK_RETURN});
    HWND filter = program.WaitForWindow("TPopupForm", "Filter Jumpers", harness::Patience);
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(IsWindowVisible(help));
    harness::MovePointer(POINT{2, GetSystemMetrics(SM_CYSCREEN) - 2});
    // Time for the program to take the move and close the popup, as it must not.
    harness::PumpMessages(300);
    EXPECT_TRUE(IsWindowVisible(filter)) << "the tour's popup is not pinned";

    // Next walks on to the other settings circle.
    HWND next = FindWindowExA(filter, nullptr, "Button", "Next");
    ASSERT_NE(next, nullptr);
    harness::ClickAt(CentreOf(next));
    HWND power = program.WaitForWindow("TPopupForm", "Power Selection Jumper", harness::Patience);
    ASSERT_NE(power, nullptr);
    EXPECT_FALSE(IsWindowVisible(filter));

    // The jumper (at 64, 32 on the power panel, 18 x 43, turned a quarter) shows its maroon cap next to VUSB; a
    // click moves it next to VEXT and checks "External Powered".
    HWND panel = FindWindowExA(power, nullptr, "TRadioPanel", nullptr);
    ASSERT_NE(panel, nullptr);
    HWND external = FindWindowExA(panel, nullptr, "Button", "External Powered");
    ASSERT_NE(external, nullptr);
    const COLORREF maroon = RGB(128, 0, 0);
    EXPECT_TRUE(harness::PumpUntil([&] { return ScreenPixelIs(panel, 64 + 2, 32 + 5, maroon); }));
    EXPECT_FALSE(ScreenPixelIs(panel, 64 + 2, 32 + 38, maroon));
    POINT jumper{64 + 9, 32 + 21};
    ClientToScreen(panel, &jumper);
    harness::ClickAt(jumper);
    EXPECT_TRUE(harness::PumpUntil([&] {
        return ScreenPixelIs(panel, 64 + 2, 32 + 38, maroon) && !ScreenPixelIs(panel, 64 + 2, 32 + 5, maroon);
    })) << "the cap did not move next to VEXT";
    EXPECT_TRUE(harness::PumpUntil([&] { return SendMessageA(external, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
        << "\"External Powered\" is not checked";

    // Help, "H&ow to use this program" brings the help window back.
    PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 'h');
    ASSERT_TRUE(harness::PumpUntil([] { return harness::OpenMenu() != nullptr; })) << "the Help menu did not open";
    harness::PressKeys({'O'});
    EXPECT_TRUE(harness::PumpUntil([&] { return IsWindowVisible(help); })) << "the help window did not come back";

    // The program ends with popups pinned.
    EXPECT_TRUE(IsWindowVisible(power));
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(program.EndsCleanlyWithin(10000));
}

TEST(SettingsProgram, EndsThroughTheCloseBox) {
    SettingsProcess program;
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(program.EndsCleanlyWithin(10000));
}

} // namespace
