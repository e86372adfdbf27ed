/*
 * Checks what the harness says about live windows: whether they have painted, whether they have
 * the keyboard focus, and which popup menu is open. The tests change the state with plain Windows
 * calls, then ask at once or pump messages until the answer turns. They need an interactive
 * desktop on which SetForegroundWindow takes effect.
 */
#include "harness/WindowState.h"

#include "harness/MessagePump.h"
#include "harness/ProgramProcess.h"

#include "ChildProgram.h"
#include "SolidWindow.h"

#include <gtest/gtest.h>

namespace {

const COLORREF Gray[4] = {RGB(128, 128, 128), RGB(128, 128, 128), RGB(128, 128, 128), RGB(128, 128, 128)};

TEST(WindowState, PaintedOnceTheWindowAndEveryWindowInsideItHavePainted) {
    SolidWindow window({40, 40, 140, 140}, Gray);
    HWND inner = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, window.Handle(), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(harness::Painted(window.Handle())) << "the new child has not painted yet";
    // UpdateWindow sends WM_PAINT directly to the child, so no pumping is needed before the next
    // check.
    UpdateWindow(inner);
    EXPECT_TRUE(harness::Painted(window.Handle()));

    // This only marks the area as due for painting; the window counts as unpainted until the pump
    // delivers WM_PAINT.
    InvalidateRect(window.Handle(), nullptr, FALSE);
    EXPECT_FALSE(harness::Painted(window.Handle()));
    EXPECT_TRUE(harness::PumpUntil([&] { return harness::Painted(window.Handle()); }));

    ShowWindow(window.Handle(), SW_HIDE);
    EXPECT_FALSE(harness::Painted(window.Handle())) << "a hidden window shows nothing";
}

TEST(WindowState, KeyboardFocusFollowsTheForegroundWindowOfThisProgramOrAnother) {
    SolidWindow ours({40, 40, 140, 140}, Gray);
    SetForegroundWindow(ours.Handle());
    EXPECT_TRUE(harness::PumpUntil([&] { return harness::HasKeyboardFocus(ours.Handle()); }));

    harness::ProgramProcess program(
        harness::Quoted(harness::BesideTestExecutable("harness_child_program.exe")) + " window Focused", "");
    HWND theirs = program.WaitForWindow(ChildWindowClass, "Focused", harness::Patience);
    ASSERT_NE(theirs, nullptr);
    EXPECT_FALSE(harness::HasKeyboardFocus(theirs)) << "shown without being activated";
    // Windows lets a process hand over the foreground while it holds it itself, so the earlier
    // step with our own window matters here.
    SetForegroundWindow(theirs);
    EXPECT_TRUE(harness::PumpUntil([&] { return harness::HasKeyboardFocus(theirs); }));
    EXPECT_FALSE(harness::HasKeyboardFocus(ours.Handle()));
}

TEST(WindowState, OpenMenuIsThePopupMenuWhileItIsOpen) {
    SolidWindow window({40, 40, 140, 140}, Gray);
    SetForegroundWindow(window.Handle());
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&Item");
    EXPECT_EQ(harness::OpenMenu(), nullptr);
    // The menu runs a loop of its own; a timer looks at the screen from inside it and closes the menu.
    static HWND seen;
    // A timer procedure cannot be a capturing lambda, so the result travels through a static,
    // cleared here in case the test is repeated in one process.
    seen = nullptr;
    // Without a window the system picks the timer's id, so the returned value is the one KillTimer
    // needs.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        if (!seen && (seen = harness::OpenMenu()) != nullptr)
            EndMenu();
    });
    // Does not return until the menu is closed, which the timer does as soon as it has seen it.
    TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, window.Handle(), nullptr);
    KillTimer(nullptr, timer);
    DestroyMenu(menu);
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(harness::PumpUntil([] { return harness::OpenMenu() == nullptr; })) << "closed again";
}

} // namespace
