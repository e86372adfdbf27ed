// The application's idle handler, its idle tasks and its error report as handlers use them.
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

#include "harness/MessagePump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace vcl;

namespace {

// Runs the loop until it has called the idle handler (or a bound is reached).
void RunUntilIdle(const bool& idleCalled) {
    // Gives the loop a message to take, so it need not wait for one when the thread has no window.
    // The flag is passed by reference because the handler sets it while the loop here is running.
    // Reaching the bound is no failure in itself; the caller's count of calls shows it.
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    for (int i = 0; i < 1000 && !idleCalled; ++i)
        Application->HandleMessage();
}

TEST(IdleHandler, MayTakeItselfOutWhileItRunsAndIsNotCalledAgain) {
    int calls = 0;
    bool idleCalled = false;
    std::vector<std::string> seen;
    // The handler's captured state must still be there after it cleared the slot it was called from.
    std::string label = "idle handler state";
    // The label is captured by value, so it lives inside the handler's own closure; the rest are
    // references to the test's locals.
    Application->OnIdle = [&, label](TObject* sender, bool& done) {
        ++calls;
        idleCalled = true;
        // Clearing the slot lets go of the function stored there. The line after it reads the
        // captured label, which works only if the application keeps the running handler alive
        // until it returns.
        static_cast<TApplication*>(sender)->OnIdle = nullptr;
        seen.push_back(label);
        // Asks for more idle time, so a handler still in place would be called again straight away
        // and the count would exceed 1.
        done = false;
    };
    RunUntilIdle(idleCalled);
    // A thread timer wakes the loop from its wait after each idle moment.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, nullptr);
    // These passes give the loop several idle moments in which a handler wrongly kept would be
    // called a second time.
    for (int i = 0; i < 6; ++i)
        Application->HandleMessage();
    KillTimer(nullptr, timer);
    // KillTimer does not remove a WM_TIMER already in the queue, so what is left is handled here
    // and does not reach the next test.
    Application->ProcessMessages();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"idle handler state"});
    EXPECT_FALSE(Application->OnIdle);
}

TEST(ErrorReport, NamesTheSenderItIsGivenAndTheApplicationOtherwise) {
    TComponent reporter(nullptr);
    std::vector<std::pair<TObject*, std::string>> reports;
    Application->OnException = [&](TObject* sender, const std::exception& error) {
        reports.emplace_back(sender, error.what());
    };
    Application->HandleException(&reporter, Exception("from a component"));
    // With no sender given, the application puts itself in that place, as the last check shows.
    Application->HandleException(Exception("from nowhere in particular"));
    // The application outlives this test, and the handler holds a reference to the local vector,
    // so it must be taken out before the test ends.
    Application->OnException = nullptr;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, &reporter);
    EXPECT_EQ(reports[0].second, "from a component");
    EXPECT_EQ(reports[1].first, Application);
}

TEST(IdleTasks, RunOnceInOrderBeforeTheIdleHandlerAndATaskQueuedMeanwhileWaitsForTheNextIdleMoment) {
    std::vector<std::string> events;
    Application->QueueIdleTask(nullptr, [&] {
        events.push_back("first");
        // Queued while the tasks are being run, so it waits. The first idle moment gives "first",
        // "second", "idle"; the next gives "queued by a task", "idle".
        Application->QueueIdleTask(nullptr, [&] { events.push_back("queued by a task"); });
    });
    Application->QueueIdleTask(nullptr, [&] { events.push_back("second"); });
    Application->OnIdle = [&](TObject*, bool&) {
        events.push_back("idle");
        // The fifth event is the second "idle". The handler then takes itself out, which is also
        // what ends the pumping below.
        if (events.size() > 4)
            Application->OnIdle = nullptr;
    };
    harness::PumpUntil([&] { return !Application->OnIdle; });
    // Needed if the pumping gave up before the handler removed itself, since the handler refers to
    // this test's locals.
    Application->OnIdle = nullptr;
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "idle", "queued by a task", "idle"}));
}

TEST(IdleTasks, ATaskQueuedByTheIdleHandlerRunsOnceWhatTheHandlerMadePendingIsPainted) {
    TForm form(nullptr);
    form.SetBounds(50, 50, 300, 200);
    form.Show();
    bool queued = false;
    bool ran = false;
    bool paintedBefore = false;
    Application->OnIdle = [&](TObject*, bool&) {
        // The handler is called at each idle moment but must invalidate and queue just once, or it
        // would keep making new paints pending.
        if (queued)
            return;
        queued = true;
        // As a handler that builds something new on a window does: a paint is now pending.
        InvalidateRect(form.Handle(), nullptr, TRUE);
        Application->QueueIdleTask(nullptr, [&] {
            ran = true;
            // GetUpdateRect returns zero when nothing waits to be painted, and the FALSE keeps the
            // call from erasing the background. True here therefore means that the paint came
            // before the task.
            paintedBefore = !GetUpdateRect(form.Handle(), nullptr, FALSE);
        });
    };
    harness::PumpUntil([&] { return ran; });
    Application->OnIdle = nullptr;
    ASSERT_TRUE(ran);
    EXPECT_TRUE(paintedBefore) << "the task ran before the paint that the handler made pending";
}

TEST(IdleTasks, CancellingDropsOnlyThatOwnersTasksAndAnErrorIsReportedWithTheOwnerAsSender) {
    TComponent kept(nullptr);
    TComponent dropped(nullptr);
    std::vector<std::string> events;
    std::vector<std::pair<TObject*, std::string>> reports;
    Application->OnException = [&](TObject* sender, const std::exception& error) {
        reports.emplace_back(sender, error.what());
    };
    Application->QueueIdleTask(&dropped, [&] { events.push_back("dropped"); });
    // The exception must not escape the loop or stop the tasks behind it: it goes to OnException
    // with the task's owner as sender, and the next task still runs.
    Application->QueueIdleTask(&kept, [&] { throw Exception("task failed"); });
    Application->QueueIdleTask(&kept, [&] { events.push_back("after the failed one"); });
    Application->QueueIdleTask(&dropped, [&] { events.push_back("dropped too"); });
    // Called before any message is handled, so neither of this owner's tasks can have run yet.
    // They stand first and last in the queue, with the other owner's two between them, which must
    // stay and keep their order.
    Application->CancelIdleTasks(&dropped);
    // The first event ends the wait. The failing task stands before the one that records it, so
    // its report is already in by then.
    harness::PumpUntil([&] { return !events.empty(); });
    Application->OnException = nullptr;
    EXPECT_EQ(events, std::vector<std::string>{"after the failed one"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, &kept);
    EXPECT_EQ(reports[0].second, "task failed");
}

} // namespace
