/*
 * Drives the harness's pointer functions against a window of the calling thread and checks what
 * that window recorded. A test opens a SolidWindow, turns client points into screen points with
 * ClientToScreenPoint, moves or clicks, and then reads PointerMessages. The tests run no message
 * loop of their own, so a harness call has to get its messages taken and handled before it
 * returns. StaleMoveBack steps into that taking through a message hook and moves the pointer away,
 * which puts ClickAt to the test. The real cursor is used, so a test leaves it wherever its last
 * call put it.
 */
#include "harness/PointerInput.h"

#include "SolidWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The constructor takes an array of exactly four colours; the tests read messages and no pixels,
// so one colour does for all quadrants.
const COLORREF White[4] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

// The buttons' messages a window received, with the client points where they came, moves left out.
std::vector<std::pair<UINT, POINT>> ButtonMessages(const SolidWindow& window) {
    std::vector<std::pair<UINT, POINT>> buttons;
    for (const auto& message : window.PointerMessages())
        if (message.message != WM_MOUSEMOVE)
            buttons.emplace_back(message.message, message.client);
    return buttons;
}

// Once this thread has taken a pointer move to the watched position, puts the pointer back where it was, as a
// program's X11 driver does under load when it turns stale crossing events (from a window just hidden) into a move:
// the move has been taken, and the pointer is somewhere else before the button goes down.
class StaleMoveBack {
public:
    // Active is set before the hook, so Watch finds its object from the first message on. Both
    // points are in screen coordinates.
    StaleMoveBack(POINT watched, POINT back) : FWatched(watched), FBack(back) {
        Active = this;
        FHook = SetWindowsHookExA(WH_GETMESSAGE, &Watch, nullptr, GetCurrentThreadId());
    }
    // The hook goes first and Active after it, the reverse of the constructor. Active holds one
    // object, so two of these must not live at the same time.
    ~StaleMoveBack() {
        UnhookWindowsHookEx(FHook);
        Active = nullptr;
    }
    // A copy would remove the same hook a second time and clear Active under the first object.
    StaleMoveBack(const StaleMoveBack&) = delete;
    StaleMoveBack& operator=(const StaleMoveBack&) = delete;
    bool MovedBack() const { return FMovedBack; }

private:
    // A hook procedure gets no object of its own, so it is static and reaches the test's one
    // through Active. For WH_GETMESSAGE, lParam points to the message being taken.
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
        const MSG& taken = *reinterpret_cast<const MSG*>(lParam);
        // PM_REMOVE matters: a message only peeked at stays in the queue and comes by again. The
        // position compared is the message's own screen point, not where the cursor is now.
        if (code == HC_ACTION && wParam == PM_REMOVE && Active && !Active->FMovedBack &&
            taken.message == WM_MOUSEMOVE && taken.pt.x == Active->FWatched.x && taken.pt.y == Active->FWatched.y) {
            // Set before the cursor moves, so this happens once: a later move to the watched point
            // is left to stand.
            Active->FMovedBack = true;
            SetCursorPos(Active->FBack.x, Active->FBack.y);
        }
        // The message is passed on in either case, so other hooks still see it; Windows ignores
        // the first argument.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline StaleMoveBack* Active = nullptr;
    POINT FWatched;
    POINT FBack;
    HHOOK FHook;
    bool FMovedBack = false;
};

TEST(PointerInput, MoveReachesTheWindowAtTheClientPoint) {
    SolidWindow window({300, 300, 400, 400}, White);
    // The window has no border and its corner is at 300, 300, so client point 30, 40 is screen
    // point 330, 340.
    harness::MovePointer(harness::ClientToScreenPoint(window.Handle(), 30, 40));

    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 330);
    EXPECT_EQ(cursor.y, 340);
    // Stops here when nothing came, since back() on an empty vector is undefined.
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
        // How many moves precede the press is left open; the buttons and their points are not.
        if (message.message == WM_MOUSEMOVE)
            continue;
        buttons.push_back(message.message);
        EXPECT_EQ(message.client.x, 70);
        EXPECT_EQ(message.client.y, 20);
    }
    EXPECT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST(PointerInput, AClickLandsWhereItIsAimedThoughThePointerWasMovedAwayAfterTheMoveThere) {
    SolidWindow window({300, 300, 400, 400}, White);
    // The pointer starts away from the target, and the hook sends it back here: a press gone
    // astray would show 10, 10 instead of 70, 20.
    harness::MovePointer(harness::ClientToScreenPoint(window.Handle(), 10, 10));
    const POINT target = harness::ClientToScreenPoint(window.Handle(), 70, 20);
    StaleMoveBack staleMove(target, harness::ClientToScreenPoint(window.Handle(), 10, 10));
    harness::ClickAt(target);
    // Without this the test could pass although nothing had disturbed the click.
    ASSERT_TRUE(staleMove.MovedBack());

    const auto buttons = ButtonMessages(window);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].first, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(buttons[1].first, static_cast<UINT>(WM_LBUTTONUP));
    for (const auto& [message, client] : buttons) {
        EXPECT_EQ(client.x, 70) << "message " << message;
        EXPECT_EQ(client.y, 20) << "message " << message;
    }
}

TEST(PointerInput, AClickLandsOnTheAimedPixelAnywhereOnTheScreenItsCornersIncluded) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // The window covers the primary screen from 0, 0, so client and screen points are equal and
    // the targets can be compared as they are.
    SolidWindow window({0, 0, width, height}, White);
    // Corners, their neighbours and uneven fractions, where a rounding conversion of coordinates
    // would be a pixel off. On a screen 1920 by 1080, width / 3 and height / 7 give 640, 154.
    const POINT targets[] = {{0, 0},         {width - 1, height - 1}, {width - 1, 0},          {0, height - 1},
                             {1, 1},         {width / 2, height / 2}, {width / 3, height / 7}, {641, 513},
                             {width - 2, 3}, {17, height - 2}};
    for (const POINT& target : targets) {
        SCOPED_TRACE(std::to_string(target.x) + ", " + std::to_string(target.y));
        // One window serves all targets and its record keeps growing, so each round reads only
        // from this count on.
        const size_t before = window.PointerMessages().size();
        // The window's class takes no double clicks: a second press nearby stays a press.
        harness::ClickAt(target);
        std::vector<UINT> buttons;
        for (size_t i = before; i < window.PointerMessages().size(); ++i) {
            const auto& message = window.PointerMessages()[i];
            if (message.message == WM_MOUSEMOVE)
                continue;
            buttons.push_back(message.message);
            EXPECT_EQ(message.client.x, target.x);
            EXPECT_EQ(message.client.y, target.y);
        }
        EXPECT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    }
}

TEST(PointerInput, AMoveToWhereThePointerIsReachesTheWindowAgain) {
    SolidWindow window({300, 300, 400, 400}, White);
    const POINT inside = harness::ClientToScreenPoint(window.Handle(), 50, 50);
    harness::MovePointer(inside);
    const size_t messages = window.PointerMessages().size();
    harness::MovePointer(inside);
    // The position is the same as before, so only a larger count shows that the second move
    // arrived.
    ASSERT_GT(window.PointerMessages().size(), messages);
    EXPECT_EQ(window.PointerMessages().back().message, static_cast<UINT>(WM_MOUSEMOVE));
}

TEST(PointerInput, AMoveOffThisProgramsWindowsLeavesThemAtOnce) {
    SolidWindow window({300, 300, 400, 400}, White);
    harness::MovePointer(harness::ClientToScreenPoint(window.Handle(), 50, 50));
    const size_t messages = window.PointerMessages().size();
    // No window of this thread is there to wait for.
    EXPECT_NO_THROW(harness::MovePointer(POINT{700, 700}));
    // The window ends at 400, 400, so a move to 700, 700 must add nothing to its record.
    EXPECT_EQ(window.PointerMessages().size(), messages);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 700);
    EXPECT_EQ(cursor.y, 700);
}

} // namespace
