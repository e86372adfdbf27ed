// The setup supporter on a real main window: what the first idle call builds, the help window's layout and its one
// showing, design mode, Start and the tour, the dialog keys, the Close buttons and errors on the way.
#include "SupporterFixture.h"

#include "harness/ControlMessages.h"
#include "harness/KeyInput.h"
#include "harness/MessageLog.h"
#include "harness/MessagePump.h"
#include "harness/ScreenCapture.h"
#include "harness/WindowState.h"

#include "setupctrls/SetupCtrls.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace vcl;
using namespace setupctrls;
using namespace supportertest;
using harness::EventOf;
using harness::LogEntry;
using harness::SentTo;

namespace {

// A real board image that logs the tour messages it receives and whether the help window was showing then.
class RecordingBoardImage : public TBoardImage {
public:
    // The name is what tells the images apart in the log, as several of them can write to the same
    // one.
    RecordingBoardImage(TComponent* owner, const std::string& name, TSetupSupporter* supporter,
                        harness::MessageLog& log)
        : TBoardImage(owner), FSupporter(supporter), FLog(log) {
        SetName(name);
    }
    void WndProc(TMessage& message) override {
        if (message.Msg == WM_STARTTOUR) {
            // Both entries are written before the base class handles the message, so they show the
            // state at the moment the tour message arrived. The help window is null until the
            // supporter has built it, which counts as hidden.
            harness::Record(FLog, *this, message);
            THelpForm* help = FSupporter->HelpForm();
            FLog.Event(Name(), help && IsWindowVisible(help->Handle()) ? "help window showing" : "help window hidden");
        }
        TBoardImage::WndProc(message);
    }

private:
    // Neither the supporter nor the log belongs to the image; both are used only when a tour
    // message arrives.
    TSetupSupporter* FSupporter;
    harness::MessageLog& FLog;
};

// What a board image logs of one tour that Start began: the message, sent, after the help window was hidden.
std::vector<LogEntry> TourOf(const std::string& image) {
    // WndProc writes this pair in this order for each message, so a second tour on the same image
    // would add a second pair.
    return {SentTo(image, WM_STARTTOUR, 0, 0), EventOf(image, "help window hidden")};
}

const std::vector<std::pair<UINT, std::string>> TourMessageNames = {{WM_STARTTOUR, "WM_STARTTOUR"}};

TRect ClientOf(TWinControl& control) {
    RECT r;
    GetClientRect(control.Handle(), &r);
    return TRect::FromRECT(r);
}

// SupporterFixture is not itself a test class, so a test that loops over cases can also create
// further ones as local variables, each with a main window and supporter of its own.
class SetupSupporterTest : public ::testing::Test, public SupporterFixture {};

TEST_F(SetupSupporterTest, StartsWithTheDeclaredValuesAndItsTimerWindow) {
    // Built without an owner and without any idle call, so what is read back is the state the
    // constructor leaves.
    TSetupSupporter fresh(nullptr);
    EXPECT_STREQ(fresh.ClassName(), "TSetupSupporter");
    EXPECT_EQ(fresh.CompanyName, "");
    EXPECT_FALSE(fresh.UseCardNameB);
    EXPECT_FALSE(fresh.MultiPort);
    EXPECT_EQ(fresh.Channels, 8);
    EXPECT_TRUE(fresh.ChangeButtons);
    EXPECT_TRUE(fresh.bSeries);
    EXPECT_FALSE(fresh.OnGetCardString);
    EXPECT_FALSE(fresh.ShowHelpPending());
    EXPECT_FALSE(fresh.Calibrating());
    EXPECT_EQ(fresh.HelpForm(), nullptr);
    EXPECT_EQ(fresh.TechForm(), nullptr);
    EXPECT_EQ(fresh.PCIForm(), nullptr);
    EXPECT_EQ(fresh.HeaderLabel(), nullptr);
    // The timer window exists from construction on, long before the timer is started, and stays
    // invisible because it only receives ticks.
    EXPECT_TRUE(IsWindow(fresh.TimerWindow()));
    EXPECT_FALSE(IsWindowVisible(fresh.TimerWindow()));
}

// Covers the build with card listing off, as no OnGetCardString handler is assigned. Everything is
// created in one idle call, after which both windows are still hidden and the help window waits
// for its tick.
TEST_F(SetupSupporterTest, TheFirstIdleCallUnhooksItAndBuildsTheHeaderAndTheWindows) {
    // Taken before the build, so that the last check can count exactly what the build added to the
    // main window.
    int componentsBefore = Main->ComponentCount();
    RunFirstIdle();
    EXPECT_FALSE(Application->OnIdle) << "the idle handler takes itself out";
    EXPECT_TRUE(Reports.empty());

    TLabel* header = Supporter->HeaderLabel();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Owner(), Main.get());
    EXPECT_EQ(header->Parent(), Main.get());
    EXPECT_EQ(header->Name(), "HeaderLabel");
    EXPECT_EQ(header->Caption(), "USB-QUVO-16 Series Settings Program");
    EXPECT_EQ(header->Align(), TAlign::alTop);
    EXPECT_EQ(header->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(header->Font().Name(), "Tahoma");
    EXPECT_EQ(header->Font().Size(), 18);
    EXPECT_EQ(header->Font().Style(), unsigned(fsBold));
    EXPECT_EQ(header->Font().Color(), clBlack);
    EXPECT_EQ(header->BoundsRect().Width(), Main->ClientWidth());

    THelpForm* help = Supporter->HelpForm();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Main->FindComponent("HelpForm"), help);
    EXPECT_EQ(help->Caption(), "Instructions for Settings utility");
    EXPECT_EQ(help->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(help->Position(), TPosition::poMainFormCenter);
    EXPECT_FALSE(help->Visible()) << "it shows itself at the first tick";
    EXPECT_TRUE(Supporter->ShowHelpPending());
    EXPECT_EQ(help->HelpLabel->Caption(), "How to use this program");
    EXPECT_EQ(help->HelpLabel->Align(), TAlign::alTop);
    EXPECT_EQ(help->HelpLabel->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(help->HelpLabel->Font().Name(), "Verdana");
    EXPECT_EQ(help->HelpLabel->Font().Size(), 12);
    EXPECT_EQ(help->HelpLabel->Font().Style(), unsigned(fsBold));
    EXPECT_EQ(help->HelpRich->Name(), "HelpRich");
    EXPECT_TRUE(help->HelpRich->ReadOnly());
    EXPECT_EQ(help->HelpRich->ScrollBars(), TScrollStyle::ssVertical);
    EXPECT_EQ(help->HelpRich->Color(), static_cast<TColor>(RGB(221, 221, 221)));
    EXPECT_EQ(help->HelpRich->Anchors(), unsigned(akLeft | akTop | akRight | akBottom));
    // The last flag is false here because card listing is off; the card window's tests expect the
    // same document with it set to true.
    EXPECT_EQ(help->HelpRich->RichText(), HelpDocument(THelpWording{"Korvel", "USB-QUVO-16", true, true, false}));
    EXPECT_EQ(help->StartButton->Caption(), "Start");
    // Start is both the Default and the Cancel button, so Enter and Esc in the help window do the
    // same as a click on it.
    EXPECT_TRUE(help->StartButton->Default());
    EXPECT_TRUE(help->StartButton->Cancel());
    EXPECT_EQ(help->StartButton->TabOrder(), 0);
    EXPECT_EQ(help->StartButton->Anchors(), unsigned(akBottom));

    TTechForm* tech = Supporter->TechForm();
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(Main->FindComponent("TechForm"), tech);
    EXPECT_EQ(tech->Caption(), "Technical Support");
    EXPECT_EQ(tech->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(tech->Position(), TPosition::poDefault);
    EXPECT_FALSE(tech->Visible());
    EXPECT_EQ(tech->TechMemo->GetText(), SupportText("Korvel", "between 8 am and 5 pm Pacific Time at 1-800-555-0147"));
    EXPECT_TRUE(tech->TechMemo->ReadOnly());
    EXPECT_EQ(tech->TechMemo->ScrollBars(), TScrollStyle::ssVertical);
    EXPECT_EQ(tech->TechMemo->BoundsRect(), TRect::Bounds(0, 0, 305, 89)) << "moved by (-8, -8) in the fitting";
    EXPECT_EQ(tech->TechMemo->Anchors(), unsigned(akLeft | akTop | akRight | akBottom));
    // Centred in the fitted client area: (305 - 73) / 2 = 116. The button's bottom edge, 97 + 25 =
    // 122, is also the client height checked below.
    EXPECT_EQ(tech->CloseButton->BoundsRect(), TRect::Bounds(116, 97, 73, 25));
    EXPECT_EQ(tech->CloseButton->Caption(), "Close");
    EXPECT_TRUE(tech->CloseButton->Cancel());
    EXPECT_FALSE(tech->CloseButton->Default());
    EXPECT_EQ(tech->CloseButton->TabOrder(), 0);
    EXPECT_EQ(tech->CloseButton->Anchors(), unsigned(akBottom));
    EXPECT_EQ(tech->ClientWidth(), 305);
    EXPECT_EQ(tech->ClientHeight(), 122);

    // Card listing is off: no card window, no File-menu entry, no kernel-driver library.
    EXPECT_EQ(Supporter->PCIForm(), nullptr);
    EXPECT_EQ(Main->FindComponent("PCIForm"), nullptr);
    ASSERT_EQ(File->Count(), 1);
    EXPECT_EQ(File->Items(0), Exit);
    // GetModuleHandleA only looks among the modules already loaded and loads nothing itself, so
    // the check cannot bring about what it rules out.
    EXPECT_EQ(GetModuleHandleA("TRELWDM.dll"), nullptr);
    EXPECT_EQ(Main->ComponentCount(), componentsBefore + 3) << "the label and two windows, owned by the main window";
}

TEST_F(SetupSupporterTest, TheFirstIdleCallStartsATenthOfASecondTimerWhoseFirstTickShowsTheHelpWindowOnce) {
    RunFirstIdle();
    // TimerStarts holds the period in milliseconds of every start, so a single element also shows
    // that the timer was started just once.
    EXPECT_EQ(Supporter->TimerStarts, std::vector<UINT>{100});
    THelpForm* help = Supporter->HelpForm();
    bool hiddenWhenTheTickCame = false;
    // The condition sees each message when it is taken from the queue, before its handler has run.
    // That is how the test can record that the help window was still hidden when the tick came and
    // find it shown afterwards.
    ASSERT_TRUE(harness::PumpUntilTaken([&](const MSG& taken) {
        if (taken.message != WM_TIMER || taken.hwnd != Supporter->TimerWindow())
            return false;
        hiddenWhenTheTickCame = !help->Visible();
        return true;
    })) << "no tick came";
    EXPECT_TRUE(hiddenWhenTheTickCame) << "shown by the tick, not before it";
    EXPECT_TRUE(IsWindowVisible(help->Handle()));
    EXPECT_TRUE(GetWindowLongA(help->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetForegroundWindow(), help->Handle()) << "brought to the front";
    EXPECT_FALSE(Supporter->ShowHelpPending());
    // KillTimer fails when no timer with this id runs on the window, so a false result shows that
    // the timer had already stopped.
    EXPECT_FALSE(KillTimer(Supporter->TimerWindow(), 1)) << "the timer stopped after the help tick";
    EXPECT_EQ(Supporter->TimerStarts, std::vector<UINT>{100}) << "and was not started again";

    // Closed with its frame's close box, it stays closed.
    SendMessageA(help->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(help->Handle()));
    // Four timer periods, in which a tick that should not come would show it again.
    harness::PumpMessages(400);
    EXPECT_FALSE(IsWindowVisible(help->Handle()));
}

// Creating the windows takes place in an idle task between the build and the tick. The test
// follows that order: no handle after the idle call, then handles while the showing is still
// pending, then the visible window.
TEST_F(SetupSupporterTest, TheHelpWindowIsMadeHiddenAtTheNextIdleMomentSoThatTheTickOnlyShowsIt) {
    RunFirstIdle();
    THelpForm* help = Supporter->HelpForm();
    // HandleAllocated only asks whether the window exists. Reading Handle here would create it and
    // spoil the check.
    EXPECT_FALSE(help->HandleAllocated()) << "not in the idle call that built the header label";
    ASSERT_TRUE(harness::PumpUntil([help] { return help->HandleAllocated(); }));
    EXPECT_TRUE(Supporter->ShowHelpPending()) << "made before the tick";
    EXPECT_FALSE(IsWindowVisible(help->Handle()));
    ASSERT_TRUE(help->HelpRich->HandleAllocated());
    EXPECT_TRUE(help->StartButton->HandleAllocated());
    EXPECT_TRUE(HelpShows(HelpDocument(THelpWording{"Korvel", "USB-QUVO-16", true, true, false})));
    EXPECT_FALSE(HelpShows(HelpDocument(THelpWording{"Korvel", "USB-QUVO-16", true, false, false})))
        << "a view that gives back any document would pass";

    ASSERT_TRUE(WaitForHelpWindow());
    EXPECT_TRUE(IsWindowVisible(help->HelpRich->Handle()));
    EXPECT_TRUE(Reports.empty());
}

// The build queues an idle task that works on the supporter. Freeing the supporter has to take
// that task out of the queue, or it would run on a deleted object.
TEST_F(SetupSupporterTest, ASupporterFreedBeforeTheIdleTaskItQueuedRanLeavesTheTaskUnrun) {
    RunFirstIdle();
    THelpForm* help = Supporter->HelpForm();
    ASSERT_FALSE(help->HandleAllocated()) << "the task that makes the help window's windows has not run yet";
    delete Supporter;
    // Cleared so that nothing in the fixture goes on using the freed supporter.
    Supporter = nullptr;
    int idleCalls = 0;
    Application->OnIdle = [&](TObject*, bool&) { ++idleCalls; };
    // Idle tasks run before the idle handler: by its second call the freed supporter's task would have run.
    ASSERT_TRUE(harness::PumpUntil([&] { return idleCalls >= 2; }));
    // The handler holds a reference to the local counter, so it must be gone before the test
    // returns.
    Application->OnIdle = nullptr;
    EXPECT_FALSE(help->HandleAllocated()) << "the freed supporter's task ran";
    EXPECT_FALSE(help->Visible());
    EXPECT_TRUE(Reports.empty());
}

TEST_F(SetupSupporterTest, TheHelpWindowsClientAreaIsScaledForThisScreenAndTheViewAndButtonFollow) {
    RunFirstIdle();
    ASSERT_TRUE(WaitForHelpWindow());
    THelpForm* help = Supporter->HelpForm();
    // The expected size is worked out for the screen the test happens to run on, starting from the
    // unscaled client area of 305 x 138.
    TClientSize expected =
        ScaledClientSize(TClientSize{305, 138}, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    TRect client = ClientOf(*help);
    EXPECT_EQ(client.Width(), expected.Width);
    EXPECT_EQ(client.Height(), expected.Height);
    // Before scaling the view filled 305 x 73 at (0, 24) of a 305 x 138 client area, the button 173 x 25 at 8 from
    // the bottom, centred across.
    EXPECT_EQ(help->HelpRich->BoundsRect(), TRect::Bounds(0, 24, expected.Width, expected.Height - 24 - 41));
    TRect start = help->StartButton->BoundsRect();
    EXPECT_EQ(start.Width(), 173);
    EXPECT_EQ(start.Height(), 25);
    EXPECT_EQ(start.Bottom, expected.Height - 8);
    // Centring may round either way when the spare width is odd, hence the tolerance of one pixel.
    EXPECT_LE(std::abs(start.Left - (expected.Width - 173) / 2), 1) << start.Left;
    // The document is interpreted, not shown as its source.
    char text[4096] = "";
    GetWindowTextA(help->HelpRich->Handle(), text, sizeof text);
    EXPECT_EQ(std::string(text).find("\\rtf"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the text begins with the title.
    EXPECT_EQ(std::string(text).rfind("Korvel USB-QUVO-16 Series Settings Program", 0), 0u) << text;
}

// The darkest pixel on the screen in the line of the view that holds this text: the colour of the text's ink, as
// smoothing only ever blends it towards the light background.
COLORREF InkOfLine(TRichEdit& view, const std::string& text) {
    char all[4096] = "";
    GetWindowTextA(view.Handle(), all, sizeof all);
    const size_t index = std::string(all).find(text);
    if (index == std::string::npos) {
        ADD_FAILURE() << "the view does not show \"" << text << "\"";
        return CLR_INVALID;
    }
    POINTL start{}, next{};
    // A rich edit control fills in the point passed in the first parameter and takes the character
    // index in the second.
    SendMessageA(view.Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&start), static_cast<LPARAM>(index));
    // The top of the following line serves as the lower edge of the area to capture, so the line's
    // height need not be known.
    const LRESULT nextLine = SendMessageA(view.Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0) + 1;
    SendMessageA(view.Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&next),
                 SendMessageA(view.Handle(), EM_LINEINDEX, static_cast<WPARAM>(nextLine), 0));
    RECT line{start.x, start.y, start.x + 200, next.y};
    // Treats the rectangle as two points and turns them from the view's client coordinates into
    // the screen coordinates that the capture needs.
    MapWindowPoints(view.Handle(), nullptr, reinterpret_cast<POINT*>(&line), 2);
    harness::Capture pixels = harness::CaptureScreen(line);
    COLORREF darkest = RGB(255, 255, 255);
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            COLORREF c = pixels.PixelAt(x, y);
            // The sum of the three channels serves as brightness. The search starts from white, so
            // white comes back if nothing darker is found.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) <
                GetRValue(darkest) + GetGValue(darkest) + GetBValue(darkest))
                darkest = c;
        }
    return darkest;
}

TEST_F(SetupSupporterTest, TheHelpTitleAndTextAreInTheDocumentsDarkGrey) {
    RunFirstIdle();
    ASSERT_TRUE(WaitForHelpWindow());
    TRichEdit& view = *Supporter->HelpForm()->HelpRich;
    const COLORREF background = RGB(221, 221, 221);
    for (const char* text : {"Korvel USB-QUVO-16 Series Settings Program", "This program will help you"}) {
        COLORREF ink = background;
        // The view may not have been painted yet, and then only its background is found. The
        // condition stores each reading in ink, so after the wait the last one is compared,
        // whether or not the wait succeeded.
        harness::PumpUntil([&] { return (ink = InkOfLine(view, text)) != background; });
        EXPECT_EQ(ink, RGB(64, 64, 64)) << text;
    }
}

TEST_F(SetupSupporterTest, TheCardNameAndSeriesChoicesReachEveryPlaceThatShowsTheCardName) {
    // With card listing on there is no kernel-driver library in this process, so no card is found.
    const struct {
        bool listing;
        bool useCardNameB;
        bool series;
        // The series choice changes both header forms: without it "Series" drops out of the
        // settings title, and "Series Card" out of the message that nothing was found.
        const char* header;
        std::string card;
    } cases[] = {
        {false, false, true, "USB-QUVO-16 Series Settings Program", "USB-QUVO-16"},
        {false, true, true, "USB-QUVO16 Series Settings Program", "USB-QUVO16"},
        {false, false, false, "USB-QUVO-16 Settings Program", "USB-QUVO-16"},
        {true, true, true, "No USB-QUVO16 Series Card Found", "USB-QUVO16"},
        {true, false, false, "No USB-QUVO-16 Found", "USB-QUVO-16"},
        {true, true, false, "No USB-QUVO16 Found", "USB-QUVO16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // The build reads these properties once, in the first idle call, so each row gets a fresh
        // window and sets them before RunFirstIdle.
        SupporterFixture window;
        window.Supporter->UseCardNameB = c.useCardNameB;
        window.Supporter->bSeries = c.series;
        window.Supporter->MultiPort = false;
        // There is no separate switch for listing: having a handler turns it on. Its text is never
        // shown here, because without a library no card is counted.
        if (c.listing)
            window.Supporter->OnGetCardString = [](TObject*, int32_t) { return std::string("a card"); };
        window.RunFirstIdle();
        EXPECT_TRUE(window.Reports.empty());
        EXPECT_EQ(window.Supporter->HeaderLabel()->Caption(), c.header);
        EXPECT_EQ(window.Supporter->HelpForm()->HelpRich->RichText(),
                  HelpDocument(THelpWording{"Korvel", c.card, c.series, false, c.listing}));
        TPCIForm* cards = window.Supporter->PCIForm();
        if (!c.listing) {
            EXPECT_EQ(cards, nullptr);
            EXPECT_EQ(window.File->Count(), 1);
            continue;
        }
        ASSERT_EQ(window.File->Count(), 2);
        EXPECT_EQ(window.File->Items(0)->Caption(), "Display " + c.card + " Cards Installed");
        ASSERT_NE(cards, nullptr);
        EXPECT_EQ(cards->Caption(), c.card + " Cards installed");
        EXPECT_EQ(cards->PCIMemo->GetText(), "No Card Found");
    }
}

TEST_F(SetupSupporterTest, InDesignModeNothingIsBuiltAndNoTimerRuns) {
    Supporter->SetDesigning(true);
    int componentsBefore = Main->ComponentCount();
    // Called directly instead of through the idle handler, so the check for design mode inside
    // BuildWindows itself is what is tested.
    Supporter->BuildWindows();
    EXPECT_EQ(Main->ComponentCount(), componentsBefore);
    EXPECT_EQ(Supporter->HelpForm(), nullptr);
    EXPECT_EQ(Supporter->HeaderLabel(), nullptr);
    EXPECT_FALSE(Supporter->ShowHelpPending());
    EXPECT_FALSE(KillTimer(Supporter->TimerWindow(), 1));
    EXPECT_TRUE(IsWindow(Supporter->TimerWindow()));
}

TEST_F(SetupSupporterTest, StartHidesTheHelpWindowAndStartsTheTourOnTheFirstBoardImageOnly) {
    harness::MessageLog log(TourMessageNames);
    // The panel is added before the images, so the search for a board image has to pass over a
    // child of another kind.
    auto* panel = new TPanel(Main.get());
    panel->SetParent(Main.get());
    auto* first = new RecordingBoardImage(Main.get(), "First", Supporter, log);
    first->SetParent(Main.get());
    auto* second = new RecordingBoardImage(Main.get(), "Second", Supporter, log);
    second->SetParent(Main.get());
    RunFirstIdle();
    ASSERT_TRUE(WaitForHelpWindow());
    THelpForm* help = Supporter->HelpForm();

    // Sent rather than posted, so the click has been handled completely when the call returns.
    SendMessageA(help->StartButton->Handle(), BM_CLICK, 0, 0);
    // Synchronous: the tour has started when the click returns, on the first image alone, with the help window
    // hidden before.
    EXPECT_TRUE(log.Holds(TourOf("First")));
    EXPECT_FALSE(IsWindowVisible(help->Handle()));
    EXPECT_TRUE(Reports.empty());
}

TEST_F(SetupSupporterTest, StartWithoutABoardImageOnlyHidesTheHelpWindow) {
    // A board image that is not a direct child of the main window does not count.
    auto* panel = new TPanel(Main.get());
    panel->SetParent(Main.get());
    harness::MessageLog log(TourMessageNames);
    auto* nested = new RecordingBoardImage(Main.get(), "Nested", Supporter, log);
    // The image is owned by the main window but its parent is the panel. It is the parent that
    // counts, so Start must not find it.
    nested->SetParent(panel);
    RunFirstIdle();
    ASSERT_TRUE(WaitForHelpWindow());
    THelpForm* help = Supporter->HelpForm();
    help->StartButton->Click();
    EXPECT_FALSE(IsWindowVisible(help->Handle()));
    EXPECT_TRUE(log.Holds({}));
    EXPECT_TRUE(Reports.empty());
}

TEST_F(SetupSupporterTest, EnterAndEscInTheHelpWindowRunStartAndEscInTheSupportWindowHidesIt) {
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE("key " + std::to_string(key));
        // Declared before the window, so the log is destroyed after it and the image's reference
        // to it stays valid throughout.
        harness::MessageLog log(TourMessageNames);
        SupporterFixture window;
        auto* image = new RecordingBoardImage(window.Main.get(), "Image", window.Supporter, log);
        image->SetParent(window.Main.get());
        window.RunFirstIdle();
        ASSERT_TRUE(window.WaitForHelpWindow());
        THelpForm* help = window.Supporter->HelpForm();
        // The key has to reach the help window, so the test waits until that window has the focus;
        // the same goes for the support window further down.
        SetForegroundWindow(help->Handle());
        ASSERT_TRUE(harness::PumpUntil([&] { return harness::HasKeyboardFocus(help->Handle()); }));
        harness::TypeKey(key);
        EXPECT_TRUE(log.Holds(TourOf("Image")));
        EXPECT_FALSE(IsWindowVisible(help->Handle()));

        TTechForm* tech = window.Supporter->TechForm();
        tech->Show();
        ASSERT_TRUE(harness::PumpUntil([&] { return harness::HasKeyboardFocus(tech->Handle()); }));
        harness::TypeKey(VK_ESCAPE);
        EXPECT_FALSE(IsWindowVisible(tech->Handle()));
        // The log still holds the one tour from the help window, so Esc in the support window has
        // added nothing.
        EXPECT_TRUE(log.Holds(TourOf("Image"))) << "the support window starts no tour";
    }
}

TEST_F(SetupSupporterTest, TheCloseButtonHidesTheWindowThatHoldsIt) {
    RunFirstIdle();
    TTechForm* tech = Supporter->TechForm();
    tech->Show();
    ASSERT_TRUE(harness::PumpUntil([&] { return harness::Painted(tech->Handle()); }));
    SendMessageA(tech->CloseButton->Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowVisible(tech->Handle()));
    // Only the form that holds the button is hidden; the main window stays as it is.
    EXPECT_TRUE(Main->Visible());

    // A sender that is no control has no window to hide.
    TComponent notAControl(nullptr);
    tech->Show();
    // The handler finds the window to hide through its sender, so it is called directly with one
    // that has no window, and the support window must stay open.
    Supporter->CloseButtonClick(&notAControl);
    EXPECT_TRUE(IsWindowVisible(tech->Handle()));
}

TEST_F(SetupSupporterTest, AnErrorWhileBuildingReachesTheErrorReportAndNothingIsTriedAgain) {
    // A component of the main window already holds the support window's name.
    auto* squatter = new TComponent(Main.get());
    // Component names must be unique within an owner, so the build fails when it gives the support
    // window this name. The help window is built earlier and survives; the start of the timer
    // comes later and is never reached.
    squatter->SetName("TechForm");
    RunFirstIdle();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Sender, Application);
    EXPECT_NE(Reports[0].Message.find("TechForm"), std::string::npos) << Reports[0].Message;
    EXPECT_FALSE(Application->OnIdle);
    EXPECT_NE(Supporter->HelpForm(), nullptr) << "built before the failing step";
    // Nothing is pending because the build broke off before it got that far, so no later tick can
    // show the help window.
    EXPECT_FALSE(Supporter->ShowHelpPending());
    // Four timer periods, in which a tick that should not come would show the help window.
    harness::PumpMessages(400);
    EXPECT_FALSE(Supporter->HelpForm()->Visible()) << "the help window does not show itself";
    EXPECT_EQ(Reports.size(), 1u);
    // The program goes on.
    bool handled = false;
    auto* probe = new TButton(Main.get());
    probe->SetParent(Main.get());
    probe->OnClick = [&](TObject*) { handled = true; };
    // Posted, so the click must come through the message loop, which shows that the loop still
    // works after the error.
    PostMessageA(probe->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(harness::PumpUntil([&] { return handled; }));
}

TEST_F(SetupSupporterTest, AnOwnerThatIsNoFormIsReportedAndNothingIsBuilt) {
    TComponent owner(nullptr);
    auto* orphan = new TSetupSupporter(&owner);
    // BuildWindows is called directly, so the exception comes straight back to the test instead of
    // going through the application's error report.
    EXPECT_THROW(orphan->BuildWindows(), Exception);
    EXPECT_EQ(orphan->HelpForm(), nullptr);
}

} // namespace
