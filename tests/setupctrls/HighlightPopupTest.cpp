// The circles' popup windows: their layout read back from the real windows, where they open, how they are kept on
// the screen, what happens when they are resized, closed and shown again, and how the pointer holds them open.
#include "HighlightFixture.h"

#include "harness/MessageLog.h"
#include "harness/MessagePump.h"
#include "harness/PointerInput.h"

#include "vcl/ComCtrls.h"

#include <algorithm>
#include <functional>

using namespace vcl;
using namespace setupctrls;
using highlighttest::HighlightFixture;

namespace {

// Screen coordinates of the whole window, with frame and caption bar, as opposed to the client
// area below.
TRect OuterRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return TRect::FromRECT(r);
}

// Left and top are 0 in a client rectangle, so only the width and height carry information.
TRect ClientRectOf(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return TRect::FromRECT(r);
}

// Reads the text of child controls too, since they belong to this process. At most 255 characters
// fit beside the closing zero; a longer text is cut.
std::string Text(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class HighlightPopupTest : public HighlightFixture {
protected:
    // Sends the enter message straight to the circle, so the real pointer stays where it is. The
    // result is null if no popup has come up, and callers check it before use. A circle that
    // already has a popup gets the same one shown again.
    TPopupForm* Open(TBoardHighlight* circle) {
        circle->Perform(CM_MOUSEENTER, 0, 0);
        harness::PumpUntil([circle] { return circle->Popup() && IsWindowVisible(circle->Popup()->Handle()); });
        return circle->Popup();
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. A missing
    // control is reported by name and gives a null handle.
    HWND Control(TPopupForm* popup, const char* name) {
        auto* control = PopupControl<TWinControl>(popup, name);
        EXPECT_NE(control, nullptr) << name;
        return control ? control->Handle() : nullptr;
    }

    // A circle that shows the panel in its popup, on the board shown.
    TBoardHighlight* ShowCircleWith(TRadioPanel* panel, const std::string& name = "Circle",
                                    const std::string& title = "Part", THighlightType type = htOptions) {
        TBoardHighlight* circle = AddCircle(name, title, type, Slot(0));
        circle->SetRadioPanel(panel);
        ShowBoard();
        return circle;
    }

    // The column below the panel, for a client area of cw x ch and a memo mh high: status bar, the three buttons
    // and the memo, by component name.
    void ExpectColumn(TPopupForm* popup, int cw, int ch, int mh, int memoTop) {
        // All but the memo's top is reckoned from the client area. The buttons stand on the 19
        // pixel status bar, so their top is ch - 19 - 25 = ch - 44. Done keeps 6 pixels to the
        // right edge, cw - 58 - 6 = cw - 64, and Next is centred: (296 - 58) / 2 = 119. The memo's
        // top is passed in because it follows the panel, or the buttons when there is none.
        const struct {
            const char* name;
            TRect rect;
        } expected[] = {
            {"PopupStatus", TRect::Bounds(0, ch - 19, cw, 19)},
            {"PreviousButton", TRect::Bounds(6, ch - 44, 58, 25)},
            {"NextButton", TRect::Bounds((cw - 58) / 2, ch - 44, 58, 25)},
            {"DoneButton", TRect::Bounds(cw - 64, ch - 44, 58, 25)},
            {"StatusMemo", TRect::Bounds(6, memoTop, cw - 12, mh)},
        };
        for (const auto& e : expected) {
            TRect r = WindowRectInParent(Control(popup, e.name));
            EXPECT_EQ(r, e.rect) << e.name << " is at (" << r.Left << ", " << r.Top << ") " << r.Width() << " x "
                                 << r.Height();
        }
    }
};

// The client height is the sum of the column: 145 for the panel, 1 gap, 58 for the memo, 6 gap, 25
// for the buttons and 19 for the status bar make 254. Its width is the panel's, 296.
TEST_F(HighlightPopupTest, ThePowerPopupStacksPanelMemoButtonsAndStatusBarAtItsDesignedPlace) {
    form->SetBounds(0, 0, 1000, 700);
    image->SetBounds(166, 42, PictureWidth, PictureHeight);
    // Centring is switched on only after the bounds are set, so that 166, 42 is recorded as the
    // design position before the image moves.
    image->SetCenterOnForm(true);
    TRadioPanel* panel =
        AddPanel("PowerPanel", TRect::Bounds(329, 352, 296, 145), {"Use the external supply.", "Or the bus."});
    TBoardHighlight* circle = ShowCircleWith(panel, "PowerHighlight", "Power Selection Jumper", htSettings);
    ASSERT_EQ(image->DesignLeft(), 166);
    ASSERT_EQ(image->DesignTop(), 42);
    ASSERT_EQ(image->Left(), 300) << "centred since its design position was recorded";
    ASSERT_EQ(image->Top(), 200);

    TPopupForm* popup = Open(circle);
    ASSERT_NE(popup, nullptr);
    HWND window = popup->Handle();
    EXPECT_EQ(ClientRectOf(window), TRect::Bounds(0, 0, 296, 254));
    // The panel has become a child of the popup and sits in its corner, whatever its place on the
    // form was.
    EXPECT_EQ(WindowRectInParent(panel->Handle()), TRect::Bounds(0, 0, 296, 145));
    ExpectColumn(popup, 296, 254, 58, 146);
    EXPECT_EQ(WindowRectInParent(Control(popup, "StatusMemo")), TRect::Bounds(6, 146, 284, 58));
    EXPECT_EQ(WindowRectInParent(Control(popup, "NextButton")).Left, 119);
    EXPECT_EQ(WindowRectInParent(Control(popup, "DoneButton")).Left, 232);

    // The panel's designed place relative to the board image's, moved as far as the image has moved since.
    TRect outer = OuterRect(window);
    // The offsets come from the design positions: 329 - 166 = 163 across and 352 - 42 = 310 down.
    // Adding the image's present place gives 463, 510.
    EXPECT_EQ(outer.Left, 300 + 163);
    EXPECT_EQ(outer.Top, 200 + 310);

    EXPECT_EQ(Text(window), "Power Selection Jumper");
    // The tag carries the circle's type. Together with the caption it identifies the popup among
    // the application's forms.
    EXPECT_EQ(popup->Tag, htSettings);
    EXPECT_EQ(Text(Control(popup, "PreviousButton")), "Previous");
    EXPECT_EQ(Text(Control(popup, "NextButton")), "Next");
    EXPECT_EQ(Text(Control(popup, "DoneButton")), "Done");
    HWND memo = Control(popup, "StatusMemo");
    EXPECT_TRUE(GetWindowLongA(memo, GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(GetWindowLongA(memo, GWL_STYLE) & WS_VSCROLL);
    // Looking backwards from position 0 makes this a test for a prefix, so anything the memo holds
    // after the last line is allowed.
    EXPECT_EQ(Text(memo).rfind("Use the external supply.\r\nOr the bus.", 0), 0u) << Text(memo);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME);
    // With a panel the focus goes to it; without one it goes to the Done button.
    EXPECT_EQ(GetFocus(), panel->Handle());
}

// A narrow panel doesn't shrink the window below 194 pixels, and the column is then laid out in
// the real client width rather than in the panel's. The panel itself keeps its size and leaves
// space to its right.
TEST_F(HighlightPopupTest, NarrowPanelsAndOtherMemoHeightsGetTheSameColumnInTheirOwnClientArea) {
    const struct {
        const char* name;
        int panelWidth, panelHeight, memoHeight;
        int outerWidth; // 0: the panel's width plus the frame
    } cases[] = {
        {"145 wide panel", 145, 9, 58, 194},
        {"113 wide panel", 113, 9, 58, 194},
        {"taller memo", 250, 60, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        TRadioPanel* panel = AddPanel("Panel", TRect::Bounds(500, 20, c.panelWidth, c.panelHeight));
        // Set before the popup is opened, because the layout is worked out from it at that point.
        panel->MemoHeight = c.memoHeight;
        TPopupForm* popup = Open(ShowCircleWith(panel));
        ASSERT_NE(popup, nullptr);

        TRect outer = OuterRect(popup->Handle());
        TRect client = ClientRectOf(popup->Handle());
        // Measured from the window, as the frame's thickness depends on the system's settings.
        int frameWidth = outer.Width() - client.Width();
        EXPECT_EQ(outer.Width(), c.outerWidth ? c.outerWidth : c.panelWidth + frameWidth);
        // The 51 is what the column needs besides panel and memo: gaps of 1 and 6, 25 for the
        // buttons and 19 for the status bar. The taller memo gives 60 + 100 + 51 = 211.
        EXPECT_EQ(client.Height(), c.panelHeight + c.memoHeight + 51);
        EXPECT_EQ(WindowRectInParent(panel->Handle()), TRect::Bounds(0, 0, c.panelWidth, c.panelHeight));
        ExpectColumn(popup, client.Width(), client.Height(), c.memoHeight, c.panelHeight + 1);
    }
}

// There is no panel to take a size or place from, so the outer size is fixed at 194 x 141 and the
// place comes from the board image.
TEST_F(HighlightPopupTest, WithoutAPanelThePopupOpens38PixelsBelowTheBoardImageWithTheFocusOnDone) {
    TBoardHighlight* circle = AddCircle("Circle", "Part", htOptions, Slot(0));
    ShowBoard();
    TPopupForm* popup = Open(circle);
    ASSERT_NE(popup, nullptr);

    EXPECT_EQ(OuterRect(popup->Handle()), TRect::Bounds(BoardLeft, BoardTop + PictureHeight + 38, 194, 141));
    TRect client = ClientRectOf(popup->Handle());
    // The memo is placed upwards from the buttons: 44 for buttons and status bar, a gap of 6 and
    // its own 58.
    ExpectColumn(popup, client.Width(), client.Height(), 58, client.Height() - 44 - 6 - 58);
    EXPECT_EQ(Text(Control(popup, "StatusMemo")), "");
    EXPECT_EQ(GetFocus(), Control(popup, "DoneButton"));
}

// On each axis a start below 0 becomes 0; otherwise a window that crosses the far edge is moved
// back to end there. Only one of the two is applied. A 1400 wide panel at 50 thus ends at the
// right edge with a negative left, while the same panel at -100 goes to 0 and still sticks out on
// the right.
TEST_F(HighlightPopupTest, APopupIsKeptOnTheScreenOnEachAxisByOneCorrection) {
    enum TPlace { Kept, AtZero, AtFarEdge };
    const struct {
        const char* name;
        TRect panel;
        TPlace horizontal, vertical;
    } cases[] = {
        {"across the right edge", TRect::Bounds(1200, 100, 200, 9), AtFarEdge, Kept},
        {"left of the screen", TRect::Bounds(-112, 584, 242, 9), AtZero, Kept},
        {"above the screen", TRect::Bounds(100, -50, 200, 9), Kept, AtZero},
        {"across the bottom edge", TRect::Bounds(100, 950, 200, 9), Kept, AtFarEdge},
        {"above and across the right edge", TRect::Bounds(1200, -30, 200, 9), AtFarEdge, AtZero},
        {"wider than the screen", TRect::Bounds(50, 100, 1400, 9), AtFarEdge, Kept},
        {"taller than the screen", TRect::Bounds(100, 50, 200, 1100), Kept, AtFarEdge},
        // Moved to 0, a window larger than the screen still crosses the far edge, and stays so.
        {"wider than the screen, left of it", TRect::Bounds(-100, 100, 1400, 9), AtZero, Kept},
        {"taller than the screen, above it", TRect::Bounds(100, -20, 200, 1100), Kept, AtZero},
        {"on the screen", TRect::Bounds(700, 300, 200, 9), Kept, Kept},
    };
    // The rows need a screen no wider than 1400 and no higher than 1068 pixels. On a larger one, a
    // 200 wide panel at 1200 or a popup starting at 950 might cross no edge, and the expected
    // corrections would not happen.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        TPopupForm* popup = Open(ShowCircleWith(AddPanel("Panel", c.panel)));
        ASSERT_NE(popup, nullptr);

        // The board image has not moved, so the popup starts at the panel's designed place. The size it was given
        // is the panel's plus the frame, raised to the minimum; the system may then limit a huge window.
        TRect outer = OuterRect(popup->Handle());
        TRect client = ClientRectOf(popup->Handle());
        // The correction uses the size the popup was given, so the expected place does too. Taking
        // the outer size of a huge window, which the system may have cut, would put the far edge
        // rows off by the difference.
        int givenWidth = std::max(c.panel.Width() + outer.Width() - client.Width(), 194);
        int givenHeight = std::max(c.panel.Height() + 58 + 51 + outer.Height() - client.Height(), 122);
        // For the far edge the result may be negative, when the window is larger than the screen.
        auto place = [](TPlace how, int start, int screen, int size) {
            return how == Kept ? start : how == AtZero ? 0 : screen - size;
        };
        EXPECT_EQ(outer.Left, place(c.horizontal, c.panel.Left, screenWidth, givenWidth));
        EXPECT_EQ(outer.Top, place(c.vertical, c.panel.Top, screenHeight, givenHeight));
        // The component's own coordinates have to follow the real window after the correction.
        EXPECT_EQ(popup->Left(), outer.Left);
        EXPECT_EQ(popup->Top(), outer.Top);
    }
}

// Placement belongs to the making of a popup. Closing only hides it, so a window the user has
// dragged comes back at the same place with the same handle.
TEST_F(HighlightPopupTest, ClosingAndEnteringAgainShowsTheSameWindowWhereItWasLeft) {
    TBoardHighlight* circle = ShowCircleWith(AddPanel("Panel", TRect::Bounds(500, 20, 200, 9)));
    TPopupForm* popup = Open(circle);
    ASSERT_NE(popup, nullptr);
    HWND window = popup->Handle();

    // Dragged partly off the screen; the board image moves as well.
    SetWindowPos(window, nullptr, -40, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(harness::PumpUntil([&] { return OuterRect(window).Left == -40 && OuterRect(window).Top == 600; }));
    PressButton(popup, "DoneButton");
    ASSERT_FALSE(IsWindowVisible(window));
    // Moves the board image while the popup is hidden, so that placing it afresh on reopening
    // would show as a different position.
    image->SetLeft(60);

    EXPECT_EQ(Open(circle), popup);
    EXPECT_EQ(popup->Handle(), window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(OuterRect(window).Left, -40) << "neither placed nor kept on the screen again";
    EXPECT_EQ(OuterRect(window).Top, 600);
    EXPECT_EQ(Popups().size(), 1u);
}

// A form counts as the popup only if its caption equals the popup's exactly and its tag equals the
// circle's type. The circle's title loses its ampersand first, so a form captioned with the
// ampersand doesn't match, nor does one in small letters.
TEST_F(HighlightPopupTest, AFormWithThePopupsCaptionAndTypeKeepsThePopupFromBeingMade) {
    const struct {
        const char* caption;
        int tag;
        bool prevents;
    } cases[] = {
        {"USB Connector", htOptions, true},
        {"USB Connector", htSettings, false},
        {"usb connector", htOptions, false},
        {"&USB Connector", htOptions, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.caption + "\", tag " + std::to_string(c.tag));
        Rebuild();
        // Never shown: hidden forms count too.
        auto* existing = new TForm(form);
        existing->SetCaption(c.caption);
        existing->Tag = c.tag;
        TBoardHighlight* circle = AddCircle("USBHighlight", "&USB Connector", htOptions, Slot(0));
        ShowBoard();

        circle->Perform(CM_MOUSEENTER, 0, 0);
        // The circle lights up in every row: only the making of the popup depends on the search.
        EXPECT_TRUE(circle->Lit());
        EXPECT_EQ(circle->Popup() == nullptr, c.prevents);
        if (circle->Popup()) {
            EXPECT_EQ(circle->Popup()->Caption(), "USB Connector");
        }
    }
}

TEST_F(HighlightPopupTest, ResizingKeepsNextsCentreAtItsFractionAndTheOtherControlsOnTheirEdges) {
    TRadioPanel* panel = AddPanel("PowerPanel", TRect::Bounds(500, 20, 296, 145));
    TPopupForm* popup = Open(ShowCircleWith(panel, "PowerHighlight", "Power Selection Jumper", htSettings));
    ASSERT_NE(popup, nullptr);

    // Grows the client area from 296 x 254 to 400 x 294, the size all expected values below are
    // reckoned from.
    ResizePopupBy(popup, 104, 40);
    ASSERT_EQ(ClientRectOf(popup->Handle()), TRect::Bounds(0, 0, 400, 294));
    // Next's centre was at 148 of 296, so it stays at half of the new width.
    TRect next = WindowRectInParent(Control(popup, "NextButton"));
    // A pixel of tolerance allows for rounding when the centre is worked out from its fraction of
    // the width.
    EXPECT_NEAR(next.Left + next.Width() / 2, 200, 1);
    EXPECT_EQ(next.Top, 294 - 44);
    EXPECT_EQ(WindowRectInParent(Control(popup, "PreviousButton")), TRect::Bounds(6, 250, 58, 25));
    EXPECT_EQ(WindowRectInParent(Control(popup, "DoneButton")), TRect::Bounds(336, 250, 58, 25));
    // Held at all four edges, the memo takes up the whole growth: 284 + 104 = 388 wide and 58 + 40
    // = 98 high.
    EXPECT_EQ(WindowRectInParent(Control(popup, "StatusMemo")), TRect::Bounds(6, 146, 388, 98));
    EXPECT_EQ(WindowRectInParent(Control(popup, "PopupStatus")), TRect::Bounds(0, 275, 400, 19));
    EXPECT_EQ(WindowRectInParent(panel->Handle()), TRect::Bounds(0, 0, 296, 145)) << "anchored left and top";

    // Going back has to restore the first layout exactly, so no rounding may be left over from the
    // enlargement.
    ResizePopupBy(popup, -104, -40);
    ExpectColumn(popup, 296, 254, 58, 146);
}

// The size at opening becomes the smallest one allowed, here with a panel so narrow that the
// window has already been raised to its minimum width.
TEST_F(HighlightPopupTest, ThePopupCanBeEnlargedButNotMadeSmallerThanItOpened) {
    TPopupForm* popup = Open(ShowCircleWith(AddPanel("Panel", TRect::Bounds(500, 20, 145, 9))));
    ASSERT_NE(popup, nullptr);
    TRect opened = OuterRect(popup->Handle());

    MINMAXINFO info{};
    // Asks the window for its limits as the system does before a resize, so the rule is checked
    // apart from the resizing below.
    SendMessageA(popup->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, opened.Width());
    EXPECT_EQ(info.ptMinTrackSize.y, opened.Height());

    // The attempt to shrink has to leave the position as well as the size untouched.
    ResizePopupBy(popup, -60, -50);
    EXPECT_EQ(OuterRect(popup->Handle()), opened);
    ResizePopupBy(popup, 30, 20);
    EXPECT_EQ(OuterRect(popup->Handle()).Width(), opened.Width() + 30);
    EXPECT_EQ(OuterRect(popup->Handle()).Height(), opened.Height() + 20);
}

// The real pointer is moved here, since whether the popup stays open depends on where the pointer
// is when it leaves a circle or control.
TEST_F(HighlightPopupTest, APointerFromAButtonOfAHeldPopupToItsMemoKeepsItAndOutOfTheWindowClosesIt) {
    TBoardHighlight* circle = AddCircle("Circle", "Part", htOptions, Slot(0));
    ShowBoard();
    harness::MovePointer(CentreOf(circle));
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);

    // The order leads from one child control to another, so the pointer leaves a control several
    // times without leaving the window.
    const char* inside[] = {"DoneButton", "StatusMemo", "PopupStatus", "PreviousButton"};
    for (const char* name : inside) {
        harness::MovePointer(CentreOf(PopupControl<TControl>(popup, name)));
        EXPECT_EQ(GroupState({circle}), "Held") << "pointer over " << name;
    }
    // The caption bar is part of the window too.
    TRect outer = OuterRect(popup->Handle());
    // Five pixels below the top edge is outside the client area, where no child control can
    // receive the pointer.
    harness::MovePointer(POINT{outer.Left + outer.Width() / 2, outer.Top + 5});
    EXPECT_EQ(GroupState({circle}), "Held") << "pointer over the caption bar";

    // The board lies outside the popup, so this is the first move of the test that really leaves
    // the window.
    harness::MovePointer(AwayOnBoard());
    EXPECT_EQ(GroupState({circle}), "Idle");
    EXPECT_FALSE(IsWindowVisible(popup->Handle()));
}

// The rectangle is half open, as Windows gives it: for a popup 194 wide at left L, the columns L
// to L + 193 hold it, and L + 194 closes it.
TEST_F(HighlightPopupTest, ThePopupsRectangleHoldsItsLeftAndTopEdgesButNotItsRightAndBottomOnes) {
    // From the circle onto the last pixel of the popup at one edge (held, since it is inside), then one pixel out.
    const struct {
        const char* edge;
        std::function<POINT(const TRect&)> lastInside;
        POINT step;
    } cases[] = {
        {"left",
         [](const TRect& r) {
             return POINT{r.Left, r.Top + r.Height() / 2};
         },
         {-1, 0}},
        {"top",
         [](const TRect& r) {
             return POINT{r.Left + r.Width() / 2, r.Top};
         },
         {0, -1}},
        {"right",
         [](const TRect& r) {
             return POINT{r.Right - 1, r.Top + r.Height() / 2};
         },
         {1, 0}},
        {"bottom",
         [](const TRect& r) {
             return POINT{r.Left + r.Width() / 2, r.Bottom - 1};
         },
         {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        // Every edge needs a popup freshly opened by the pointer, because the step outwards at the
        // end closes it.
        Rebuild();
        TBoardHighlight* circle = AddCircle("Circle", "Part", htOptions, Slot(0));
        ShowBoard();
        harness::MovePointer(CentreOf(circle));
        ASSERT_NE(circle->Popup(), nullptr);
        // Taken from the real window once it is open, frame included, as its place and size are
        // settled only then.
        POINT inside = c.lastInside(OuterRect(circle->Popup()->Handle()));
        harness::MovePointer(inside);
        EXPECT_EQ(GroupState({circle}), "Held") << "at " << inside.x << ", " << inside.y;
        // One pixel along one axis only, so the other coordinate stays halfway along the edge and
        // can't be the reason for closing.
        POINT outside{inside.x + c.step.x, inside.y + c.step.y};
        harness::MovePointer(outside);
        EXPECT_EQ(GroupState({circle}), "Idle") << "at " << outside.x << ", " << outside.y;
    }
}

TEST_F(HighlightPopupTest, ThePanelsActivationHandlersRunWhenThePopupBecomesOrStopsBeingActive) {
    TRadioPanel* panel = AddPanel("Panel", TRect::Bounds(500, 20, 200, 9));
    harness::MessageLog log;
    // Each handler notes whether its sender is the popup that holds the panel.
    auto who = [panel](TObject* sender) { return sender == panel->Parent() ? "popup" : "another sender"; };
    // The handlers are set before the popup exists, so its very first activation is logged too.
    panel->OnActivate = [&](TObject* sender) { log.Event(who(sender), "OnActivate"); };
    panel->OnDeactivate = [&](TObject* sender) { log.Event(who(sender), "OnDeactivate"); };
    TBoardHighlight* circle = ShowCircleWith(panel);

    circle->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_NE(circle->Popup(), nullptr);
    // Activating the main form takes the activation away from the popup without closing it by a
    // button.
    SetActiveWindow(form->Handle());
    const std::vector<harness::LogEntry> expected = {harness::EventOf("popup", "OnActivate"),
                                                     harness::EventOf("popup", "OnDeactivate")};
    // The result of the wait is not used: if the events don't come in this order, the check after
    // it reports the failure.
    harness::PumpUntil([&] { return log.Holds(expected); });
    EXPECT_TRUE(log.Holds(expected));
}

} // namespace
