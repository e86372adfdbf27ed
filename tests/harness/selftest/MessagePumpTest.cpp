/*
 * Exercises the message pump with real posted messages and timers on a test window. The counts the
 * window keeps show that a message was dispatched, not just removed from the queue, and conditions
 * that cannot hold show that waiting ends.
 */
#include "harness/MessagePump.h"

#include "SolidWindow.h"

#include <gtest/gtest.h>

namespace {

const COLORREF Gray[4] = {RGB(128, 128, 128), RGB(128, 128, 128), RGB(128, 128, 128), RGB(128, 128, 128)};

TEST(MessagePump, DispatchesPostedMessages) {
    SolidWindow window({10, 10, 60, 60}, Gray);
    PostMessageA(window.Handle(), SolidWindow::WM_COUNT_ME, 0, 0);
    PostMessageA(window.Handle(), SolidWindow::WM_COUNT_ME, 0, 0);
    // Zero milliseconds is still enough, as PumpUntil dispatches before it looks at the deadline.
    harness::PumpMessages(0);
    EXPECT_EQ(window.PostedCount(), 2);
}

TEST(MessagePump, PumpUntilWaitsForATimer) {
    SolidWindow window({10, 10, 60, 60}, Gray);
    ASSERT_NE(SetTimer(window.Handle(), 1, 30, nullptr), 0u);
    EXPECT_TRUE(harness::PumpUntil([&] { return window.TimerTicks() > 0; }, 5000));
    KillTimer(window.Handle(), 1);
}

TEST(MessagePump, PumpUntilGivesUpWhenTheConditionNeverHolds) {
    int checks = 0;
    EXPECT_FALSE(harness::PumpUntil(
        [&] {
            ++checks;
            return false;
        },
        50));
    // The first check comes before any waiting, so only a second one proves that the loop went
    // round.
    EXPECT_GT(checks, 1) << "the condition is checked again while waiting";
}

TEST(MessagePump, DispatchPendingDispatchesWhatIsQueued) {
    SolidWindow window({10, 10, 60, 60}, Gray);
    PostMessageA(window.Handle(), SolidWindow::WM_COUNT_ME, 0, 0);
    harness::DispatchPending();
    EXPECT_EQ(window.PostedCount(), 1);
}

TEST(MessagePump, PumpUntilTakenWaitsForTheMessageAndDispatchesIt) {
    SolidWindow window({10, 10, 60, 60}, Gray);
    ASSERT_NE(SetTimer(window.Handle(), 1, 30, nullptr), 0u);
    EXPECT_TRUE(harness::PumpUntilTaken(
        [&](const MSG& taken) { return taken.message == WM_TIMER && taken.hwnd == window.Handle(); }));
    KillTimer(window.Handle(), 1);
    EXPECT_GT(window.TimerTicks(), 0) << "dispatched as well as taken";
    // Nothing here posts this message, so the wait has to run out.
    EXPECT_FALSE(harness::PumpUntilTaken([](const MSG& taken) { return taken.message == WM_APP + 99; }, 50));
}

} // namespace
