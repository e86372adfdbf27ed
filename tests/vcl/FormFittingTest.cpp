// Forms fitted to their controls, and forms placed by the system.
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"

#include <gtest/gtest.h>

#include <string>

using namespace vcl;

namespace {

// Asks Windows for the size of the real client area, so that it can be compared with what the form
// object reports.
TRect ClientOf(TForm& form) {
    RECT r;
    GetClientRect(form.Handle(), &r);
    return TRect::FromRECT(r);
}

// A memo at (8, 8) and a button below it, as the technical-support window has them, and a hidden edit far away.
struct FittingCase {
    const char* name;
    // True when the form is shown before it is fitted, so that the fitting has to move live
    // windows and not just stored bounds.
    bool windowFirst;
};

class FittingTest : public ::testing::TestWithParam<FittingCase> {
protected:
    void SetUp() override {
        form.reset(new TForm(nullptr));
        memo = new TMemo(form.get());
        memo->SetBounds(8, 8, 305, 89);
        memo->SetParent(form.get());
        button = new TButton(form.get());
        button->SetBounds(165, 105, 73, 25);
        button->SetParent(form.get());
        hidden = new TEdit(form.get());
        // If this hidden edit counted, the fitted client area would be 542 by 413 (492 + 50 and
        // 392 + 21) in place of 305 by 122.
        hidden->SetBounds(500, 400, 50, 21);
        hidden->SetVisible(false);
        hidden->SetParent(form.get());
        if (GetParam().windowFirst)
            form->Show();
    }

    harness::Owned<TForm> form;
    TMemo* memo = nullptr;
    TButton* button = nullptr;
    TEdit* hidden = nullptr;
};

TEST_P(FittingTest, MovesTheVisibleControlsToTheOriginAndTakesTheirBoxAsClientArea) {
    // Switching it on does the fitting; switching it off at once keeps the result and lets later
    // changes of size stand.
    form->SetAutoSize(true);
    form->SetAutoSize(false);
    form->Show();
    Application->ProcessMessages();
    // The smallest left and top among the visible controls are both 8, so the controls move by 8
    // each way: the button goes from (165, 105) to (157, 97).
    EXPECT_EQ(memo->BoundsRect(), TRect::Bounds(0, 0, 305, 89));
    EXPECT_EQ(button->BoundsRect(), TRect::Bounds(157, 97, 73, 25));
    EXPECT_EQ(hidden->BoundsRect(), TRect::Bounds(492, 392, 50, 21)) << "every control moves by the same amount";
    // The width comes from the memo, 305 against the button's right edge at 157 + 73 = 230. The
    // height is the button's bottom, 97 + 25 = 122.
    EXPECT_EQ(ClientOf(*form), TRect::Bounds(0, 0, 305, 122));
    EXPECT_EQ(form->ClientWidth(), 305);
    EXPECT_EQ(form->ClientHeight(), 122);
    // The windows are where the objects say.
    RECT r;
    GetWindowRect(button->Handle(), &r);
    // The count of 2 treats the rectangle as two points, both turned from screen to client
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(TRect::FromRECT(r), TRect::Bounds(157, 97, 73, 25));
}

TEST_P(FittingTest, KeepsTheSizeAfterwardsAndAnchoredControlsFollowTheUsersResize) {
    form->SetAutoSize(true);
    form->SetAutoSize(false);
    // Anchored only after the fitting, so the distances to the edges are those in the fitted area
    // of 305 by 122. Held on four sides, the memo grows by the full 100 and 50, to 405 by 139.
    memo->SetAnchors(akLeft | akTop | akRight | akBottom);
    // Neither left nor right is anchored, so the button keeps its width and its centre moves in
    // proportion; its top follows the bottom edge from 97 to 147.
    button->SetAnchors(akBottom);
    form->Show();
    Application->ProcessMessages();
    // The user makes the window 100 pixels wider and 50 higher.
    RECT outer;
    GetWindowRect(form->Handle(), &outer);
    // The frame stays the same, so the client area grows by the same 100 and 50 as the outer size.
    // SWP_NOMOVE makes the two zeros for the position count for nothing.
    SetWindowPos(form->Handle(), nullptr, 0, 0, outer.right - outer.left + 100, outer.bottom - outer.top + 50,
                 SWP_NOMOVE | SWP_NOZORDER);
    Application->ProcessMessages();
    EXPECT_EQ(ClientOf(*form), TRect::Bounds(0, 0, 405, 172));
    EXPECT_EQ(memo->BoundsRect(), TRect::Bounds(0, 0, 405, 139));
    EXPECT_EQ(button->Top(), 147);
    // The old centre is 157 + 36 = 193 by whole-number division, and 193 * 405 / 305 rounds to
    // 256.
    EXPECT_EQ(button->Left() + button->Width() / 2, MulDiv(157 + 73 / 2, 405, 305)) << "centre kept at its fraction";
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterTheWindowExists, FittingTest,
                         ::testing::Values(FittingCase{"before the window exists", false},
                                           FittingCase{"with its window", true}),
                         [](const ::testing::TestParamInfo<FittingCase>& info) {
                             // Test names may hold no spaces, so the descriptive `name` cannot
                             // serve here.
                             return std::string(info.param.windowFirst ? "WithWindow" : "BeforeWindow");
                         });

TEST(Fitting, ControlsAlreadyAtTheOriginStayAndAStripAcrossTheTopCounts) {
    harness::Owned<TForm> form(new TForm(nullptr));
    auto* strip = new TLabel(form.get());
    strip->SetAlign(TAlign::alTop);
    strip->SetCaption("Title");
    strip->SetParent(form.get());
    auto* memo = new TMemo(form.get());
    // If the strip were left out of the box, the memo at 24 would be the topmost control and
    // everything would move up by 24.
    memo->SetBounds(0, 24, 305, 73);
    memo->SetParent(form.get());
    auto* button = new TButton(form.get());
    button->SetBounds(0, 105, 173, 25);
    button->SetParent(form.get());
    // The strip aligned to the top is as wide as the client area, so the width is set before the
    // fitting; otherwise the strip would bring the form's earlier width into the box.
    form->SetClientWidth(305);
    form->SetAutoSize(true);
    form->SetAutoSize(false);
    EXPECT_EQ(memo->BoundsRect(), TRect::Bounds(0, 24, 305, 73));
    EXPECT_EQ(button->BoundsRect(), TRect::Bounds(0, 105, 173, 25));
    EXPECT_EQ(strip->BoundsRect().Width(), 305);
    EXPECT_EQ(form->ClientWidth(), 305);
    // The button's bottom edge, 105 + 25.
    EXPECT_EQ(form->ClientHeight(), 130);
    form->Show();
    EXPECT_EQ(ClientOf(*form), TRect::Bounds(0, 0, 305, 130));
}

TEST(Fitting, AFormWithoutVisibleControlsKeepsItsSize) {
    harness::Owned<TForm> form(new TForm(nullptr));
    form->SetBounds(0, 0, 320, 240);
    // With no visible control there is no box to fit to, and the form must not shrink to nothing.
    form->SetAutoSize(true);
    form->SetAutoSize(false);
    EXPECT_EQ(form->BoundsRect(), TRect::Bounds(0, 0, 320, 240));
}

TEST(FormPosition, TheSystemPlacesAFormWithTheDefaultPositionAndItKeepsItsSize) {
    harness::Owned<TForm> form(new TForm(nullptr));
    // A position far off the screen, so that one chosen by the system can be told from it.
    form->SetBounds(-5000, -5000, 333, 222);
    form->SetPosition(TPosition::poDefault);
    form->Show();
    RECT r;
    GetWindowRect(form->Handle(), &r);
    EXPECT_GT(r.left, -5000);
    EXPECT_GT(r.top, -5000);
    EXPECT_EQ(r.right - r.left, 333);
    EXPECT_EQ(r.bottom - r.top, 222);
    // The object has to take over the position the system chose, not keep the one it was given.
    EXPECT_EQ(form->BoundsRect(), TRect::FromRECT(r));
}

} // namespace
