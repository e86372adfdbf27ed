// Which radio panel a circle may show: the linking rule with its design-mode messages, and what becomes of a panel
// when its circle's popup takes it in.
#include "HighlightFixture.h"

#include "harness/MessageBoxCloser.h"
#include "harness/MessagePump.h"

using namespace vcl;
using namespace setupctrls;
using highlighttest::HighlightFixture;

namespace {

// A circle without a panel gives "none", so both outcomes can be compared as strings, and a failed
// comparison prints names instead of addresses.
std::string PanelName(const TBoardHighlight* circle) {
    return circle->RadioPanel() ? circle->RadioPanel()->Name() : "none";
}

// A circle of a class of its own: the linking rule looks only at circles of the exact class.
class TTinyHighlight : public TBoardHighlight {
public:
    using TBoardHighlight::TBoardHighlight;
    const char* ClassName() const override { return "TTinyHighlight"; }
};

class RadioPanelLinkingTest : public HighlightFixture {};

// Each row first links a holder to the wanted panel and the circle to another one, then asks for
// the wanted panel on the circle. Because the circle starts with a panel of its own, a refusal can
// be told from a link that was merely cleared: it must leave "PreviousPanel" in place.
TEST_F(RadioPanelLinkingTest, APanelIsSharedWithinAGroupAndSilentlyRefusedToOtherCirclesAtRunTime) {
    enum THolderPlace { OnThisBoard, OfADerivedClass, OnAnotherBoard };
    const struct {
        const char* name;
        const char* holderTitle;
        THighlightType holderType;
        THolderPlace place;
        bool shared;
    } cases[] = {
        {"same title and type", "Jumper", htSettings, OnThisBoard, true},
        {"other title", "Header", htSettings, OnThisBoard, false},
        {"title differing in case", "jumper", htSettings, OnThisBoard, false},
        {"title differing by an ampersand", "&Jumper", htSettings, OnThisBoard, false},
        {"same title, other type", "Jumper", htOptions, OnThisBoard, false},
        {"held by a circle of a derived class", "Header", htSettings, OfADerivedClass, true},
        {"held by a circle on another board", "Header", htSettings, OnAnotherBoard, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        harness::MessageBoxCloser closer(IDOK);
        TRadioPanel* wanted = AddPanel("WantedPanel", TRect::Bounds(500, 20, 200, 9));
        TRadioPanel* previous = AddPanel("PreviousPanel", TRect::Bounds(500, 40, 200, 9));
        TBoardHighlight* holder = nullptr;
        if (c.place == OnThisBoard) {
            holder = AddCircle("Holder", c.holderTitle, c.holderType, Slot(0));
        } else {
            // These two rows change one thing each: a derived class on the same board, or the
            // plain class on another board. Both use the title "Header", which the row "other
            // title" shows to be refused for a plain circle on this board, so sharing here is owed
            // to the class or the board, not to the title.
            holder = c.place == OfADerivedClass ? new TTinyHighlight(form) : new TBoardHighlight(form);
            holder->SetTitle(c.holderTitle);
            holder->SetHighlightType(c.holderType);
            TWinControl* parent = image;
            if (c.place == OnAnotherBoard) {
                auto* other = new TBoardImage(form);
                other->SetParent(form);
                parent = other;
            }
            holder->SetParent(parent);
        }
        // The holder must link first, while no other circle shows the wanted panel; in the reverse
        // order the holder would be the one to be judged.
        holder->SetRadioPanel(wanted);
        TBoardHighlight* circle = AddCircle("Circle", "Jumper", htSettings, Slot(1));
        circle->SetRadioPanel(previous);

        circle->SetRadioPanel(wanted);
        EXPECT_EQ(PanelName(circle), c.shared ? "WantedPanel" : "PreviousPanel");
        EXPECT_EQ(PanelName(holder), "WantedPanel");
        EXPECT_TRUE(closer.Boxes().empty()) << "at run time nothing is reported";
    }
}

// Here the second circle has no earlier panel to fall back on, so the refusal leaves it with none.
// The order of the two SetRadioPanel calls alone decides which circle gets the panel.
TEST_F(RadioPanelLinkingTest, AtRunTimeTheCircleLinkedFirstKeepsThePanelAndTheOtherIsLeftWithout) {
    harness::MessageBoxCloser closer(IDOK);
    TRadioPanel* panel = AddPanel("PowerPanel", TRect::Bounds(500, 20, 200, 9));
    TBoardHighlight* first = AddCircle("PowerHighlight", "Power Selection Jumper", htSettings, Slot(0));
    TBoardHighlight* second = AddCircle("USBHighlight", "&USB Connector", htOptions, Slot(1));
    first->SetRadioPanel(panel);
    second->SetRadioPanel(panel);
    EXPECT_EQ(PanelName(first), "PowerPanel");
    EXPECT_EQ(PanelName(second), "none");
    EXPECT_TRUE(closer.Boxes().empty());

    // Without its panel the circle still opens a popup of its own.
    ShowBoard();
    second->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_NE(second->Popup(), nullptr);
    EXPECT_TRUE(IsWindowVisible(second->Popup()->Handle()));
}

TEST_F(RadioPanelLinkingTest, InDesignModeARefusalNamesThePanelAndTheCircleThatHoldsIt) {
    TRadioPanel* panel = AddPanel("PowerPanel", TRect::Bounds(500, 20, 200, 9));
    TRadioPanel* previous = AddPanel("USBPanel", TRect::Bounds(500, 40, 200, 9));
    TBoardHighlight* holder = AddCircle("PowerHighlight", "Power Selection Jumper", htSettings, Slot(0));
    TBoardHighlight* circle = AddCircle("USBHighlight", "&USB Connector", htOptions, Slot(1));
    holder->SetRadioPanel(panel);
    circle->SetRadioPanel(previous);
    // Design mode comes on after the two preparing links, and the closer after that, so the one
    // box counted below can only come from the refused link.
    form->SetDesigning(true);

    harness::MessageBoxCloser closer(IDOK);
    circle->SetRadioPanel(panel);
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].text, "PowerPanel has already been assigned to PowerHighlight.");
    EXPECT_EQ(PanelName(circle), "USBPanel");
    EXPECT_EQ(PanelName(holder), "PowerPanel");
}

TEST_F(RadioPanelLinkingTest, NoneAndTheCurrentPanelAreTakenWithoutAQuestion) {
    const struct {
        const char* name;
        bool none;
    } cases[] = {{"none", true}, {"the current panel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        TRadioPanel* panel = AddPanel("JumperPanel", TRect::Bounds(500, 20, 200, 9));
        TRadioPanel* otherPanel = AddPanel("OtherPanel", TRect::Bounds(500, 40, 200, 9));
        TBoardHighlight* circle = AddCircle("Jumper1", "Jumper", htSettings, Slot(0));
        // A sibling that shows another panel would be asked about a new link.
        TBoardHighlight* sibling = AddCircle("Jumper2", "Jumper", htSettings, Slot(1));
        circle->SetRadioPanel(panel);
        sibling->SetRadioPanel(otherPanel);
        form->SetDesigning(true);

        // The closer would answer Yes to any question, so one asked by mistake would show up in
        // the list of boxes and could also pull the sibling off "OtherPanel".
        harness::MessageBoxCloser closer(IDYES);
        circle->SetRadioPanel(c.none ? nullptr : panel);
        EXPECT_TRUE(closer.Boxes().empty());
        EXPECT_EQ(PanelName(circle), c.none ? "none" : "JumperPanel");
        EXPECT_EQ(PanelName(sibling), "OtherPanel");
    }
}

TEST_F(RadioPanelLinkingTest, InDesignModeEachSiblingOnAnotherPanelIsAskedInChildOrder) {
    const struct {
        const char* name;
        bool designing;
        bool loading;
        // One answer for each box, in the order the boxes appear. The two silent rows still carry
        // a Yes: were a question asked there after all, the answer would agree to moving a
        // sibling, and the "OldPanel" expectations would fail too.
        std::vector<int> answers;
        std::vector<std::string> questions;
        const char* leftPanel;
        const char* rightPanel;
    } cases[] = {
        {"Yes, then No",
         true,
         false,
         {IDYES, IDNO},
         {"JumperMiddle's RadioPanel property changed. Synchronize linked component JumperLeft?",
          "JumperMiddle's RadioPanel property changed. Synchronize linked component JumperRight?"},
         "NewPanel",
         "OldPanel"},
        {"No, then Yes",
         true,
         false,
         {IDNO, IDYES},
         {"JumperMiddle's RadioPanel property changed. Synchronize linked component JumperLeft?",
          "JumperMiddle's RadioPanel property changed. Synchronize linked component JumperRight?"},
         "OldPanel",
         "NewPanel"},
        {"while loading", true, true, {IDYES}, {}, "OldPanel", "OldPanel"},
        {"at run time", false, false, {IDYES}, {}, "OldPanel", "OldPanel"},
    };
    // The first two rows mirror each other, which shows that an answer counts for its own sibling
    // only: after No for JumperLeft, JumperRight is still asked, and its Yes moves it to
    // "NewPanel".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        TRadioPanel* oldPanel = AddPanel("OldPanel", TRect::Bounds(500, 20, 200, 9));
        TRadioPanel* newPanel = AddPanel("NewPanel", TRect::Bounds(500, 40, 200, 9));
        TRadioPanel* otherPanel = AddPanel("OtherPanel", TRect::Bounds(500, 60, 200, 9));
        // In child order: a sibling, a circle of another part, the circle relinked, a sibling, and a sibling that
        // already shows the new panel.
        TBoardHighlight* left = AddCircle("JumperLeft", "Jumper", htSettings, Slot(0));
        TBoardHighlight* other = AddCircle("Header", "Header", htSettings, Slot(1));
        TBoardHighlight* middle = AddCircle("JumperMiddle", "Jumper", htSettings, Slot(2));
        TBoardHighlight* right = AddCircle("JumperRight", "Jumper", htSettings, Slot(3));
        TBoardHighlight* spare = AddCircle("JumperSpare", "Jumper", htSettings, Slot(4));
        // Same title and same type let these three share one panel. The links are made before
        // design mode is set, so none of them can raise a question.
        for (TBoardHighlight* circle : {left, middle, right})
            circle->SetRadioPanel(oldPanel);
        other->SetRadioPanel(otherPanel);
        spare->SetRadioPanel(newPanel);
        form->SetDesigning(c.designing);
        middle->SetLoading(c.loading);

        harness::MessageBoxCloser closer(c.answers);
        middle->SetRadioPanel(newPanel);
        std::vector<std::string> asked;
        for (const auto& box : closer.Boxes())
            asked.push_back(box.text);
        // Comparing whole vectors checks number, order and wording at once. JumperSpare must not
        // appear, as it already shows the new panel, and neither must Header, whose title differs.
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(PanelName(middle), "NewPanel");
        EXPECT_EQ(PanelName(left), c.leftPanel);
        EXPECT_EQ(PanelName(right), c.rightPanel);
        EXPECT_EQ(PanelName(other), "OtherPanel");
        EXPECT_EQ(PanelName(spare), "NewPanel");
    }
}

TEST_F(RadioPanelLinkingTest, APanelStaysHiddenOnTheWindowAndShowsInThePopupThatTakesItIn) {
    TRadioPanel* panel = AddPanel("USBPanel", TRect::Bounds(-112, 584, 242, 9));
    TBoardHighlight* circle = AddCircle("USBHighlight", "&USB Connector", htOptions, Slot(0));
    circle->SetRadioPanel(panel);
    ShowBoard();
    EXPECT_FALSE(panel->Visible());
    // HandleAllocated is asked first because reading Handle could itself create the window whose
    // absence is allowed here.
    EXPECT_FALSE(panel->HandleAllocated() && IsWindowVisible(panel->Handle()));
    EXPECT_FALSE(panel->Adopted());

    circle->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(panel->Parent(), popup);
    EXPECT_TRUE(panel->Adopted());
    EXPECT_TRUE(IsWindowVisible(panel->Handle()));
    // The adoption must hold on both levels, in the component's Parent and in the parent that
    // Windows knows. The panel's designed position (-112, 584) is dropped for the popup's corner,
    // while its size of 242 x 9 stays.
    EXPECT_EQ(GetParent(panel->Handle()), popup->Handle());
    EXPECT_EQ(WindowRectInParent(panel->Handle()), TRect::Bounds(0, 0, 242, 9));
    EXPECT_EQ(panel->Owner(), form) << "the window still owns the panel";

    // Closed popups are hidden: the panel stays in its popup.
    PressButton(popup, "DoneButton");
    circle->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(panel->Parent(), popup);
}

TEST_F(RadioPanelLinkingTest, FinalAnchorsTakeEffectOnlyOnceThePopupHasTakenThePanelIn) {
    TRadioPanel* panel = AddPanel("PowerPanel", TRect::Bounds(500, 20, 296, 145));
    TBoardHighlight* circle = AddCircle("PowerHighlight", "Power Selection Jumper", htSettings, Slot(0));
    circle->SetRadioPanel(panel);
    const unsigned all = akLeft | akTop | akRight | akBottom;
    // The setting is stored apart from the anchors in force: FinalAnchors gives it back at once,
    // while Anchors stays at left and top until the adoption.
    panel->SetFinalAnchors(all);
    EXPECT_EQ(panel->Anchors(), static_cast<unsigned>(akLeft | akTop));
    EXPECT_EQ(panel->FinalAnchors(), all);
    ShowBoard();
    EXPECT_EQ(panel->BoundsRect(), TRect::Bounds(500, 20, 296, 145)) << "on the window it neither moves nor stretches";

    circle->Perform(CM_MOUSEENTER, 0, 0);
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(panel->Anchors(), all);

    ResizePopupBy(popup, 50, 30);
    // Anchored on all four sides, the panel grows by the popup's own change: 296 + 50 = 346 wide
    // and 145 + 30 = 175 high.
    EXPECT_EQ(WindowRectInParent(panel->Handle()), TRect::Bounds(0, 0, 346, 175)) << "stretched with the popup";

    panel->SetFinalAnchors(akLeft | akTop);
    EXPECT_EQ(panel->Anchors(), static_cast<unsigned>(akLeft | akTop)) << "after adoption a change applies at once";
    ResizePopupBy(popup, 40, 20);
    // With left and top alone the second resize leaves the size as it was; under the earlier
    // anchors it would have become 386 x 195.
    EXPECT_EQ(WindowRectInParent(panel->Handle()), TRect::Bounds(0, 0, 346, 175));
}

TEST_F(RadioPanelLinkingTest, LinesAreCopiedIntoThePanelAndFromThereIntoThePopupsMemo) {
    TRadioPanel* panel = AddPanel("LEDPanel", TRect::Bounds(500, 20, 145, 9));
    TStringList source{"LED indicates Power and Activity", "second paragraph"};
    panel->SetLines(source);
    // Both edits come after SetLines, so a panel that kept a reference to the caller's list would
    // now give "changed" and a count of 3.
    source.Put(0, "changed");
    source.Add("added");
    ASSERT_EQ(panel->Lines().Count(), 2);
    EXPECT_EQ(panel->Lines()[0], "LED indicates Power and Activity");
    EXPECT_EQ(panel->Lines()[1], "second paragraph");

    TBoardHighlight* circle = AddCircle("LedHighlight", "LED", htOptions, Slot(0));
    circle->SetRadioPanel(panel);
    ShowBoard();
    circle->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_NE(circle->Popup(), nullptr);
    auto* memo = PopupControl<TMemo>(circle->Popup(), "StatusMemo");
    ASSERT_NE(memo, nullptr);
    char text[256] = {};
    GetWindowTextA(memo->Handle(), text, sizeof text);
    // A search that may match only at position 0 is a test for a prefix: the memo must begin with
    // the two lines, joined by a line break, and may hold more text after them.
    EXPECT_EQ(std::string(text).rfind("LED indicates Power and Activity\r\nsecond paragraph", 0), 0u) << text;
}

} // namespace
