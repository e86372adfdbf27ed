// The application's idle handler and its error report as handlers use them.
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Runs the loop until it has called the idle handler (or a bound is reached).
void RunUntilIdle(const bool& idleCalled) {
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
    Application->OnIdle = [&, label](TObject* sender, bool& done) {
        ++calls;
        idleCalled = true;
        static_cast<TApplication*>(sender)->OnIdle = nullptr;
        seen.push_back(label);
        done = false;
    };
    RunUntilIdle(idleCalled);
    // A thread timer wakes the loop from its wait after each idle moment.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, nullptr);
    for (int i = 0; i < 6; ++i)
        Application->HandleMessage();
    KillTimer(nullptr, timer);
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
    Application->HandleException(Exception("from nowhere in particular"));
    Application->OnException = nullptr;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, &reporter);
    EXPECT_EQ(reports[0].second, "from a component");
    EXPECT_EQ(reports[1].first, Application);
}

} // namespace
