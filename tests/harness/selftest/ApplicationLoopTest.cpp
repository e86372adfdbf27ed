#include "harness/MessagePump.h"

#include "SolidWindow.h"

#include "vcl/Forms.h"

#include <gtest/gtest.h>

namespace {

const COLORREF Gray[4] = {RGB(128, 128, 128), RGB(128, 128, 128), RGB(128, 128, 128), RGB(128, 128, 128)};

// An idle handler that counts its calls and, like most, lets the loop wait for the next message afterwards.
class CountedIdle {
public:
    CountedIdle() {
        vcl::Application->OnIdle = [this](vcl::TObject*, bool& done) {
            ++calls_;
            done = true;
        };
    }
    ~CountedIdle() { vcl::Application->OnIdle = nullptr; }
    CountedIdle(const CountedIdle&) = delete;
    CountedIdle& operator=(const CountedIdle&) = delete;

    int Calls() const { return calls_; }

private:
    int calls_ = 0;
};

TEST(ApplicationLoop, IdleCallsGoOnWithNoMessageArriving) {
    CountedIdle idle;
    EXPECT_TRUE(harness::PumpUntil([&] { return idle.Calls() >= 3; }, 5000))
        << "the loop stayed asleep after " << idle.Calls() << " idle calls";
}

TEST(ApplicationLoop, DispatchesPostedMessages) {
    SolidWindow window({10, 10, 60, 60}, Gray);
    PostMessageA(window.Handle(), SolidWindow::WM_COUNT_ME, 0, 0);
    EXPECT_TRUE(harness::PumpUntil([&] { return window.PostedCount() == 1; }, 5000));
}

TEST(ApplicationLoop, GivesUpWhenTheConditionNeverHolds) {
    // An idle handler lets the loop wait for messages: the time must run out all the same.
    CountedIdle idle;
    int checks = 0;
    EXPECT_FALSE(harness::PumpUntil(
        [&] {
            ++checks;
            return false;
        },
        100));
    EXPECT_GT(checks, 1) << "the condition is checked again while the loop runs";
}

} // namespace
