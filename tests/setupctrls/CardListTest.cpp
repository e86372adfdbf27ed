// The installed-cards window and its File-menu entry: built in this process (where no kernel-driver library is
// found, so no card is), and in host processes beside each stand-in TRELWDM.dll.
#include "SupporterFixture.h"
#include "SupporterHostRun.h"

#include "harness/KeyInput.h"
#include "harness/MessagePump.h"
#include "harness/WindowState.h"

#include "setupctrls/SetupCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;
using namespace setupctrls;
using namespace supportertest;

namespace {

// Assigning OnGetCardString is what switches card listing on, so SetUp does it before a test calls
// RunFirstIdle, where the supporter builds its windows. Each request for a card's text is recorded
// in Calls, which lets a test tell "no card was counted" from "the cards were asked for and had no
// text".
class CardListTest : public ::testing::Test, public SupporterFixture {
protected:
    void SetUp() override {
        Supporter->OnGetCardString = [this](TObject* sender, int32_t card) {
            EXPECT_EQ(sender, Supporter);
            Calls.push_back(card);
            return "Card " + std::to_string(card);
        };
    }
    // Card indices in the order the supporter asked for them, counted from 0.
    std::vector<int32_t> Calls;
};

// With no library there is no card count, so the handler is not called, yet the card window is
// still built and shown. The memo, the header label and the help text must then agree that listing
// is on and nothing was found.
TEST_F(CardListTest, WithoutTheLibraryTheCardWindowSaysNoCardFoundAndTheHeaderAgrees) {
    RunFirstIdle();
    EXPECT_TRUE(Reports.empty());
    EXPECT_TRUE(Calls.empty()) << "no count, no card to ask for";
    TPCIForm* cards = Supporter->PCIForm();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(Main->FindComponent("PCIForm"), cards);
    EXPECT_EQ(cards->Caption(), "USB-QUVO-16 Cards installed");
    EXPECT_TRUE(IsWindowVisible(cards->Handle())) << "on screen as soon as it is built";
    EXPECT_EQ(cards->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(cards->Position(), TPosition::poDefault);
    EXPECT_EQ(cards->PCIMemo->GetText(), "No Card Found");
    EXPECT_EQ(cards->PCIMemo->BoundsRect(), TRect::Bounds(0, 0, 305, 89));
    EXPECT_EQ(cards->PCIMemo->Font().Name(), "Tahoma");
    EXPECT_EQ(cards->PCIMemo->Font().Size(), 10);
    EXPECT_EQ(cards->PCIMemo->Font().Style(), unsigned(fsBold));
    EXPECT_TRUE(cards->PCIMemo->ReadOnly());
    EXPECT_EQ(cards->PCIMemo->ScrollBars(), TScrollStyle::ssVertical);
    EXPECT_EQ(cards->PCIMemo->Anchors(), unsigned(akLeft | akTop | akRight | akBottom));
    // Centring 73 in the 305-wide client area would give (305 - 73) / 2 = 116, where the support
    // window has its button; here the left edge is 115.
    EXPECT_EQ(cards->CloseButton->BoundsRect(), TRect::Bounds(115, 97, 73, 25)) << "placed for a 320-wide window";
    EXPECT_TRUE(cards->CloseButton->Cancel());
    EXPECT_EQ(cards->CloseButton->Caption(), "Close");
    EXPECT_EQ(cards->CloseButton->Anchors(), unsigned(akBottom));
    RECT client;
    GetClientRect(cards->Handle(), &client);
    // The client area just encloses its controls: the memo is 305 wide, and the button ends at 97
    // + 25 = 122.
    EXPECT_EQ(client.right, 305);
    EXPECT_EQ(client.bottom, 122);
    EXPECT_EQ(Supporter->HeaderLabel()->Caption(), "No USB-QUVO-16 Series Card Found");
    // The last flag of the wording stands for card listing. It is true here because a handler is
    // assigned, not because a card was found.
    EXPECT_EQ(Supporter->HelpForm()->HelpRich->RichText(),
              HelpDocument(THelpWording{"Korvel", "USB-QUVO-16", true, true, true}));
}

// The match takes the ampersand and the case into account, and with two equal captions the first
// one wins. A bar without a match gets no entry, but the card window must appear all the same and
// no error may be reported.
TEST_F(CardListTest, TheFileEntryGoesIntoTheFirstItemCaptionedExactlyFile) {
    struct Case {
        const char* name;
        std::vector<std::string> bar; // the menu bar's captions; none: no main menu
        int expectedItem;             // where the entry goes, -1 nowhere
    };
    const Case cases[] = {
        {"&File first", {"&File", "&Help"}, 0},     {"&File second", {"&Edit", "&File"}, 1},
        {"two &File items", {"&File", "&File"}, 0}, {"File without the ampersand", {"File", "&Help"}, -1},
        {"&file in lower case", {"&file"}, -1},     {"no main menu", {}, -1},
    };
    for (const Case& c : cases) {
        // The entry is inserted once, during the first idle call, so each case needs a window of
        // its own.
        SupporterFixture window;
        window.Supporter->OnGetCardString = [](TObject*, int32_t) { return std::string("card"); };
        // Takes the fixture's own menu off the window, so that only the captions of the case can
        // match.
        window.Main->SetMenu(nullptr);
        std::vector<TMenuItem*> items;
        if (!c.bar.empty()) {
            auto* menu = new TMainMenu(window.Main.get());
            for (const std::string& caption : c.bar) {
                auto* item = new TMenuItem(window.Main.get());
                item->SetCaption(caption);
                menu->Items()->Add(item);
                // Every item starts with one entry inside. A count of 1 afterwards means the item
                // was left alone and 2 means the new entry went in; finding that entry at index 0
                // shows that it was put before what was there.
                auto* inside = new TMenuItem(window.Main.get());
                inside->SetCaption("Inside " + caption);
                item->Add(inside);
                items.push_back(item);
            }
            window.Main->SetMenu(menu);
        }
        window.RunFirstIdle();
        for (size_t i = 0; i < items.size(); ++i) {
            // With expectedItem at -1 no index matches, so every item of the bar must keep its
            // single entry.
            bool expected = static_cast<int>(i) == c.expectedItem;
            ASSERT_EQ(items[i]->Count(), expected ? 2 : 1) << c.name << ", item " << i;
            if (!expected)
                continue;
            TMenuItem* entry = items[i]->Items(0);
            EXPECT_EQ(entry->Caption(), "Display USB-QUVO-16 Cards Installed") << c.name;
            EXPECT_EQ(entry->Name(), "DisplayPCI") << c.name;
            // The entry is owned by the menu item it went into, not by the main window, and so is
            // freed together with that item.
            EXPECT_EQ(entry->Owner(), items[i]) << c.name;
        }
        ASSERT_NE(window.Supporter->PCIForm(), nullptr) << c.name;
        EXPECT_TRUE(IsWindowVisible(window.Supporter->PCIForm()->Handle())) << c.name;
        EXPECT_TRUE(window.Reports.empty()) << c.name;
    }
}

TEST_F(CardListTest, EscHidesTheCardWindowAndTheFileEntryBringsItBack) {
    RunFirstIdle();
    // The help window shows itself a tenth of a second after the build and takes the front: it comes first.
    ASSERT_TRUE(WaitForHelpWindow());
    TPCIForm* cards = Supporter->PCIForm();
    // Typed keys go to the window with the keyboard focus, so the test waits for the focus to
    // arrive before it types Esc. The Close button is the window's Cancel button, which is why Esc
    // hides the window.
    SetForegroundWindow(cards->Handle());
    ASSERT_TRUE(harness::PumpUntil([&] { return harness::HasKeyboardFocus(cards->Handle()); }));
    harness::TypeKey(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(cards->Handle()));
    // Listing has put its entry in front of Exit, so index 0 is the entry that shows the card
    // window.
    TMenuItem* entry = File->Items(0);
    // A menu choice arrives as WM_COMMAND with a zero high word. Sending it returns only after the
    // handler has run, so the visibility can be checked at once.
    SendMessageA(Main->Handle(), WM_COMMAND, MAKEWPARAM(entry->Command(), 0), 0);
    EXPECT_TRUE(IsWindowVisible(cards->Handle()));
    // The result of the wait is not used: if the window never comes to the front, the expectation
    // below fails and says so.
    harness::PumpUntil([&] { return GetForegroundWindow() == cards->Handle(); });
    EXPECT_EQ(GetForegroundWindow(), cards->Handle()) << "brought to the front";
}

// With the stand-in libraries, each in a host process of its own.
TEST(CardListWithLibrary, ListsTheNonEmptyTextsOfTheCountedCards) {
    const std::string found = "USB-QUVO-16 Series Settings Program";
    const std::string notFound = "No USB-QUVO-16 Series Card Found";
    const std::vector<std::string> none = {"No Card Found"};
    struct Case {
        const char* name;
        const char* variant;
        std::vector<std::string> texts;
        const char* calls;
        std::vector<std::string> memo;
        std::string header;
    };
    // The number of requests comes from the library's count and not from the number of texts:
    // "complete" counts three cards, so a single text still gives the calls 0,1,2. The header says
    // found as soon as one text is not empty; three empty texts give three calls but the same memo
    // and header as a count of 0.
    const Case cases[] = {
        {"three cards, the second empty", "complete", {"Card A", "", "Card C"}, "0,1,2", {"Card A", "Card C"}, found},
        {"three cards, all empty", "complete", {"", "", ""}, "0,1,2", none, notFound},
        {"a text with a line break", "complete", {"Line 1|Line 2"}, "0,1,2", {"Line 1", "Line 2"}, found},
        {"count 0", "no-cards", {"Card A"}, "", none, notFound},
        {"negative count", "negative-count", {"Card A"}, "", none, notFound},
        {"library without GetNumCards", "without-GetNumCards", {"Card A"}, "", none, notFound},
        {"no library", "", {"Card A"}, "", none, notFound},
        {"incomplete library, counted all the same",
         "without-RelOutPortDWord",
         {"Card A", "Card B", "Card C"},
         "0,1,2",
         {"Card A", "Card B", "Card C"},
         found},
    };
    for (const Case& c : cases) {
        supporterhost::Report report = supporterhost::RunWithCards(c.variant, c.texts);
        EXPECT_EQ(supporterhost::Value(report, "calls"), c.calls) << c.name;
        EXPECT_EQ(supporterhost::Values(report, "memo"), c.memo) << c.name;
        EXPECT_EQ(supporterhost::Value(report, "header"), c.header) << c.name;
        EXPECT_EQ(supporterhost::Value(report, "caption"), "USB-QUVO-16 Cards installed") << c.name;
        EXPECT_EQ(supporterhost::Value(report, "visible"), "1") << c.name;
        // The entry is added whether or not a card was found, so this holds for every case, and it
        // stands before the Exit item.
        EXPECT_EQ(supporterhost::Values(report, "menu"),
                  (std::vector<std::string>{"Display USB-QUVO-16 Cards Installed", "&Exit"}))
            << c.name;
        EXPECT_EQ(supporterhost::Value(report, "reshown"), "1") << c.name;
        EXPECT_TRUE(supporterhost::Values(report, "error").empty()) << c.name;
    }
}

// The handler fails for the card at index 1, so card 2 is not asked for and the header is not set.
// The exception ends up in the application's error report instead of ending the host.
TEST(CardListWithLibrary, AnErrorFromTheCardHandlerReachesTheErrorReportAndTheProgramGoesOn) {
    supporterhost::Report report = supporterhost::RunWithCards("complete", {"Card A", "<throw>", "Card C"});
    EXPECT_EQ(supporterhost::Values(report, "error"), std::vector<std::string>{"no answer from card 1"});
    EXPECT_EQ(supporterhost::Value(report, "calls"), "0,1") << "the listing stops at the error";
    EXPECT_EQ(supporterhost::Value(report, "header"), "") << "the steps after the failing one do not run";
    // The card window is already on screen when the cards are asked for, so the failure leaves it
    // visible.
    EXPECT_EQ(supporterhost::Value(report, "visible"), "1");
}

} // namespace
