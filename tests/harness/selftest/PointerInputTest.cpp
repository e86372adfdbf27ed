/*
 * Checks the harness's mouse moves and clicks from two sides: where the system cursor ends up, and
 * which messages a SolidWindow recorded. Each test puts a 100 x 100 window at screen (300, 300),
 * turns client points into screen points and reads the recording straight after the harness call,
 * without pumping messages itself. The tests therefore rely on a pointer call returning only once
 * the window has handled its messages.
 */
#include "harness/PointerInput.h"

#include "SolidWindow.h"

#include <gtest/gtest.h>

namespace {

const COLORREF White[4] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

TEST(PointerInput, MoveReachesTheWindowAtTheClientPoint) {
    SolidWindow window({300, 300, 400, 400}, White);
    // The window has no frame, so client (30, 40) is screen (300 + 30, 300 + 40) = (330, 340).
    harness::MovePointer(harness::ClientToScreenPoint(window.Handle(), 30, 40));

    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 330);
    EXPECT_EQ(cursor.y, 340);
    ASSERT_FALSE(window.PointerMessages().empty());
    const auto& last = window.PointerMessages().back();
    EXPECT_EQ(last.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(last.client.x, 30);
    EXPECT_EQ(last.client.y, 40);
}

TEST(PointerInput, ClickPressesThenReleasesAtThePoint) {
    SolidWindow window({300, 300, 400, 400}, White);
    harness::ClickAt(harness::ClientToScreenPoint(window.Handle(), 70, 20));

    std::vector<UINT> buttons;
    for (const auto& message : window.PointerMessages()) {
        // Moves are left out, so the test holds however many of them come with the click.
        if (message.message == WM_MOUSEMOVE)
            continue;
        buttons.push_back(message.message);
        EXPECT_EQ(message.client.x, 70);
        EXPECT_EQ(message.client.y, 20);
    }
    EXPECT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST(PointerInput, AMoveToWhereThePointerIsReachesTheWindowAgain) {
    SolidWindow window({300, 300, 400, 400}, White);
    const POINT inside = harness::ClientToScreenPoint(window.Handle(), 50, 50);
    harness::MovePointer(inside);
    const size_t messages = window.PointerMessages().size();
    harness::MovePointer(inside);
    ASSERT_GT(window.PointerMessages().size(), messages);
    EXPECT_EQ(window.PointerMessages().back().message, static_cast<UINT>(WM_MOUSEMOVE));
}

TEST(PointerInput, AMoveOffThisProgramsWindowsLeavesThemAtOnce) {
    SolidWindow window({300, 300, 400, 400}, White);
    harness::MovePointer(harness::ClientToScreenPoint(window.Handle(), 50, 50));
    // (700, 700) lies beyond the window's far corner at (400, 400), so this count must not grow.
    const size_t messages = window.PointerMessages().size();
    // No window of this thread is there to wait for.
    EXPECT_NO_THROW(harness::MovePointer(POINT{700, 700}));
    EXPECT_EQ(window.PointerMessages().size(), messages);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 700);
    EXPECT_EQ(cursor.y, 700);
}

} // namespace
