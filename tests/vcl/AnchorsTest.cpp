// Anchors, size constraints and the status bar on real windows.
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/WindowState.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

using namespace vcl;

namespace {

class AnchorsTest : public ::testing::Test {
protected:
    // The client size is set after the outer bounds and so decides the final size; the numbers in
    // these tests start from 296 x 160. May be called again within a test, since the reset drops
    // the previous form.
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
        form->SetBounds(50, 50, 300, 200);
        form->SetClientWidth(296);
        form->SetClientHeight(160);
    }

    // The anchors are a union of ak flags, and 0 stands for none. The form owns the button.
    TButton* AddButton(int left, int top, int width, int height, unsigned anchors) {
        auto* button = new TButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(left, top, width, height);
        button->SetAnchors(anchors);
        return button;
    }

    harness::Owned<TForm> form;
};

TEST_F(AnchorsTest, ClientSizeIsKnownBeforeAndAfterTheWindowExists) {
    EXPECT_EQ(form->ClientWidth(), 296);
    EXPECT_EQ(form->ClientHeight(), 160);
    form->Show();
    ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
    EXPECT_EQ(form->ClientWidth(), 296);
    EXPECT_EQ(form->ClientHeight(), 160);
}

TEST_F(AnchorsTest, ChildrenFollowTheEdgesTheyAreAnchoredTo) {
    // The client area grows by 104 x 60. A right-bottom button moves to 10 + 104 = 114 and 20 + 60
    // = 80, and one anchored on all sides stretches to 58 + 104 = 162 by 25 + 60 = 85. With no
    // vertical edge the centre 32.5 of 160 goes to about 44.7 of 220, which gives a top of 32.
    const struct {
        const char* anchors;
        unsigned value;
        TRect expected; // after the client area grows from 296 x 160 to 400 x 220
    } cases[] = {
        {"left top", akLeft | akTop, TRect::Bounds(10, 20, 58, 25)},
        {"right bottom", akRight | akBottom, TRect::Bounds(114, 80, 58, 25)},
        {"all four", akLeft | akTop | akRight | akBottom, TRect::Bounds(10, 20, 162, 85)},
        // Neither horizontal edge: the centre stays at the same fraction of the width (148 of 296 -> 200 of 400).
        {"bottom only", akBottom, TRect::Bounds(171, 80, 58, 25)},
        {"none", 0, TRect::Bounds(171, 32, 58, 25)},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh form at the starting size, as the case before has enlarged it.
        SetUp();
        // At left 119 the button's centre is 119 + 29 = 148, the middle of 296, for the two rows
        // without a horizontal edge.
        TButton* button = AddButton(c.value == akBottom || c.value == 0 ? 119 : 10, 20, 58, 25, c.value);
        form->Show();
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
        form->SetClientWidth(400);
        form->SetClientHeight(220);
        harness::PumpUntil([&] { return button->BoundsRect() == c.expected; });
        EXPECT_EQ(button->BoundsRect(), c.expected) << c.anchors << ": got " << button->Left() << "," << button->Top()
                                                    << " " << button->Width() << "x" << button->Height();
    }
}

// Widening by 100 takes the button from 10 to 110. Moving it to 50 makes that its place at width
// 396, so narrowing by 100 gives -50; the old reference would have brought it back to 10. A
// negative position is kept, not clamped.
TEST_F(AnchorsTest, AMoveByCodeBecomesTheNewReference) {
    TButton* button = AddButton(10, 20, 58, 25, akRight);
    form->Show();
    form->SetClientWidth(396);
    EXPECT_EQ(button->Left(), 110);
    button->SetLeft(50);
    form->SetClientWidth(296);
    EXPECT_EQ(button->Left(), -50);
}

TEST_F(AnchorsTest, AFormCannotBeSizedBelowItsMinimum) {
    form->Constraints.MinWidth = 250;
    form->Constraints.MinHeight = 150;
    // The limits hold in SetBounds even before the form is shown.
    form->SetBounds(50, 50, 100, 100);
    EXPECT_EQ(form->Width(), 250);
    EXPECT_EQ(form->Height(), 150);
    form->Show();
    // Zeroed first, so the minimum read below can only come from the handling of the message,
    // which the system sends when a user drags the border.
    MINMAXINFO info{};
    SendMessageA(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 250);
    EXPECT_EQ(info.ptMinTrackSize.y, 150);
    // The user can still make it larger.
    form->SetBounds(50, 50, 400, 300);
    EXPECT_EQ(form->Width(), 400);
}

TEST_F(AnchorsTest, StatusBarKeepsItsBoundsAndShowsItsText) {
    auto* status = new TStatusBar(form.get());
    status->SetParent(form.get());
    // Touches the client bottom: 141 + 19 = 160.
    status->SetBounds(0, 141, 296, 19);
    status->SetAnchors(akLeft | akRight | akBottom);
    status->SetPanelBevel(false);
    status->SetSimpleText("Ready");
    form->Show();
    ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
    RECT r;
    GetWindowRect(status->Handle(), &r);
    MapWindowPoints(HWND_DESKTOP, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(TRect::FromRECT(r), TRect::Bounds(0, 141, 296, 19));
    // SB_GETTEXTA is given no buffer length, so the array must be large enough for the text set
    // above.
    char text[32] = {};
    SendMessageA(status->Handle(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Ready");

    form->SetClientWidth(350);
    form->SetClientHeight(200);
    // The client area grows by 54 x 40: the width follows to 350, the top moves to 141 + 40 = 181,
    // and the height stays 19.
    harness::PumpUntil([&] { return status->BoundsRect() == TRect::Bounds(0, 181, 350, 19); });
    EXPECT_EQ(status->BoundsRect(), TRect::Bounds(0, 181, 350, 19));
}

} // namespace
