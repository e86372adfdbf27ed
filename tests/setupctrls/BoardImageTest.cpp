// The board image: aspect ratio, destination rectangle, opaque decision, centring, design position and the tour.
#include "setupctrls/SetupCtrls.h"

#include "harness/ControlMessages.h"
#include "harness/MessageLog.h"
#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/WindowState.h"

#include "vcl/Forms.h"
#include "vcl/Pictures.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;
using namespace setupctrls;

namespace {

// A fresh form holding one board image, shown without being activated.
class BoardImageTest : public ::testing::Test {
protected:
    // The image is created with the form as both owner and parent, so each call replaces the pair
    // together. Tests that loop over a table call this again for each row, because the recorded
    // design position and the design flag would otherwise carry over from the row before.
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBounds(0, 0, 1000, 800);
        image = new TBoardImage(form.get());
        image->SetParent(form.get());
    }

    // The bitmap is a local that ends with this call, so the tests rely on the picture holding its
    // own graphic afterwards and not a pointer to this one.
    void SetPictureSize(int width, int height) {
        TBitmap bitmap(width, height);
        image->Picture()->SetGraphic(&bitmap);
    }

    // Centring and drawing are checked after a paint, so the message pump has to run until the
    // form has painted. A failed ASSERT in here leaves just this helper, and the calling test
    // carries on with its next statement.
    void ShowAndPaint() {
        form->Show();
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
    }

    harness::Owned<TForm> form;
    TBoardImage* image = nullptr;
};

// An exact half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Values just off the
// half, such as 2.4999 and 2.5001, round to the nearest integer as usual. The row 329.5 is the
// height that a 600x659 picture yields at width 300.
TEST(RoundHalfEven, ExactHalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        int expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {329.5, 330}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {0.5, 0}, {1.5, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

// These values hold straight after construction, before a picture is set or a window shown.
// AutoSize and CenterOnForm start as true, which is why many tests below switch them off before
// they set bounds of their own.
TEST_F(BoardImageTest, StartsWithTheDesignedDefaults) {
    EXPECT_STREQ(image->ClassName(), "TBoardImage");
    EXPECT_EQ(image->Width(), 105);
    EXPECT_EQ(image->Height(), 105);
    EXPECT_DOUBLE_EQ(image->AspectRatio(), 1.0);
    EXPECT_TRUE(image->AutoSize());
    EXPECT_TRUE(image->Scale());
    EXPECT_TRUE(image->CenterOnForm());
    EXPECT_FALSE(image->Center());
    EXPECT_FALSE(image->Stretch());
    EXPECT_FALSE(image->Transparent());
    EXPECT_EQ(image->First(), nullptr);
    EXPECT_EQ(image->Menu(), nullptr);
    EXPECT_TRUE(image->ControlStyle() & csReplicatable);
    EXPECT_EQ(image->Color(), clBtnFace);
}

// The ratio is height divided by width, here 659/600, or about 1.098. With AutoSize still on,
// assigning the picture also resizes the control to 600x659.
TEST_F(BoardImageTest, AspectRatioFollowsThePictureAndAutoSizeTakesItsSize) {
    SetPictureSize(600, 659);
    EXPECT_DOUBLE_EQ(image->AspectRatio(), 659.0 / 600.0);
    EXPECT_EQ(image->Width(), 600);
    EXPECT_EQ(image->Height(), 659);

    // A picture without width or height leaves the ratio as it was.
    image->Picture()->SetGraphic(nullptr);
    EXPECT_DOUBLE_EQ(image->AspectRatio(), 659.0 / 600.0);
    // A width of 0 would make height/width a division by zero, so the ratio has to survive this
    // picture as well as a missing one.
    SetPictureSize(0, 10);
    EXPECT_DOUBLE_EQ(image->AspectRatio(), 659.0 / 600.0);
}

// Height is the control width times the ratio, rounded half to even. For 600x659, width 300 gives
// 329.5 and so 330, and width 100 gives 109.83 and so 110. For 20x10, width 5 gives 2.5 and so 2,
// while width 7 gives 3.5 and so 4.
TEST_F(BoardImageTest, DesignModeKeepsHeightProportionalRoundingHalvesToEven) {
    const struct {
        int pictureWidth, pictureHeight, controlWidth, expectedHeight;
    } cases[] = {
        {600, 659, 600, 659}, {600, 659, 300, 330}, {600, 659, 100, 110},
        {20, 10, 5, 2},       {20, 10, 7, 4},       {0, 0, 37, 37}, // no picture: the ratio stays 1.0
    };
    for (const auto& c : cases) {
        SetUp();
        // Design mode is switched on before the bounds are set, and AutoSize is switched off so
        // that the picture's own size doesn't replace the width under test.
        form->SetDesigning(true);
        image->SetAutoSize(false);
        if (c.pictureWidth)
            SetPictureSize(c.pictureWidth, c.pictureHeight);
        // The height of 50 matches none of the expected results, so a control that simply kept the
        // requested height would fail each row.
        image->SetBounds(10, 10, c.controlWidth, 50);
        ShowAndPaint();
        EXPECT_EQ(image->Height(), c.expectedHeight)
            << c.pictureWidth << "x" << c.pictureHeight << " at width " << c.controlWidth;
        // In design mode the control is not centred.
        EXPECT_EQ(image->Left(), 10);
    }
}

// Centring places the picture at half the difference between control and picture: (300-200)/2 = 50
// and (300-100)/2 = 100. In the 101x51 row the offsets are -49 and -24, so the right and bottom
// edges are -49+200 = 151 and -24+100 = 76. Rounding down would give -50 and -25 instead.
TEST_F(BoardImageTest, DestRectStretchWinsOverCenterAndCenterMayGoNegative) {
    // AutoSize goes off before the picture is assigned, because otherwise the control would take
    // the picture's 200x100.
    image->SetAutoSize(false);
    SetPictureSize(200, 100);
    const struct {
        bool stretch, center;
        int width, height;
        TRect expected;
    } cases[] = {
        {false, false, 300, 300, TRect{0, 0, 200, 100}},  {false, true, 300, 300, TRect{50, 100, 250, 200}},
        {false, true, 101, 51, TRect{-49, -24, 151, 76}}, // -99 div 2 and -49 div 2 truncate toward zero
        {true, true, 300, 300, TRect{0, 0, 300, 300}},    {true, false, 80, 40, TRect{0, 0, 80, 40}},
    };
    for (const auto& c : cases) {
        image->SetStretch(c.stretch);
        image->SetCenter(c.center);
        image->SetBounds(0, 0, c.width, c.height);
        TRect r = image->DestRect();
        EXPECT_EQ(r, c.expected) << "stretch " << c.stretch << " center " << c.center << " " << c.width << "x"
                                 << c.height << ": got " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

// Without stretching, the picture must reach the control's 100x80 in both directions, so one
// missing column (99) or row (79) is enough to lose csOpaque. A larger picture also covers, and
// stretching makes a 99x79 picture cover. Transparent overrides a full cover.
TEST_F(BoardImageTest, OpaqueOnlyWhenAnOpaquePictureCoversTheControl) {
    image->SetAutoSize(false);
    const struct {
        int pictureWidth, pictureHeight;
        bool stretch, transparent, expectedOpaque;
    } cases[] = {
        {100, 80, false, false, true}, {99, 80, false, false, false}, {100, 79, false, false, false},
        {99, 79, true, false, true},   {100, 80, false, true, false}, {120, 90, false, false, true},
    };
    for (const auto& c : cases) {
        // Bounds, stretch and transparency are set before the picture, so the flag checked below
        // reflects all of them together with the new picture.
        image->SetBounds(0, 0, 100, 80);
        image->SetStretch(c.stretch);
        image->SetTransparent(c.transparent);
        SetPictureSize(c.pictureWidth, c.pictureHeight);
        EXPECT_EQ((image->ControlStyle() & csOpaque) != 0, c.expectedOpaque)
            << c.pictureWidth << "x" << c.pictureHeight << " stretch " << c.stretch << " transparent " << c.transparent;
    }
    // The last row, 120x90, left csOpaque set, so this checks that removing the picture clears the
    // flag and not merely that it was never set.
    image->Picture()->SetGraphic(nullptr);
    EXPECT_FALSE(image->ControlStyle() & csOpaque) << "an empty picture never makes the control opaque";
}

// The position is half of parent size minus image size, using the form's full bounds and not its
// client area. For 1000x800 that is 400/2 = 200 and 141/2 = 70. At height 600, -59/2 gives -29,
// and at width 599, -1/2 gives 0.
TEST_F(BoardImageTest, CentresOnTheParentsOuterSizeTruncatingTowardZero) {
    const struct {
        int parentWidth, parentHeight, expectedLeft, expectedTop;
    } cases[] = {{1000, 800, 200, 70}, {1000, 600, 200, -29}, {599, 659, 0, 0}, {500, 500, -50, -79}};
    for (const auto& c : cases) {
        // A new form and image are needed for each row: the design position is recorded once, at
        // the first centring, so a reused image would not show whether this row recorded it.
        SetUp();
        image->SetAutoSize(false);
        form->SetBounds(0, 0, c.parentWidth, c.parentHeight);
        image->SetBounds(166, 42, 600, 659);
        ShowAndPaint();
        EXPECT_EQ(image->Left(), c.expectedLeft) << c.parentWidth << "x" << c.parentHeight;
        EXPECT_EQ(image->Top(), c.expectedTop) << c.parentWidth << "x" << c.parentHeight;
        // The designed position is the one from before the first centring.
        EXPECT_EQ(image->DesignLeft(), 166);
        EXPECT_EQ(image->DesignTop(), 42);
    }
}

// The position is saved at the first centring, not when the bounds are set, hence the false flag
// before the paint and the true one after it. A second centring moves the image but must leave the
// saved 166,42 alone.
TEST_F(BoardImageTest, DesignPositionIsRecordedOnceAndFollowsTheNextResize) {
    image->SetAutoSize(false);
    image->SetBounds(166, 42, 600, 659);
    EXPECT_FALSE(image->DesignPosSaved());
    ShowAndPaint();
    ASSERT_TRUE(image->DesignPosSaved());

    form->SetBounds(0, 0, 800, 900);
    ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
    // Repainting the image itself makes it centre against the new form size: (800-600)/2 = 100 and
    // (900-659)/2 = 241/2 = 120.
    image->Repaint();
    EXPECT_EQ(image->Left(), 100);
    EXPECT_EQ(image->Top(), 120);
    EXPECT_EQ(image->DesignLeft(), 166);
    EXPECT_EQ(image->DesignTop(), 42);
}

// The 30x20 picture sits in a 60x40 control, so the probes tell the layouts apart. Stretching
// would turn (45, 30) red, and centring would start the picture at (15, 10) and leave (0, 0) grey.
// Pixel (29, 19) is the picture's last one.
TEST_F(BoardImageTest, DrawsThePictureUnscaledAtItsTopLeft) {
    image->SetAutoSize(false);
    image->SetCenterOnForm(false);
    image->SetBounds(20, 30, 60, 40);
    TBitmap bitmap(30, 20);
    bitmap.Canvas().Brush.Color = clRed;
    bitmap.Canvas().FillRect(TRect{0, 0, 30, 20});
    image->Picture()->SetGraphic(&bitmap);
    ShowAndPaint();

    // The image has a window handle of its own, so the pixel coordinates count from its top left
    // corner and not from the form's. The paint must have happened before the pixels are read.
    HDC dc = GetDC(image->Handle());
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 29, 19), RGB(255, 0, 0));
    // Outside the picture the panel's button-face colour shows.
    EXPECT_EQ(GetPixel(dc, 45, 30), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(image->Handle(), dc);
}

// With no picture the control isn't opaque and its background has to be filled. The probes lie
// near the first corner and on the last pixel of the 60x40 area.
TEST_F(BoardImageTest, WithoutAPictureTheBackgroundShowsThePanelColour) {
    image->SetAutoSize(false);
    image->SetCenterOnForm(false);
    image->SetBounds(20, 30, 60, 40);
    EXPECT_FALSE(image->ControlStyle() & csOpaque);
    ShowAndPaint();

    HDC dc = GetDC(image->Handle());
    EXPECT_EQ(GetPixel(dc, 5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 59, 39), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(image->Handle(), dc);
}

// A graphic that fails to draw, like a damaged picture would.
class FailingGraphic : public TBitmap {
public:
    FailingGraphic() : TBitmap(10, 10) {}
    void Draw(TCanvas&, const TRect&) override { throw Exception("cannot draw"); }
    // Keeps a copy failing too. A clone made by the base class wouldn't carry the Draw above, and
    // the test would see an ordinary bitmap paint without an error.
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<FailingGraphic>(); }
};

TEST_F(BoardImageTest, AFailedDrawLeavesThePaintingFlagAsItWas) {
    std::vector<std::string> errors;
    // Draw runs while Windows delivers a paint message, so its exception can't be caught around
    // ShowAndPaint. It's collected through the application's error handler instead.
    Application->OnException = [&](TObject*, const std::exception& e) { errors.push_back(e.what()); };
    image->SetAutoSize(false);
    image->SetCenterOnForm(false);
    FailingGraphic failing;
    image->Picture()->SetGraphic(&failing);
    ShowAndPaint();
    // The handler refers to the local vector above, so it's removed before the test ends and that
    // vector goes away.
    Application->OnException = nullptr;
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), "cannot draw");

    // Not stuck in "painting": a later change of the picture asks for a repaint again.
    ValidateRect(image->Handle(), nullptr);
    // The update region was emptied just before this, and no messages are pumped afterwards, so a
    // non-empty region can only come from this picture change.
    SetPictureSize(10, 10);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(image->Handle(), &update, FALSE));
}

// Records what the tour does to a circle, in order.
class RecordingHighlight : public TBoardHighlight {
public:
    // The name set here is the one the expected log entries use, so both must stay "First".
    RecordingHighlight(TComponent* owner, harness::MessageLog& log) : TBoardHighlight(owner), FLog(log) {
        SetName("First");
    }

protected:
    // The message is logged together with its own number, which lets the tests see which message
    // reached the handler. The inherited handling isn't called, so a tour has no effect here
    // beyond the log.
    void CMMouseEnter(TMessage& message) override { harness::Record(FLog, *this, message, "CMMouseEnter"); }
    void CMMouseLeave(TMessage& message) override { harness::Record(FLog, *this, message, "CMMouseLeave"); }

public:
    void Click() override { FLog.Event(Name(), "Click"); }

private:
    harness::MessageLog& FLog;
};

// The circle is a child of the image but isn't assigned with SetFirst. Being a child isn't enough
// to be toured, and the message still returns 0.
TEST_F(BoardImageTest, StartTourWithoutFirstDoesNothing) {
    harness::MessageLog log;
    auto* circle = new RecordingHighlight(form.get(), log);
    circle->SetParent(image);
    EXPECT_EQ(image->Perform(WM_STARTTOUR, 0, 0), 0);
    EXPECT_TRUE(log.Holds({}));
}

TEST_F(BoardImageTest, StartTourEntersClicksAndLeavesFirstWithTheMessageItself) {
    harness::MessageLog log({{WM_STARTTOUR, "WM_STARTTOUR"}});
    auto* circle = new RecordingHighlight(form.get(), log);
    circle->SetParent(image);
    image->SetFirst(circle);
    ShowAndPaint();
    // The enter and leave handlers receive the tour message itself, so its number is still
    // WM_STARTTOUR and not that of a mouse message. A change that sent separate enter and leave
    // messages would break this.
    const std::vector<harness::LogEntry> tour = {
        harness::HandledBy(harness::SentTo("First", WM_STARTTOUR), "CMMouseEnter"),
        harness::EventOf("First", "Click"),
        harness::HandledBy(harness::SentTo("First", WM_STARTTOUR), "CMMouseLeave"),
    };
    EXPECT_EQ(SendMessageA(image->Handle(), WM_STARTTOUR, 0, 0), 0);
    EXPECT_TRUE(log.Holds(tour));

    // Every message repeats the whole sequence.
    log.Clear();
    // The first run came through SendMessage and the window procedure, this one through Perform.
    // Both must give the same sequence, and the log is cleared between them because Holds compares
    // its whole content.
    image->Perform(WM_STARTTOUR, 0, 0);
    EXPECT_TRUE(log.Holds(tour));
}

} // namespace
