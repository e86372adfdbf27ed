// Calibration runs on a small test window: channel lists written pass by pass, the controls hidden, the group
// buttons, the two warning boxes answered by the test, and errors inside a pass.
#include "SupporterFixture.h"

#include "harness/MessageBoxCloser.h"
#include "harness/MessageLog.h"
#include "harness/MessagePump.h"

#include "setupctrls/SetupCtrls.h"

#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vcl;
using namespace setupctrls;
using namespace supportertest;
using harness::EventOf;
using harness::LogEntry;

namespace {

// The box tests compare captions and texts whole, so a change of wording in the supporter has to
// be made here too, down to the full stop.
const char* const NotAssignedText = "Error: calibration begun, but OnGetCalibString isn't assigned.";
const char* const NotAssignedCaption = "OnGetCalibString Not Assigned";
const char* const FailureText =
    "Total A/D failure. The card may not be installed, or it may be installed at a different base address.";
const char* const FailureCaption = "Total A/D failure";

// The supporter's handlers as the log records them.
LogEntry Begin() {
    // Built from the same two strings that the logging handlers below pass to Events.Event; if
    // either side changes alone, no comparison with the log matches any more.
    return EventOf("Supporter", "OnBeginCalib");
}
// The channel number is part of the event's name, so comparing entries also checks the order of
// polling: Channel(2) stands for "OnGetCalibString 2".
LogEntry Channel(int channel) {
    return EventOf("Supporter", "OnGetCalibString " + std::to_string(channel));
}
LogEntry StartClicked() {
    return EventOf("Supporter", "OnStartButtonClick");
}
LogEntry StopClicked() {
    return EventOf("Supporter", "OnStopButtonClick");
}
// A pass over the four channels.
const std::vector<LogEntry> WholePass = {Begin(), Channel(0), Channel(1), Channel(2), Channel(3)};

// Two channel groups, each a list with a line per channel, a button and a panel to hide, held in variables as an
// application would hold them.
class CalibrationTest : public ::testing::Test, public SupporterFixture {
protected:
    void SetUp() override {
        Main->Show();
        for (int g = 0; g < 2; ++g) {
            Lists[g] = AddList(g);
            Buttons[g] = new TButton(Main.get());
            Buttons[g]->SetCaption("Begin");
            Buttons[g]->SetParent(Main.get());
            Buttons[g]->SetBounds(10 + 200 * g, 140, 80, 25);
            Hidden[g] = new TPanel(Main.get());
            Hidden[g]->SetParent(Main.get());
            Hidden[g]->SetBounds(10 + 200 * g, 180, 80, 25);
            // The group gets the addresses of the fixture's variables, not the controls
            // themselves, so a test can change Lists[g] in the middle of a run and the supporter
            // sees the new value.
            Groups.push_back(TChannelGroup{&Lists[g], &Buttons[g], &Hidden[g], g});
        }
        // Both handlers only log, so a test can tell from the log which of the two a group
        // button's click is connected to.
        Supporter->OnStartButtonClick = [this](TObject*) { Events.Event("Supporter", "OnStartButtonClick"); };
        Supporter->OnStopButtonClick = [this](TObject*) { Events.Event("Supporter", "OnStopButtonClick"); };
    }

    // Returns the new list without storing it in Lists; the caller decides which variable holds
    // it. Each line starts as "empty", which marks a line that no pass has written. Place 2 puts a
    // third list at x = 410, right of the two from SetUp.
    TListBox* AddList(int place, int lines = 4) {
        auto* list = new TListBox(Main.get());
        list->SetParent(Main.get());
        list->SetBounds(10 + 200 * place, 10, 180, 120);
        for (int i = 0; i < lines; ++i)
            list->Items().Add("empty");
        return list;
    }

    // Every channel answers with its reading; channels listed in good clear ItsAllBad.
    void AnswerChannels(std::vector<int> good) {
        // The flag is only ever cleared here, so one good channel is enough for a pass, and with
        // an empty list it stays as the supporter handed it over. The list is captured by value
        // because the handler outlives this call.
        Supporter->OnGetCalibString = [this, good](TObject* sender, uint8_t channel, bool& itsAllBad) {
            EXPECT_EQ(sender, Supporter);
            Events.Event("Supporter", "OnGetCalibString " + std::to_string(channel));
            for (int g : good)
                if (g == channel)
                    itsAllBad = false;
            // The reading carries the pass number, so a line tells which pass wrote it: channel 1
            // in pass 2 gives "reading 2.1".
            return "reading " + std::to_string(Pass) + "." + std::to_string(channel);
        };
        // Pass goes up before any channel is polled, so all readings of a pass carry the same
        // number. Assigning through the setter also restarts the timer's period if a run is going
        // on.
        Supporter->SetOnBeginCalib([this](TObject*) {
            ++Pass;
            Events.Event("Supporter", "OnBeginCalib");
        });
    }

    // Counts from the start of the test, not from the call: to wait for further passes, callers
    // add to the current Pass. The count goes up when a pass begins, not when it ends.
    bool RunPasses(int passes) {
        return harness::PumpUntil([&] { return Pass >= passes; });
    }

    std::vector<std::string> Lines(TListBox* list) {
        std::vector<std::string> lines;
        for (int i = 0; i < list->Items().Count(); ++i)
            lines.push_back(list->Items()[i]);
        return lines;
    }

    // Groups points into these three arrays, so they have to stay in place for as long as a run
    // uses the groups.
    TListBox* Lists[2] = {};
    TButton* Buttons[2] = {};
    TControl* Hidden[2] = {};
    std::vector<TChannelGroup> Groups;
    harness::MessageLog Events;
    // Stays 0 unless the begin handler in use counts it up; the first counted pass is number 1.
    int Pass = 0;
};

TEST_F(CalibrationTest, GoodReadingsAreWrittenToEveryGroupOnEachPassAndNoBoxOpens) {
    harness::MessageBoxCloser boxes(IDCANCEL);
    // Channel 2 alone is usable, which is enough to keep the failure box away although the other
    // three never clear the flag.
    AnswerChannels({2});
    Supporter->StartCalibration(Groups);
    EXPECT_TRUE(Supporter->Calibrating());
    EXPECT_EQ(Buttons[0]->Caption(), "Stop");
    ASSERT_TRUE(RunPasses(2));
    // No messages are pumped between the wait and these comparisons, so no third pass can
    // overwrite the lines with "reading 3.x".
    const std::vector<std::string> expected = {"Channel 0\treading 2.0", "Channel 1\treading 2.1",
                                               "Channel 2\treading 2.2", "Channel 3\treading 2.3"};
    EXPECT_EQ(Lines(Lists[0]), expected);
    EXPECT_EQ(Lines(Lists[1]), expected);
    EXPECT_FALSE(Hidden[0]->Visible());
    EXPECT_FALSE(Hidden[1]->Visible());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(Supporter->Calibrating());
    // The begin handler comes once per pass, before the first channel.
    std::vector<LogEntry> twoPasses = WholePass;
    twoPasses.insert(twoPasses.end(), WholePass.begin(), WholePass.end());
    // Only the first ten entries are compared, five for each pass; whatever follows them in the
    // log does not matter.
    EXPECT_TRUE(Events.StartsWith(twoPasses));
    Supporter->EndCalibration();
}

TEST_F(CalibrationTest, NoUsableReadingStopsTheTimerAndCancelEndsTheRunWithTheButtonsReset) {
    harness::MessageBoxCloser boxes(IDCANCEL);
    AnswerChannels({});
    Supporter->StartCalibration(Groups);
    ASSERT_TRUE(harness::PumpUntil([&] { return !boxes.Boxes().empty(); }));
    // Three timer periods, in which a pass that should not run would open another box.
    harness::PumpMessages(300);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "no pass runs while the box is up, none after Cancel";
    const auto& box = boxes.Boxes()[0];
    EXPECT_EQ(box.caption, FailureCaption);
    EXPECT_EQ(box.text, FailureText);
    EXPECT_EQ(box.buttons, (std::vector<int>{IDRETRY, IDCANCEL}));
    EXPECT_EQ(box.defaultButton, IDCANCEL);
    EXPECT_EQ(Pass, 1);
    EXPECT_FALSE(Supporter->Calibrating());
    // KillTimer returns zero when there is no such timer, so a false result proves that timer 1
    // had already been stopped.
    EXPECT_FALSE(KillTimer(Supporter->TimerWindow(), 1));
    for (TButton* button : Buttons) {
        EXPECT_EQ(button->Caption(), "Start");
        Events.Clear();
        // SendMessage returns only after the button has handled the click, so the log can be
        // checked without pumping. It is cleared for each button, so that the second cannot pass
        // on the first one's entry.
        SendMessageA(button->Handle(), BM_CLICK, 0, 0);
        EXPECT_TRUE(Events.Holds({StartClicked()}));
    }
    EXPECT_EQ(Lines(Lists[0])[3], "Channel 3\treading 1.3") << "the lines of the failed pass stay";
}

TEST_F(CalibrationTest, RetryRunsAnotherPassAndTheRunGoesOnOnceAReadingIsUsable) {
    harness::MessageBoxCloser boxes(IDRETRY);
    AnswerChannels({});
    Supporter->StartCalibration(Groups);
    ASSERT_TRUE(harness::PumpUntil([&] { return boxes.Boxes().size() >= 2; }));
    // Swaps the answers while the run goes on. Pass is not reset, so the waits below count on from
    // its present value.
    AnswerChannels({0});
    int passes = Pass;
    // Two more begun passes mean that at least one has run to its end with the usable reading.
    ASSERT_TRUE(RunPasses(passes + 2));
    EXPECT_TRUE(Supporter->Calibrating());
    // Leaves room for one box beyond the two waited for, but not for a box on each later pass.
    EXPECT_LE(boxes.Boxes().size(), 3u);
    EXPECT_EQ(Buttons[1]->Caption(), "Stop");
    Supporter->EndCalibration();
}

TEST_F(CalibrationTest, NoChannelsMeansEveryPassEndsInTheFailureBox) {
    harness::MessageBoxCloser boxes(IDRETRY);
    // With no channel to ask, nothing can clear the flag, even though the handler would accept all
    // four channels.
    Supporter->Channels = 0;
    AnswerChannels({0, 1, 2, 3});
    Supporter->StartCalibration(Groups);
    ASSERT_TRUE(harness::PumpUntil([&] { return boxes.Boxes().size() >= 2; }));
    EXPECT_GE(Events.Entries().size(), 2u);
    // The expected list is made as long as the log itself, so a single channel entry anywhere in
    // it fails the comparison, however many passes have run.
    EXPECT_TRUE(Events.Holds(std::vector<LogEntry>(Events.Entries().size(), Begin()))) << "no channel is polled";
    EXPECT_EQ(Lines(Lists[0]), std::vector<std::string>(4, "empty"));
    Supporter->EndCalibration();
}

TEST_F(CalibrationTest, WithoutGroupsTheChannelsArePolledAndNothingElseIsTouched) {
    harness::MessageBoxCloser boxes(IDCANCEL);
    AnswerChannels({1});
    Supporter->StartCalibration({});
    ASSERT_TRUE(RunPasses(1));
    Supporter->EndCalibration();
    EXPECT_TRUE(Events.StartsWith(WholePass));
    EXPECT_EQ(Lines(Lists[0]), std::vector<std::string>(4, "empty"));
    EXPECT_TRUE(Hidden[0]->Visible());
    // "Begin" is the caption from SetUp; a run that touched the button would have left "Stop" or
    // "Start".
    EXPECT_EQ(Buttons[0]->Caption(), "Begin");
    EXPECT_FALSE(Supporter->Calibrating());
}

TEST_F(CalibrationTest, WithoutChangeButtonsTheButtonsStayAsTheyAre) {
    harness::MessageBoxCloser boxes(IDCANCEL);
    Supporter->ChangeButtons = false;
    AnswerChannels({});
    Supporter->StartCalibration(Groups);
    EXPECT_EQ(Buttons[0]->Caption(), "Begin");
    ASSERT_TRUE(harness::PumpUntil([&] { return !boxes.Boxes().empty(); }));
    EXPECT_FALSE(Supporter->Calibrating());
    EXPECT_EQ(Buttons[0]->Caption(), "Begin");
    // SetUp gives the buttons no click handler, so an empty one shows that the run attached
    // neither its start nor its stop handler.
    EXPECT_FALSE(Buttons[0]->OnClick);
}

TEST_F(CalibrationTest, WithoutOnGetCalibStringTheFirstTickWarnsAndEndsTheRun) {
    harness::MessageBoxCloser boxes(IDOK);
    // AnswerChannels is left out on purpose: OnGetCalibString stays unassigned and Pass stays 0,
    // so the wait has to be for the box.
    Supporter->StartCalibration(Groups);
    ASSERT_TRUE(harness::PumpUntil([&] { return !boxes.Boxes().empty(); }));
    // Three timer periods, in which a tick that should not come would warn again.
    harness::PumpMessages(300);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto& box = boxes.Boxes()[0];
    EXPECT_EQ(box.caption, NotAssignedCaption);
    EXPECT_EQ(box.text, NotAssignedText);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(box.defaultButton, IDOK);
    EXPECT_FALSE(Supporter->Calibrating());
    EXPECT_EQ(Buttons[0]->Caption(), "Start");
    EXPECT_TRUE(Hidden[0]->Visible()) << "the pass ended before hiding anything";
}

TEST_F(CalibrationTest, TheGroupsActOnWhateverTheirVariablesHoldAtEachPass) {
    harness::MessageBoxCloser boxes(IDCANCEL);
    AnswerChannels({0});
    Supporter->StartCalibration(Groups);
    ASSERT_TRUE(RunPasses(1));
    TListBox* replacement = AddList(2);
    TListBox* original = Lists[0];
    Lists[0] = replacement;
    // A null list in a group must be passed over, while the group's button and panel remain in the
    // run.
    Lists[1] = nullptr;
    int passes = Pass;
    ASSERT_TRUE(RunPasses(passes + 2));
    Supporter->EndCalibration();
    EXPECT_EQ(Lines(replacement)[0].rfind("Channel 0\treading ", 0), 0u) << Lines(replacement)[0];
    // Takes the pass number out of the old list's first line: from "Channel 0\treading 3.0" the
    // rest is "3.0", and stoi stops at the point and gives 3. A write after the swap would show a
    // number above passes.
    int lastWritten = std::stoi(Lines(original)[0].substr(std::string("Channel 0\treading ").size()));
    EXPECT_LE(lastWritten, passes) << "the old list is no longer written";
}

TEST_F(CalibrationTest, AnErrorInAPassIsReportedWithTheSupporterAsSenderAndTheNextPassRuns) {
    harness::MessageBoxCloser boxes(IDCANCEL);
    AnswerChannels({0});
    // The second group's list has too few lines for four channels.
    Lists[1] = AddList(1, 2);
    Supporter->StartCalibration(Groups);
    ASSERT_TRUE(harness::PumpUntil([&] { return Reports.size() >= 2; }));
    EXPECT_EQ(Reports[0].Sender, Supporter);
    EXPECT_NE(Reports[0].Message.find("List index out of bounds (2)"), std::string::npos) << Reports[0].Message;
    EXPECT_TRUE(Supporter->Calibrating()) << "the flag keeps its value";
    EXPECT_EQ(Lines(Lists[0])[3], "empty") << "the pass stopped where it was";

    // With the list repaired the passes go through.
    Lists[1]->Items().Add("empty");
    Lists[1]->Items().Add("empty");
    int passes = Pass;
    ASSERT_TRUE(RunPasses(passes + 1));
    // Waits for the line itself, because Pass already goes up when a pass begins.
    harness::PumpUntil([&] { return Lines(Lists[1])[3] != "empty"; });
    EXPECT_EQ(Lines(Lists[1])[3].rfind("Channel 3\treading ", 0), 0u);
    Supporter->EndCalibration();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CalibrationTest, AnErrorInTheBeginHandlerIsReportedAndTheRunGoesOn) {
    harness::MessageBoxCloser boxes(IDCANCEL);
    AnswerChannels({0});
    int begins = 0;
    // Replaces the handler from AnswerChannels. The first call throws before counting, so Pass
    // reaches 1 only if a second tick comes. The handler refers to the local begins, so the run
    // has to end before the test returns.
    Supporter->SetOnBeginCalib([&](TObject*) {
        if (++begins == 1)
            throw Exception("the card did not answer");
        ++Pass;
    });
    Supporter->StartCalibration(Groups);
    ASSERT_TRUE(RunPasses(1));
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Sender, Supporter);
    EXPECT_EQ(Reports[0].Message, "the card did not answer");
    Supporter->EndCalibration();
}

TEST_F(CalibrationTest, NoTickRunsWhileATicksErrorIsBeingReported) {
    // The return type is spelled out because the body only throws, and a deduced type would be
    // void.
    Supporter->OnGetCalibString = [](TObject*, uint8_t, bool&) -> std::string {
        throw Exception("the card did not answer");
    };
    // The report keeps a loop of its own running for a while, as the error box does.
    int depth = 0, deepest = 0, reports = 0;
    Application->OnException = [&](TObject* sender, const std::exception&) {
        EXPECT_EQ(sender, Supporter);
        ++reports;
        // The 250 ms loop spans two timer periods of 100 ms. If a tick ran inside it, its error
        // would enter this handler again before depth went back down, and deepest would become 2.
        deepest = std::max(deepest, ++depth);
        harness::PumpMessages(250);
        --depth;
    };
    Supporter->StartCalibration(Groups);
    ASSERT_TRUE(harness::PumpUntil([&] { return reports >= 2; })) << "the run goes on after each report";
    EXPECT_EQ(deepest, 1);
    Supporter->EndCalibration();
}

TEST_F(CalibrationTest, AssigningTheBeginHandlerRestartsTheTimersPeriodWhileARunGoesOn) {
    harness::MessageBoxCloser boxes(IDCANCEL);
    AnswerChannels({0});
    EXPECT_TRUE(Supporter->TimerStarts.empty()) << "no run, no timer";
    Supporter->StartCalibration(Groups);
    ASSERT_TRUE(RunPasses(1));
    // A copy, since the supporter's own list grows with each start of the timer.
    const std::vector<UINT> startsBefore = Supporter->TimerStarts;
    ASSERT_FALSE(startsBefore.empty());

    const int passes = Pass;
    Supporter->SetOnBeginCalib([this](TObject*) { ++Pass; });
    std::vector<UINT> restarted = startsBefore;
    restarted.push_back(100);
    // Nothing is pumped after the assignment, so the one extra start of 100 ms can only come from
    // the setter.
    EXPECT_EQ(Supporter->TimerStarts, restarted) << "a whole period from the assignment on";
    ASSERT_TRUE(RunPasses(passes + 1)) << "the run goes on with the new handler";
    Supporter->EndCalibration();

    // With no run, an assignment only stops the timer.
    const std::vector<UINT> startsAfterTheRun = Supporter->TimerStarts;
    Supporter->SetOnBeginCalib([this](TObject*) { ++Pass; });
    EXPECT_EQ(Supporter->TimerStarts, startsAfterTheRun);
    EXPECT_FALSE(KillTimer(Supporter->TimerWindow(), 1));
}

TEST_F(CalibrationTest, WriteChannelLineAndSetCalibratingWorkOnTheirOwn) {
    // The run is started only to hand over the groups. It is stopped before any message is pumped,
    // so no tick comes, and the groups remain usable for WriteChannelLine afterwards.
    Supporter->StartCalibration(Groups);
    Supporter->SetCalibrating(false);
    Supporter->WriteChannelLine(3, "T");
    EXPECT_EQ(Lines(Lists[0])[3], "Channel 3\tT");
    EXPECT_EQ(Lines(Lists[1])[3], "Channel 3\tT");
    EXPECT_FALSE(KillTimer(Supporter->TimerWindow(), 1));
    Supporter->SetCalibrating(true);
    // Setting the flag twice must not add up: a single false below has to leave no timer behind.
    Supporter->SetCalibrating(true);
    EXPECT_TRUE(Supporter->Calibrating());
    Supporter->SetCalibrating(false);
    EXPECT_FALSE(KillTimer(Supporter->TimerWindow(), 1));
}

TEST_F(CalibrationTest, TheStopHandlerBecomesTheGroupButtonsClickWhileARunGoesOn) {
    AnswerChannels({0});
    Supporter->StartCalibration(Groups);
    // Drops whatever the start has logged; with no pumping before the click, the log can then hold
    // nothing but the click's own entry.
    Events.Clear();
    SendMessageA(Buttons[0]->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(Events.Holds({StopClicked()}));
    Supporter->EndCalibration();
}

TEST_F(CalibrationTest, ARunTakesAtMost256Groups) {
    // One group over the limit is refused with an exception before the run counts as started;
    // exactly 256 is still accepted.
    EXPECT_THROW(Supporter->StartCalibration(std::vector<TChannelGroup>(257)), Exception);
    EXPECT_FALSE(Supporter->Calibrating());
    Supporter->StartCalibration(std::vector<TChannelGroup>(256));
    EXPECT_TRUE(Supporter->Calibrating());
    Supporter->SetCalibrating(false);
}

} // namespace
