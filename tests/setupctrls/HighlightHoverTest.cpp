// Hover, pinning and groups of the highlight circles: the real pointer over real circles on a board image, clicks,
// the popup's activation, the states of a group with its popup, and the tour.
#include "HighlightFixture.h"

#include "harness/MessagePump.h"
#include "harness/PointerInput.h"

#include <functional>
#include <map>

using namespace vcl;
using namespace setupctrls;
using highlighttest::HighlightFixture;

namespace {

// The names come in child order, which is also the drawing order: the last one is on top.
std::vector<std::string> ChildNames(TWinControl* parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent->ControlCount(); ++i)
        names.push_back(parent->Controls(i)->Name());
    return names;
}

class HighlightHoverTest : public HighlightFixture {};

// Entering B must light A and C as well, while a circle with another title stays dark. Leaving
// only hides the popup: B still returns it afterwards, and its window is checked to be invisible.
TEST_F(HighlightHoverTest, ThreeMembersLightTogetherWithOnePopupAndDarkenTogether) {
    std::vector<TBoardHighlight*> group = {AddCircle("A", "Jumper", htSettings, Slot(0)),
                                           AddCircle("B", "Jumper", htSettings, Slot(1)),
                                           AddCircle("C", "Jumper", htSettings, Slot(2))};
    TBoardHighlight* other = AddCircle("Other", "Connector", htSettings, Slot(3));
    ShowBoard();

    harness::MovePointer(CentreOf(group[1]));
    for (TBoardHighlight* member : group) {
        EXPECT_TRUE(member->Lit()) << member->Name();
        // The popup is the active window, so the whole group shows the hot look.
        EXPECT_EQ(LookOf(member), "hot") << member->Name();
    }
    EXPECT_FALSE(other->Lit());
    EXPECT_EQ(LookOf(other), "normal");
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(OwnerOf(group), group[1]) << "the member the pointer entered creates the popup";
    EXPECT_TRUE(IsWindowVisible(group[1]->Popup()->Handle()));
    EXPECT_EQ(group[1]->Popup()->Caption(), "Jumper");

    harness::MovePointer(AwayOnBoard());
    EXPECT_EQ(GroupState(group), "Idle");
    for (TBoardHighlight* member : group)
        EXPECT_EQ(LookOf(member), "normal") << member->Name();
    EXPECT_FALSE(IsWindowVisible(group[1]->Popup()->Handle()));
}

// The first visit makes B the owner, and leaving hides its popup. Entering A must then bring back
// that same form with the same window handle, instead of a second popup.
TEST_F(HighlightHoverTest, EnteringAMemberThatDoesNotOwnThePopupShowsTheOwnersPopup) {
    std::vector<TBoardHighlight*> group = {AddCircle("A", "Jumper", htSettings, Slot(0)),
                                           AddCircle("B", "Jumper", htSettings, Slot(1))};
    ShowBoard();
    harness::MovePointer(CentreOf(group[1]));
    harness::MovePointer(AwayOnBoard());
    TPopupForm* popup = group[1]->Popup();
    ASSERT_NE(popup, nullptr);
    HWND window = popup->Handle();

    harness::MovePointer(CentreOf(group[0]));
    EXPECT_EQ(group[0]->Popup(), nullptr) << "a member that does not own the popup makes none";
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_EQ(group[1]->Popup(), popup);
    EXPECT_EQ(popup->Handle(), window);
    EXPECT_EQ(GroupState(group), "Shown");

    // The forwarded leave reaches the owner, which closes its popup.
    harness::MovePointer(AwayOnBoard());
    EXPECT_EQ(GroupState(group), "Idle");
}

// WParam decides how far an enter spreads. With 0 the circle lights its siblings as well; with 1
// it lights itself alone, so the enter goes no further.
TEST_F(HighlightHoverTest, AForwardedEnterLightsTheCircleWithoutTellingItsSiblings) {
    const struct {
        WPARAM wParam;
        bool siblingLit;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("WParam " + std::to_string(c.wParam));
        // SetUp has already built a form, so each round replaces it first; otherwise the circles
        // of the round before would still be on the board.
        Rebuild();
        TBoardHighlight* a = AddCircle("A", "Jumper", htSettings, Slot(0));
        TBoardHighlight* b = AddCircle("B", "Jumper", htSettings, Slot(1));
        ShowBoard();
        // Perform hands the message straight to the circle, so the real pointer stays parked and
        // only this enter is at work.
        a->Perform(CM_MOUSEENTER, c.wParam, 0);
        EXPECT_TRUE(a->Lit());
        EXPECT_NE(a->Popup(), nullptr) << "the entered circle shows its popup either way";
        EXPECT_EQ(b->Lit(), c.siblingLit);
    }
}

TEST_F(HighlightHoverTest, WithoutPopupsTheGroupLightsAndStaysLitAfterThePointerLeaves) {
    std::vector<TBoardHighlight*> group = {AddCircle("A", "LED", htOptions, Slot(0)),
                                           AddCircle("B", "LED", htOptions, Slot(1))};
    // A group that is lit without a popup fits none of the named group states, so the checks read
    // Lit and the look directly. The look is "lit" rather than "hot" because there is no popup to
    // be active.
    for (TBoardHighlight* member : group)
        member->SetCreatePopup(false);
    ShowBoard();

    harness::MovePointer(CentreOf(group[0]));
    harness::MovePointer(AwayOnBoard());
    EXPECT_TRUE(Popups().empty());
    for (TBoardHighlight* member : group) {
        EXPECT_TRUE(member->Lit()) << member->Name();
        EXPECT_EQ(LookOf(member), "lit") << member->Name();
    }
}

// A board image of a class of its own: circles on it are not on a TBoardImage by class name.
class TZoomedBoardImage : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
    // A lookup by class name misses this image, although a dynamic_cast to TBoardImage still
    // succeeds.
    const char* ClassName() const override { return "TZoomedBoardImage"; }
};

TEST_F(HighlightHoverTest, OnABoardImageOfADerivedClassACircleHasNoSiblings) {
    auto* zoomed = new TZoomedBoardImage(form);
    zoomed->SetParent(form);
    zoomed->SetCenterOnForm(false);
    zoomed->SetBounds(420, 10, 200, 100);
    // The menu is set as on the ordinary image, so the missing entry checked below is due to the
    // class and not to a missing menu.
    zoomed->SetMenu(menu);
    auto* a = new TBoardHighlight(form);
    a->SetTitle("Jumper");
    a->SetBounds(10, 10, 50, 50);
    a->SetParent(zoomed);
    auto* b = new TBoardHighlight(form);
    b->SetTitle("Jumper");
    b->SetBounds(70, 10, 50, 50);
    b->SetParent(zoomed);
    ShowBoard();
    // ShowBoard waits only for circles on the fixture's own image, which has none here, so these
    // two need a wait of their own.
    ASSERT_TRUE(harness::PumpUntil([&] { return a->Prepared() && b->Prepared(); }));

    a->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(a->Lit());
    EXPECT_FALSE(b->Lit());
    // Nor does it list itself in the menu of the image.
    EXPECT_EQ(a->BoardMenu(), nullptr);
    EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"&File", "&Help"}));
}

TEST_F(HighlightHoverTest, TitlesThatDifferOnlyInCaseOrAmpersandAndTypesThatDifferMakeSeparateGroups) {
    // The column sameGroup says whether B lights when A is entered, ownPopup whether entering B
    // afterwards makes a second popup. Letter case and a trailing blank both make a different
    // title. The last row stands apart: "&LED" does not light with "LED", yet entering it makes no
    // popup of its own, so the count stays 1.
    const struct {
        const char* title;
        THighlightType type;
        bool sameGroup;
        // A popup of its own when entered: the popups of two groups are told apart by caption and type.
        bool ownPopup;
    } cases[] = {
        {"LED", htOptions, true, false},     {"Led", htOptions, false, true},  {"LED", htSettings, false, true},
        {"LED", htCalibration, false, true}, {"LED ", htOptions, false, true}, {"&LED", htOptions, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.title + "\" type " + std::to_string(c.type));
        Rebuild();
        TBoardHighlight* a = AddCircle("A", "LED", htOptions, Slot(0));
        TBoardHighlight* b = AddCircle("B", c.title, c.type, Slot(1));
        ShowBoard();

        a->Perform(CM_MOUSEENTER, 0, 0);
        EXPECT_EQ(b->Lit(), c.sameGroup);
        b->Perform(CM_MOUSEENTER, 0, 0);
        EXPECT_TRUE(b->Lit());
        EXPECT_EQ(b->Popup() != nullptr, c.ownPopup);
        EXPECT_EQ(Popups().size(), c.ownPopup ? 2u : 1u);
    }
}

// The first click pins; the second comes after the main window has taken the focus. It must still
// reach OnClick, keep the same popup, pin and check mark, and bring the focus back. A click that
// toggled the pin would fail the second state check.
TEST_F(HighlightHoverTest, ClickingAPinnedCircleOnlyRepeatsThePinning) {
    TBoardHighlight* a = AddCircle("A", "Jumper", htSettings, Slot(0));
    int clicks = 0;
    a->OnClick = [&](TObject*) { ++clicks; };
    ShowBoard();
    harness::MovePointer(CentreOf(a));
    harness::ClickAt(CentreOf(a));
    EXPECT_EQ(GroupState({a}), "Pinned");
    TPopupForm* popup = a->Popup();
    EXPECT_EQ(GetActiveWindow(), popup->Handle());

    // Somewhere else has the focus when the circle is clicked again.
    SetActiveWindow(form->Handle());
    ASSERT_TRUE(harness::PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
    // A little off the first click's place, so that the system does not take the two for a double click.
    POINT again = CentreOf(a);
    // Ten pixels right of the centre is x 35 in a circle 50 wide, still well inside.
    again.x += 10;
    harness::ClickAt(again);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(GroupState({a}), "Pinned");
    EXPECT_EQ(a->Popup(), popup);
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_EQ(GetActiveWindow(), popup->Handle()) << "the popup has the focus again";
    EXPECT_TRUE(MenuChecked(EntryOf("&Settings", "Jumper")));
}

TEST_F(HighlightHoverTest, AnActiveGroupIsDrawnAboveOverlappingCircles) {
    TBoardHighlight* jumper = AddCircle("Jumper", "Jumper", htSettings, Slot(0));
    TBoardHighlight* header = AddCircle("Header", "Header", htOptions, Slot(0));
    ShowBoard();
    EXPECT_EQ(LookOf(header), "normal") << "the later child is drawn on top";

    // The real pointer would hit the header, which lies on top in the same slot, so the enter is
    // sent to the covered circle directly.
    jumper->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(LookOf(jumper), "hot");
    EXPECT_EQ(image->Controls(image->ControlCount() - 1), jumper);
}

// The image starts with M1, O1, M2, O2, M3. Entering M2 moves the members above the others: M2
// first, then M1 and M3 as they stood. Raising again from O1, O2, M2, M1, M3 gives the same list,
// so losing activation must not shuffle it.
TEST_F(HighlightHoverTest, RaisingAGroupPutsThisCircleFirstAndTheOtherMembersAboveItInTheirFormerOrder) {
    // Members and other circles alternate in child order.
    AddCircle("M1", "Jumper", htSettings, Slot(0));
    AddCircle("O1", "Header", htSettings, Slot(1));
    TBoardHighlight* m2 = AddCircle("M2", "Jumper", htSettings, Slot(2));
    AddCircle("O2", "Header", htSettings, Slot(3));
    AddCircle("M3", "Jumper", htSettings, Slot(4));
    ShowBoard();

    m2->Perform(CM_MOUSEENTER, 0, 0);
    const std::vector<std::string> raised = {"O1", "O2", "M2", "M1", "M3"};
    EXPECT_EQ(ChildNames(image), raised);

    // When the popup stops being active the group is raised again, in the same order.
    SetActiveWindow(form->Handle());
    harness::PumpUntil([&] { return !m2->PopupActive(); });
    EXPECT_FALSE(m2->PopupActive());
    EXPECT_EQ(ChildNames(image), raised);
}

TEST_F(HighlightHoverTest, TheGroupShowsTheHotLookWhileItsPopupIsActiveAndTheLitLookOtherwise) {
    std::vector<TBoardHighlight*> group = {AddCircle("A", "Jumper", htSettings, Slot(0)),
                                           AddCircle("B", "Jumper", htSettings, Slot(1))};
    ShowBoard();
    // The enter is sent without moving the pointer, so from here on the steps change only which
    // window is active.
    group[0]->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* popup = group[0]->Popup();
    const struct {
        const char* step;
        std::function<void()> act;
        const char* look;
    } steps[] = {
        {"popup shown", [] {}, "hot"},
        {"main window activated", [&] { SetActiveWindow(form->Handle()); }, "lit"},
        {"popup activated", [&] { SetActiveWindow(popup->Handle()); }, "hot"},
    };
    for (const auto& step : steps) {
        step.act();
        // The new look may reach the screen only after further messages, so this pumps until each
        // member shows it. On a timeout the loop below names the members that differ.
        harness::PumpUntil([&] {
            for (TBoardHighlight* member : group)
                if (LookOf(member) != step.look)
                    return false;
            return true;
        });
        for (TBoardHighlight* member : group)
            EXPECT_EQ(LookOf(member), step.look) << step.step << ", " << member->Name();
    }
}

// The states of one group of two circles with its popup, driven as a user drives them: the pointer, clicks, the
// popup's buttons and close box, and the menu entry.
class GroupStateTest : public HighlightFixture {
protected:
    // Kept apart from SetUp because the scenarios call Rebuild, which frees the circles: Build
    // must follow it, or the group would still hold the old ones.
    void Build() {
        group = {AddCircle("A", "Jumper", htSettings, Slot(0)), AddCircle("B", "Jumper", htSettings, Slot(1))};
        ShowBoard();
    }

    // Needs an owner: OwnerOf gives nullptr until some step has created the popup.
    TPopupForm* Popup() { return OwnerOf(group)->Popup(); }

    // The messages go to the image's window, with the circle's centre in image coordinates: (105,
    // 45) for B in Slot(1). The real pointer stays where it is, so a popup that it holds open is
    // not left.
    void ClickByMessage(TBoardHighlight* circle) {
        LPARAM at = MAKELPARAM(circle->Left() + circle->Width() / 2, circle->Top() + circle->Height() / 2);
        SendMessageA(image->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(image->Handle(), WM_LBUTTONUP, 0, at);
        harness::DispatchPending();
    }

    // Each lambda looks up the popup, memo or menu entry only when called, so building the table
    // needs no popup, though the actions on the popup do. A misspelt name throws from at() instead
    // of being skipped.
    void Do(const std::string& action) {
        const std::map<std::string, std::function<void()>> actions = {
            {"pointer onto A", [&] { harness::MovePointer(CentreOf(group[0])); }},
            {"pointer onto B", [&] { harness::MovePointer(CentreOf(group[1])); }},
            {"pointer to the board", [&] { harness::MovePointer(AwayOnBoard()); }},
            {"pointer into the popup's memo",
             [&] { harness::MovePointer(CentreOf(PopupControl<TMemo>(Popup(), "StatusMemo"))); }},
            {"click A", [&] { harness::ClickAt(CentreOf(group[0])); }},
            {"click B without moving the pointer", [&] { ClickByMessage(group[1]); }},
            {"B entered", [&] { group[1]->Perform(CM_MOUSEENTER, 0, 0); }},
            {"B left", [&] { group[1]->Perform(CM_MOUSELEAVE, 0, 0); }},
            {"Done", [&] { PressButton(Popup(), "DoneButton"); }},
            {"close box", [&] { SendMessageA(Popup()->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
            {"menu entry", [&] { ChooseMenuItem(EntryOf("&Settings", "Jumper")); }},
        };
        actions.at(action)();
    }

    std::vector<TBoardHighlight*> group;
};

TEST_F(GroupStateTest, TransitionsFollowThePointerClicksButtonsAndMenuEntry) {
    struct Step {
        const char* action;
        const char* state;
    };
    // Held begins when the pointer moves into a popup that is merely shown, and ends when it goes
    // back to the board. Pinned survives the pointer coming and going, and ends with Done or the
    // menu entry. While held, a click, an enter and a leave on B change nothing. The menu entry
    // works both ways: it pins an idle or a shown group and closes a pinned one.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } scenarios[] = {
        {"shown, then left to the board", {{"pointer onto A", "Shown"}, {"pointer to the board", "Idle"}}},
        {"held by the pointer, then left from a control inside the popup",
         {{"pointer onto A", "Shown"}, {"pointer into the popup's memo", "Held"}, {"pointer to the board", "Idle"}}},
        {"pinned by a click, pointer comes and goes, Done",
         {{"pointer onto A", "Shown"},
          {"click A", "Pinned"},
          {"pointer to the board", "Pinned"},
          {"pointer onto B", "Pinned"},
          {"pointer to the board", "Pinned"},
          {"Done", "Idle"}}},
        {"held, clicked, members entered and left, close box",
         {{"pointer onto A", "Shown"},
          {"pointer into the popup's memo", "Held"},
          {"click B without moving the pointer", "Held"},
          {"B entered", "Held"},
          {"B left", "Held"},
          {"close box", "Idle"}}},
        {"pinned from the menu, closed from the menu",
         {{"menu entry", "Pinned"},
          {"pointer onto A", "Pinned"},
          {"pointer to the board", "Pinned"},
          {"menu entry", "Idle"}}},
        {"shown, pinned from the menu, then shown again by the pointer",
         {{"pointer onto B", "Shown"},
          {"menu entry", "Pinned"},
          {"Done", "Idle"},
          {"pointer onto A", "Shown"},
          {"pointer to the board", "Idle"}}},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        Rebuild();
        Build();
        for (const Step& step : scenario.steps) {
            Do(step.action);
            // Each step builds on the state before it, so a wrong state ends the whole test,
            // remaining scenarios included.
            ASSERT_EQ(GroupState(group), step.state) << "after: " << step.action;
        }
    }
}

TEST_F(GroupStateTest, LeavingIntoThePopupKeepsItOpenAndFocusesIt) {
    Build();
    Do("pointer onto A");
    // A freshly shown popup is already active, so the main window is activated first. Only then
    // does the last check prove that entering the popup gives it the focus.
    SetActiveWindow(form->Handle());
    ASSERT_TRUE(harness::PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
    Do("pointer into the popup's memo");
    EXPECT_EQ(GroupState(group), "Held");
    EXPECT_EQ(GetActiveWindow(), Popup()->Handle());
}

class TourTest : public HighlightFixture {};

// The tour's first circle is B, not the one added first, so the test shows that SetFirst decides
// where it starts. The count shows that each message runs the circle's OnClick: the second raises
// it to 2 but keeps the pin and the popup.
TEST_F(TourTest, StartTourOpensTheFirstCirclesPopupPinnedAndASecondMessageKeepsItSo) {
    std::vector<TBoardHighlight*> group = {AddCircle("A", "Jumper", htSettings, Slot(0)),
                                           AddCircle("B", "Jumper", htSettings, Slot(1))};
    int clicks = 0;
    group[1]->OnClick = [&](TObject*) { ++clicks; };
    image->SetFirst(group[1]);
    ShowBoard();

    // SendMessage returns only after the image has handled the message, so the state can be
    // checked without pumping.
    EXPECT_EQ(SendMessageA(image->Handle(), WM_STARTTOUR, 0, 0), 0);
    EXPECT_EQ(GroupState(group), "Pinned");
    TPopupForm* popup = group[1]->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetActiveWindow(), popup->Handle());
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(SendMessageA(image->Handle(), WM_STARTTOUR, 0, 0), 0);
    EXPECT_EQ(GroupState(group), "Pinned");
    EXPECT_EQ(group[1]->Popup(), popup);
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_EQ(clicks, 2);
}

TEST_F(TourTest, StartTourWithoutFirstDoesNothing) {
    TBoardHighlight* a = AddCircle("A", "Jumper", htSettings, Slot(0));
    ShowBoard();
    // Without a first circle the message is still answered with 0, the same result as a tour that
    // starts, so the checks below are what tell the two apart.
    EXPECT_EQ(SendMessageA(image->Handle(), WM_STARTTOUR, 0, 0), 0);
    EXPECT_FALSE(a->Lit());
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(GroupState({a}), "Idle");
}

} // namespace
