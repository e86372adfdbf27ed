// The circles' type menus and entries in the window's real menu bar, the entries' check marks and clicks, and the
// popups' Previous, Next and Done buttons that walk a type menu.
#include "HighlightFixture.h"

#include "harness/MessagePump.h"
#include "harness/PointerInput.h"

using namespace vcl;
using namespace setupctrls;
using highlighttest::HighlightFixture;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class HighlightMenusTest : public HighlightFixture {};

// Settings looks for Calibration, Options or Help, Calibration for Options or Help, and Options
// for Help; the new menu goes before the first of these in the bar. With circles added as options,
// calibration, settings, Options goes before Help, Calibration before Options and Settings before
// Calibration, so the result doesn't depend on the order of creation.
TEST_F(HighlightMenusTest, ATypeMenuGoesBeforeTheFirstMenuThatFollowsItOrAtTheEnd) {
    using Captions = std::vector<std::string>;
    const struct {
        const char* name;
        Captions bar;
        std::vector<THighlightType> circles;
        Captions expected;
    } cases[] = {
        {"settings before Help", {"&File", "&Help"}, {htSettings}, {"&File", "&Settings", "&Help"}},
        {"all three in their order",
         {"&File", "&Help"},
         {htOptions, htCalibration, htSettings},
         {"&File", "&Settings", "&Calibration", "&Options", "&Help"}},
        {"settings before Calibration",
         {"&File", "&Calibration", "&Help"},
         {htSettings},
         {"&File", "&Settings", "&Calibration", "&Help"}},
        {"settings before an Options created earlier",
         {"&File"},
         {htOptions, htSettings},
         {"&File", "&Settings", "&Options"}},
        {"calibration appended without Options or Help", {"&File"}, {htCalibration}, {"&File", "&Calibration"}},
        {"before the first such item wherever it stands",
         {"&Help", "&File"},
         {htOptions},
         {"&Options", "&Help", "&File"}},
        {"captions compare exactly", {"&File", "Help", "&help"}, {htSettings}, {"&File", "Help", "&help", "&Settings"}},
        {"an existing type menu is used", {"&File", "&Options", "&Help"}, {htOptions}, {"&File", "&Options", "&Help"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts a fresh window for every row, since a type menu left by the previous one would be
        // found and used again.
        Rebuild();
        SetBar(c.bar);
        for (size_t i = 0; i < c.circles.size(); ++i)
            AddCircle("Circle" + std::to_string(i), "Part " + std::to_string(i), c.circles[i],
                      Slot(static_cast<int>(i)));
        ShowBoard();
        EXPECT_EQ(BarCaptions(), c.expected);
    }
}

// Counts up from 1 until prefix plus number is free among all components the form owns, whatever
// their class. With Options1 and OPTIONS2 taken the menu becomes Options3; with only Calibration2
// taken it becomes Calibration1, as gaps are filled. An entry's prefix is its title without the
// ampersand and spaces, or N when no letter is left.
TEST_F(HighlightMenusTest, NamesTakeTheSmallestNumberThatNoComponentOfTheWindowHasIgnoringCase) {
    const struct {
        std::vector<std::string> existing;
        THighlightType type;
        const char* title;
        const char* typeMenuName;
        const char* entryName;
    } cases[] = {
        {{}, htSettings, "Power Selection Jumper", "Settings1", "PowerSelectionJumper1"},
        {{"settings1"}, htSettings, "Filter Jumpers", "Settings2", "FilterJumpers1"},
        {{"Options1", "OPTIONS2"}, htOptions, "LED", "Options3", "LED1"},
        {{"led1", "Calibration2"}, htCalibration, "LED", "Calibration1", "LED2"},
        {{}, htOptions, "&USB Connector", "Options1", "USBConnector1"},
        // A title with no letter to name the entry by.
        {{}, htSettings, "12", "Settings1", "N1"},
        {{"n1"}, htSettings, "+5 / 0", "Settings1", "N2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Rebuild();
        // Plain components, not menu items, take the names. They have to exist before the board is
        // shown, so that the numbering meets them.
        for (const std::string& name : c.existing)
            (new TComponent(form))->SetName(name);
        AddCircle("Circle", c.title, c.type, Slot(0));
        ShowBoard();

        // Has to match the captions the control gives its type menus, ampersand included, because
        // the lookup below goes by caption.
        const char* typeCaption = c.type == htOptions    ? "&Options"
                                  : c.type == htSettings ? "&Settings"
                                                         : "&Calibration";
        TMenuItem* entry = EntryOf(typeCaption, c.title);
        ASSERT_NE(entry, nullptr);
        TMenuItem* typeMenu = entry->Parent();
        EXPECT_EQ(typeMenu->Name(), c.typeMenuName);
        EXPECT_EQ(entry->Name(), c.entryName);
        // Ownership by the form is what lets FindComponent find the menus by name and makes their
        // names count when the next number is sought.
        EXPECT_EQ(typeMenu->Owner(), form);
        EXPECT_EQ(entry->Owner(), form);
        EXPECT_EQ(form->FindComponent(c.entryName), entry);
        EXPECT_EQ(EntryCaptions(typeCaption), std::vector<std::string>{c.title}) << "the caption is the title as is";
    }
}

// A group is formed by equal title and equal type, with case counting: C differs by a small letter
// and D by its type, so each of them gets an entry of its own.
TEST_F(HighlightMenusTest, AGroupSharesOneEntryThatOpensAndClosesThePopupWhicheverMemberOwnsIt) {
    TBoardHighlight* a = AddCircle("A", "Filter", htSettings, Slot(0));
    TBoardHighlight* b = AddCircle("B", "Filter", htSettings, Slot(1));
    AddCircle("C", "filter", htSettings, Slot(2));
    AddCircle("D", "Filter", htOptions, Slot(3));
    ShowBoard();
    EXPECT_EQ(EntryCaptions("&Settings"), (std::vector<std::string>{"Filter", "filter"}));
    EXPECT_EQ(EntryCaptions("&Options"), (std::vector<std::string>{"Filter"}));

    // B makes the group's popup; the entry belongs to A, which registered first.
    b->Perform(CM_MOUSEENTER, 0, 0);
    // Done hides the window but B keeps it. Choosing the entry below therefore has to reopen B's
    // popup rather than let A make a second one.
    PressButton(b->Popup(), "DoneButton");
    TMenuItem* entry = EntryOf("&Settings", "Filter");
    ChooseMenuItem(entry);
    EXPECT_EQ(GroupState({a, b}), "Pinned");
    EXPECT_EQ(OwnerOf({a, b}), b);
    EXPECT_EQ(a->Popup(), nullptr);
    EXPECT_EQ(Popups().size(), 1u);

    // The same entry now closes the popup, although the circle the entry belongs to doesn't own
    // it.
    ChooseMenuItem(entry);
    EXPECT_EQ(GroupState({a, b}), "Idle");
}

// The check mark stands for a pinned popup, not for a visible one. That decides what a choice
// does: unchecked it pins, checked it closes.
TEST_F(HighlightMenusTest, ChoosingTheEntryPinsAPopupShownByHoverAndChoosingItCheckedClosesIt) {
    TBoardHighlight* a = AddCircle("A", "Filter", htSettings, Slot(0));
    ShowBoard();
    harness::MovePointer(CentreOf(a));
    TPopupForm* popup = a->Popup();
    ASSERT_NE(popup, nullptr);
    TMenuItem* entry = EntryOf("&Settings", "Filter");
    EXPECT_FALSE(MenuChecked(entry)) << "shown by hover only";

    ChooseMenuItem(entry);
    EXPECT_EQ(GroupState({a}), "Pinned");
    EXPECT_EQ(a->Popup(), popup);
    EXPECT_TRUE(MenuChecked(entry));
    // Leaving the circle would close a popup that is merely shown by hover, so this tells a pinned
    // one apart.
    harness::MovePointer(AwayOnBoard());
    EXPECT_EQ(GroupState({a}), "Pinned");

    ChooseMenuItem(entry);
    EXPECT_EQ(GroupState({a}), "Idle");
    EXPECT_FALSE(MenuChecked(entry));
}

// The walk goes by the entries of one type menu and wraps: Next from Charlie, the last, gives
// Alpha, and Previous from Alpha gives Charlie. Delta is created between Bravo and Charlie but has
// its entry under Options, so it is skipped.
TEST_F(HighlightMenusTest, PreviousAndNextWalkTheirTypeMenuAroundBothEnds) {
    const struct {
        const char* start;
        const char* button;
        const char* reached;
    } cases[] = {
        {"Alpha", "NextButton", "Bravo"},       {"Bravo", "NextButton", "Charlie"},
        {"Charlie", "NextButton", "Alpha"},     {"Alpha", "PreviousButton", "Charlie"},
        {"Charlie", "PreviousButton", "Bravo"}, {"Bravo", "PreviousButton", "Alpha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.button);
        Rebuild();
        // An options circle between them stays out of the settings circles' walk.
        std::vector<TBoardHighlight*> circles = {
            AddCircle("Alpha", "Alpha", htSettings, Slot(0)), AddCircle("Bravo", "Bravo", htSettings, Slot(1)),
            AddCircle("Delta", "Delta", htOptions, Slot(2)), AddCircle("Charlie", "Charlie", htSettings, Slot(3))};
        ShowBoard();
        // Opening through the menu starts the walk from a pinned popup, and the circle reached has
        // to end up pinned too.
        ChooseMenuItem(EntryOf("&Settings", c.start));
        auto* start = dynamic_cast<TBoardHighlight*>(form->FindComponent(c.start));
        ASSERT_EQ(GroupState({start}), "Pinned");

        PressButton(start->Popup(), c.button);
        // Checks all four circles, so that a start left open or a Delta opened by mistake fails as
        // well.
        for (TBoardHighlight* circle : circles)
            EXPECT_EQ(GroupState({circle}), circle->Name() == c.reached ? "Pinned" : "Idle") << circle->Name();
    }
}

// With one entry the walk wraps round to where it began. The entry under Options doesn't count, as
// it belongs to another type menu.
TEST_F(HighlightMenusTest, WithASingleEntryPreviousAndNextCloseAndReopenTheSamePopupPinned) {
    for (const char* button : {"PreviousButton", "NextButton"}) {
        SCOPED_TRACE(button);
        Rebuild();
        TBoardHighlight* a = AddCircle("A", "Filter", htSettings, Slot(0));
        AddCircle("B", "Header", htOptions, Slot(1));
        ShowBoard();
        // Sent to the circle directly, this leaves the popup shown but not pinned, so the pinned
        // state at the end can only come from the button.
        a->Perform(CM_MOUSEENTER, 0, 0);
        TPopupForm* popup = a->Popup();
        ASSERT_EQ(GroupState({a}), "Shown");
        int hides = 0;
        // The same window is visible before and after, so only counting the hides shows that it
        // was closed in between.
        popup->OnHide = [&](TObject*) { ++hides; };

        PressButton(popup, button);
        EXPECT_EQ(hides, 1);
        EXPECT_EQ(a->Popup(), popup);
        EXPECT_EQ(GroupState({a}), "Pinned");
        EXPECT_EQ(Popups().size(), 1u);
    }
}

TEST_F(HighlightMenusTest, WithAnEmptyTitleTheTypeMenuIsMadeWithoutEntryAndTheButtonsDoNothing) {
    TBoardHighlight* untitled = AddCircle("Untitled", "", htSettings, Slot(0));
    // Gives the Settings menu one entry that the untitled circle's buttons could open by mistake.
    AddCircle("Filter", "Filter", htSettings, Slot(1));
    ShowBoard();
    EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"&File", "&Settings", "&Help"}));
    EXPECT_EQ(EntryCaptions("&Settings"), (std::vector<std::string>{"Filter"}));

    // A popup is made even without a title; only the menu entry is missing, and with it the place
    // from which Previous and Next would walk.
    untitled->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* popup = untitled->Popup();
    ASSERT_NE(popup, nullptr);
    for (const char* button : {"NextButton", "PreviousButton"}) {
        PressButton(popup, button);
        EXPECT_TRUE(IsWindowVisible(popup->Handle())) << button;
        EXPECT_EQ(Popups().size(), 1u) << button << ": no other popup opens";
    }
    // Done needs no menu entry: it still closes the popup and puts out the circle's light.
    PressButton(popup, "DoneButton");
    EXPECT_FALSE(IsWindowVisible(popup->Handle()));
    EXPECT_FALSE(untitled->Lit());
}

// No titled circle is here to bring the menu about, so the untitled one alone has to make it, in
// its usual place before Help and with nothing in it.
TEST_F(HighlightMenusTest, AnEmptyTitleAloneStillMakesItsTypeMenu) {
    AddCircle("Untitled", "", htCalibration, Slot(0));
    ShowBoard();
    EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"&File", "&Calibration", "&Help"}));
    EXPECT_TRUE(EntryCaptions("&Calibration").empty());
}

} // namespace
