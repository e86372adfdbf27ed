// A highlight circle's looks on a real board image: blended from what lies beneath it at its first whole paint,
// then only switched.
#include "setupctrls/SetupCtrls.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/ScreenCapture.h"
#include "harness/WindowState.h"

#include "vcl/Forms.h"
#include "vcl/Pictures.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace setupctrls;

namespace {

// A scan line pixel holds red in bits 16 to 23 and blue in the lowest byte, while a COLORREF holds
// them the other way round. So 0x008A8A76 becomes RGB(138, 138, 118), and the top byte is dropped
// before comparing.
COLORREF AsColorRef(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// A board image showing a uniform mid-grey picture at the form's top-left, not centring itself.
class HighlightLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer rests far from the form, so that no circle lights up by itself.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        form.reset(new TForm(nullptr));
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(0, 0, 400, 300);
        image = new TBoardImage(form.get());
        image->SetParent(form.get());
        image->SetCenterOnForm(false);
        TBitmap grey(300, 200);
        grey.Canvas().Brush.Color = static_cast<TColor>(RGB(128, 128, 128));
        grey.Canvas().FillRect(TRect{0, 0, 300, 200});
        image->Picture()->SetGraphic(&grey);
    }

    // The circle's place is relative to the image, which is its parent, while the form owns it.
    // Popup creation is switched off, so a CM_MOUSEENTER sent by a test changes only the look and
    // opens no window over the pixels being captured.
    TBoardHighlight* AddCircle(int left, int top, int width = 65, int height = 65) {
        auto* circle = new TBoardHighlight(form.get());
        circle->SetParent(image);
        circle->SetBounds(left, top, width, height);
        circle->SetCreatePopup(false);
        return circle;
    }

    // Returns void because ASSERT_TRUE can only be used in a function without a result. Circles
    // must be added before this call if their first paint is to be the form's first one.
    void ShowAndPaint() {
        form->Show();
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
    }

    // Takes x and y from the circle's own corner and adds its place in the image, whose client
    // area is captured afresh on every call. For a circle at (10, 10), (32, 32) reads image pixel
    // (42, 42).
    COLORREF OnScreen(TControl* circle, int x, int y) {
        return harness::CaptureClient(image->Handle()).PixelAt(circle->Left() + x, circle->Top() + y);
    }

    harness::Owned<TForm> form;
    TBoardImage* image = nullptr;
};

// This circle has no parent and is not painted, so Prepared is still false: construction alone
// blends nothing.
TEST_F(HighlightLooksTest, ConstructionGivesTheDefaultTypeAndSize) {
    auto* circle = new TBoardHighlight(form.get());
    EXPECT_STREQ(circle->ClassName(), "TBoardHighlight");
    EXPECT_EQ(circle->Width(), 65);
    EXPECT_EQ(circle->Height(), 65);
    EXPECT_EQ(circle->HighlightType(), htSettings);
    EXPECT_TRUE(circle->CreatePopup());
    EXPECT_FALSE(circle->Lit());
    EXPECT_FALSE(circle->Prepared());
    EXPECT_EQ(circle->Popup(), nullptr);
    EXPECT_EQ(circle->RadioPanel(), nullptr);
}

// The title is stored as given. The caption drops the ampersand, and the identifier drops the
// space as well.
TEST_F(HighlightLooksTest, TitleSetterKeepsCaptionAndIdentifierForms) {
    auto* circle = AddCircle(10, 10);
    circle->SetTitle("&USB Connector");
    EXPECT_EQ(circle->Title(), "&USB Connector");
    EXPECT_EQ(circle->PopupCaption(), "USB Connector");
    EXPECT_EQ(circle->TitleIdent(), "USBConnector");
}

// Settings shifts the grey 128 towards yellow by 10, 15 and 20 for normal, lit and hot, with red
// and green going up and blue down. Options shifts it by 5 the other way, towards blue.
TEST_F(HighlightLooksTest, LooksAreBlendedFromTheGreyBeneathInTheTypesColour) {
    auto* settings = AddCircle(10, 10);
    auto* options = AddCircle(150, 10);
    options->SetHighlightType(htOptions);
    ShowAndPaint();
    // The bitmaps are read below only after both circles are known to have prepared them.
    ASSERT_TRUE(settings->Prepared());
    ASSERT_TRUE(options->Prepared());
    const struct {
        const char* look;
        const TBoardHighlight* circle;
        const TBitmap& bitmap;
        COLORREF centre;
    } cases[] = {
        {"settings normal", settings, settings->NormalBitmap(), RGB(138, 138, 118)},
        {"settings lit", settings, settings->LitBitmap(), RGB(143, 143, 113)},
        {"settings hot", settings, settings->HotBitmap(), RGB(148, 148, 108)},
        {"options normal", options, options->NormalBitmap(), RGB(123, 123, 133)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bitmap.Width(), 65) << c.look;
        // In a 65 pixel square the middle row and column are both 32. The corner checked next lies
        // about 45 pixels from there, outside the round shape, so no colour may reach it.
        EXPECT_EQ(AsColorRef(c.bitmap.ScanLine(32)[32]), c.centre) << c.look;
        EXPECT_EQ(AsColorRef(c.bitmap.ScanLine(0)[0]), RGB(128, 128, 128)) << c.look << ": a corner keeps the grey";
    }
    // At rest the normal look is on the screen.
    EXPECT_EQ(OnScreen(settings, 32, 32), RGB(138, 138, 118));
}

TEST_F(HighlightLooksTest, ACircleCapturesTheCirclesPaintedBeforeIt) {
    auto* lower = AddCircle(10, 10);
    // The overlap starts at upper's left edge: image column 40 is column 40 - 10 = 30 of lower,
    // and both tops are 10, so row 32 is the same in both. Lower is created first and so is
    // painted first.
    auto* upper = AddCircle(40, 10);
    ShowAndPaint();
    // Upper's left edge pixel lies outside its own ring, so it shows what lay beneath: lower's normal look.
    EXPECT_EQ(upper->NormalBitmap().ScanLine(32)[0], lower->NormalBitmap().ScanLine(32)[30]);
    // Without this check the equality above would also hold if both pixels were plain grey and
    // nothing had been captured from lower.
    EXPECT_NE(AsColorRef(upper->NormalBitmap().ScanLine(32)[0]), RGB(128, 128, 128));
}

// Being lit and having an active popup count alike: either one alone gives the lit look, both
// together the hot one.
TEST_F(HighlightLooksTest, EachStateShowsItsPreparedLook) {
    auto* circle = AddCircle(10, 10);
    ShowAndPaint();
    const struct {
        bool lit, popupActive;
        const char* look;
        COLORREF centre;
    } cases[] = {
        {false, false, "normal", RGB(138, 138, 118)},
        {true, false, "lit", RGB(143, 143, 113)},
        {false, true, "lit", RGB(143, 143, 113)},
        {true, true, "hot", RGB(148, 148, 108)},
    };
    for (const auto& c : cases) {
        // The rows share one circle, so the light left by the previous row has to go first.
        circle->Unlight();
        if (c.lit)
            circle->Perform(CM_MOUSEENTER, 1, 0);
        circle->SetPopupActive(c.popupActive, false);
        // Paints whatever the state change has invalidated now, so that the capture doesn't read
        // the previous row's look.
        image->Update();
        EXPECT_EQ(OnScreen(circle, 32, 32), c.centre)
            << "lit " << c.lit << ", popup active " << c.popupActive << ": the " << c.look << " look";
    }
}

TEST_F(HighlightLooksTest, TypeChangesAfterTheFirstPaintKeepTheLooksButAskForARepaint) {
    auto* circle = AddCircle(10, 10);
    ShowAndPaint();
    HWND window = image->Handle();

    // Empties the update region, so that GetUpdateRect afterwards reports only what the type
    // setter itself has invalidated.
    ValidateRect(window, nullptr);
    circle->SetHighlightType(htSettings);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "the same type asks for no repaint";

    circle->SetHighlightType(htCalibration);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    image->Update();
    EXPECT_EQ(OnScreen(circle, 32, 32), RGB(138, 138, 118)) << "still the yellow looks of the first paint";
}

TEST_F(HighlightLooksTest, APaintThatDrawsOnlyPartOfTheCircleWaitsForAWholeOne) {
    auto* circle = AddCircle(10, 10);
    // Hidden during the form's first paint, the circle has no looks prepared when the partial pass
    // comes.
    circle->SetVisible(false);
    ShowAndPaint();
    // Shown again, but the next pass paints only the circle's left half.
    circle->SetVisible(true);
    HWND window = image->Handle();
    ValidateRect(window, nullptr);
    // Columns 10 to 41 are 32 of the circle's 65, since the right edge of a RECT is exclusive. The
    // ValidateRect before it drops the larger area that showing the circle had invalidated.
    RECT half{10, 10, 42, 75};
    InvalidateRect(window, &half, FALSE);
    UpdateWindow(window);
    EXPECT_FALSE(circle->Prepared());

    // The test invalidates nothing more, so the whole paint awaited here has to be asked for by
    // the control itself.
    ASSERT_TRUE(harness::PumpUntil([&] { return circle->Prepared(); }));
    // Column 64 lay outside the half pass. Grey there shows that the looks were captured from the
    // whole pass and not from pixels that had not been drawn yet.
    EXPECT_EQ(AsColorRef(circle->NormalBitmap().ScanLine(64)[64]), RGB(128, 128, 128));
    EXPECT_EQ(AsColorRef(circle->NormalBitmap().ScanLine(0)[64]), RGB(128, 128, 128));
    EXPECT_EQ(OnScreen(circle, 32, 32), RGB(138, 138, 118));
}

// A width of 1 leaves no room for a ring, yet the looks still count as prepared and the single
// column shows the board unchanged.
TEST_F(HighlightLooksTest, ACircleOnePixelWidePaintsWithoutARing) {
    auto* circle = AddCircle(10, 10, 1, 40);
    ShowAndPaint();
    EXPECT_TRUE(circle->Prepared());
    EXPECT_EQ(OnScreen(circle, 0, 20), RGB(128, 128, 128));
}

TEST_F(HighlightLooksTest, DesignModeRendersTheLooksOnEveryPaint) {
    auto* circle = AddCircle(10, 10);
    // Has to precede the first paint, which would otherwise prepare the looks for good as it does
    // at run time.
    form->SetDesigning(true);
    ShowAndPaint();
    EXPECT_EQ(OnScreen(circle, 32, 32), RGB(138, 138, 118));
    // A change of type shows at once in a designer.
    circle->SetHighlightType(htOptions);
    image->Update();
    EXPECT_EQ(OnScreen(circle, 32, 32), RGB(123, 123, 133));
    // Prepared stays false in design mode, which is why the new type's blue came through here
    // while the run time test above keeps its yellow.
    EXPECT_FALSE(circle->Prepared());
}

} // namespace
