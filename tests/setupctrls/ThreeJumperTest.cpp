// The three-pin jumper: its drawing read back as pixels, the turns, the size exchange, clicks and property rules.
#include "setupctrls/SetupCtrls.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/PointerInput.h"
#include "harness/ScreenCapture.h"
#include "harness/WindowState.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vcl;
using namespace setupctrls;

namespace {

// Pixels read back are compared with these exact values. Gray, Yellow and Maroon are the colours
// behind clGray, clYellow and clMaroon, the defaults that StartsWithItsDefaults checks, so
// changing a default in the control also breaks the drawing tests.
const COLORREF Black = RGB(0, 0, 0);
const COLORREF Gray = RGB(128, 128, 128);
const COLORREF Yellow = RGB(255, 255, 0);
const COLORREF Maroon = RGB(128, 0, 0);

// Asked from the system at run time, because the button face depends on the desktop's colour
// scheme and a fixed value would hold on some machines only.
COLORREF ButtonFace() {
    return GetSysColor(COLOR_BTNFACE);
}

// Indexes the table with the enumerator's number, so the table must keep the order of the
// enumeration, counted from 0. A value without an entry would read past the array.
std::string Name(TOrientationType orientation) {
    const char* names[] = {"otUp", "otDown", "otLeft", "otRight"};
    return names[static_cast<int>(orientation)];
}

// The same rule as above: table order and enumerator order must agree, or failure labels name the
// wrong state.
std::string Name(TJumperState state) {
    const char* names[] = {"jsOpen", "jsLeft", "jsRight"};
    return names[static_cast<int>(state)];
}

std::string At(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// A radio panel of another class: only the exact class name counts for the jumper's background.
class DerivedRadioPanel : public TRadioPanel {
public:
    using TRadioPanel::TRadioPanel;
    // Without this override the panel would report the name it inherits, and the derived case of
    // the background test could not differ from the TRadioPanel case.
    const char* ClassName() const override { return "TDerivedRadioPanel"; }
};

// What a jumper shows, read back from its parent's window, in the jumper's own coordinates.
class JumperPixels {
public:
    // Position and size are copied here along with the picture, so build the object after
    // painting. After a later repaint, move or size exchange a new one is needed.
    explicit JumperPixels(TThreeJumper* jumper)
        : capture_(harness::CaptureClient(jumper->Parent()->Handle())), left_(jumper->Left()), top_(jumper->Top()),
          width_(jumper->Width()), height_(jumper->Height()) {}

    // Takes jumper coordinates and adds the jumper's place in its parent: for a jumper at (20,
    // 30), At(21, 0) reads the parent's pixel (41, 30).
    COLORREF At(int x, int y) const {
        // A point outside the jumper gives CLR_INVALID, which equals no RGB colour. A probe that
        // misses therefore fails instead of matching whatever the parent shows there.
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return CLR_INVALID;
        return capture_.PixelAt(left_ + x, top_ + y);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    harness::Capture capture_;
    int left_, top_, width_, height_;
};

// A fresh white form for each test; jumpers are added on it or on panels.
class ThreeJumperTest : public ::testing::Test {
protected:
    // googletest calls this once before each test body. Tests that loop over cases call it again
    // themselves, so that each case gets a new form. Jumpers belong to the form, so pointers from
    // an earlier case must not be used after the call.
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBounds(0, 0, 320, 240);
        // The jumper's background is expected in the button face colour. On a white form, a jumper
        // that took the form's colour instead shows up in the probes, as long as the button face
        // itself is not white.
        form->SetColor(clWhite);
    }

    // The form is the owner even when a panel is the parent: the parent decides where the jumper
    // shows, the owner how long it lives. The default size is the control's own default size.
    TThreeJumper* AddJumper(int left, int top, int width = 43, int height = 18, TWinControl* parent = nullptr) {
        auto* jumper = new TThreeJumper(form.get());
        jumper->SetParent(parent ? parent : form.get());
        jumper->SetBounds(left, top, width, height);
        return jumper;
    }

    // Shows the form and lets every pending paint (and the one a size exchange asks for) happen.
    void ShowAndPaint() {
        form->Show();
        // A failed ASSERT leaves this helper only. The calling test goes on, and its pixel checks
        // may then fail as a consequence.
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
    }

    // Looks at the form's update region without pumping messages, so a requested paint is still
    // pending when asked about. FALSE keeps the query from erasing the background. It suits
    // jumpers placed directly on the form.
    bool RepaintRequested() {
        RECT update;
        return GetUpdateRect(form->Handle(), &update, FALSE) != 0;
    }

    // Clicks at a point of the jumper; consecutive clicks must land apart, or the system makes them a double click.
    // The pointer goes back to where it was, so that it rests over nothing of a later test's.
    void ClickOn(TThreeJumper* jumper, int x = 21, int y = 9) {
        POINT resting;
        ASSERT_TRUE(GetCursorPos(&resting));
        // The pointer is moved in screen coordinates, while callers give a point inside the
        // jumper.
        TPoint screen = jumper->ClientToScreen(TPoint{x, y});
        harness::ClickAt(POINT{screen.X, screen.Y});
        harness::MovePointer(resting);
        // Paints at once what the click invalidated, so that the caller can read the new drawing
        // right after the return.
        form->Update();
    }

    harness::Owned<TForm> form;
};

// A point in the jumper's own coordinates and the exact colour expected there.
struct Probe {
    int x, y;
    COLORREF colour;
};

// EXPECT rather than ASSERT, so one run lists every wrong probe of a drawing.
void ExpectProbes(const JumperPixels& pixels, const std::vector<Probe>& probes, const std::string& label) {
    for (const Probe& probe : probes)
        EXPECT_EQ(pixels.At(probe.x, probe.y), probe.colour) << label << " at " << At(probe.x, probe.y);
}

// Each pin fills its box (x - d, cy - d)-(x + d, cy + d) out to the box's edges and nothing beyond them.
void ExpectPins(const JumperPixels& pixels, const std::vector<int>& centres, int row, int radius, COLORREF colour,
                const std::string& label) {
    for (int x : centres) {
        // The box is half open: it covers x - d up to x + d - 1. Pin 10 of radius 3 on row 9 fills
        // columns 7 to 12 and rows 6 to 11. Probed are two centre pixels and two pixels near the
        // middle of each side; the corners are left out, as a round pin does not reach them.
        const std::vector<TPoint> inside = {{x - 1, row - 1},          {x, row},
                                            {x - radius, row - 1},     {x - radius, row},
                                            {x + radius - 1, row - 1}, {x + radius - 1, row},
                                            {x - 1, row - radius},     {x, row - radius},
                                            {x - 1, row + radius - 1}, {x, row + radius - 1}};
        for (TPoint p : inside)
            EXPECT_EQ(pixels.At(p.X, p.Y), colour) << label << ": pin " << x << " at " << At(p.X, p.Y);
        // The first pixel past each side, for pin 10 on row 9 columns 6 and 13 and rows 5 and 12.
        // These need only differ from the pin's colour, so the check works over the base as well
        // as over a cap.
        const std::vector<TPoint> outside = {
            {x - radius - 1, row}, {x + radius, row}, {x, row - radius - 1}, {x, row + radius}};
        for (TPoint p : outside)
            EXPECT_NE(pixels.At(p.X, p.Y), colour) << label << ": beyond pin " << x << " at " << At(p.X, p.Y);
    }
}

TEST(JumperGeometry, FollowsTheStripSize) {
    // The middle pin and the pin row are half the width and half the height, rounded down: 43 x 18
    // gives 21 and 9. CapReach is the distance a cap extends past the middle pin: 21 + 6 = 27 ends
    // the left cap, 21 - 6 = 15 starts the right one.
    const struct {
        int width, height;
        TJumperGeometry expected;
    } cases[] = {
        {43, 18, {10, 21, 33, 9, 3, 6}},
        // Round(10 / 4) = Round(2.5) rounds to the even 2.
        {43, 12, {10, 21, 33, 6, 2, 6}},
        {60, 24, {14, 30, 46, 12, 4, 9}},
        // Too low for a pin: the formulas give radius 0 and are drawn as they are.
        {43, 3, {10, 21, 33, 1, 0, 6}},
    };
    for (const auto& c : cases) {
        const TJumperGeometry g = JumperGeometry(c.width, c.height);
        const std::string label = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(g.FirstPin, c.expected.FirstPin) << label;
        EXPECT_EQ(g.MiddlePin, c.expected.MiddlePin) << label;
        EXPECT_EQ(g.LastPin, c.expected.LastPin) << label;
        EXPECT_EQ(g.PinRow, c.expected.PinRow) << label;
        EXPECT_EQ(g.PinRadius, c.expected.PinRadius) << label;
        EXPECT_EQ(g.CapReach, c.expected.CapReach) << label;
    }
}

TEST_F(ThreeJumperTest, StartsWithItsDefaults) {
    // Made without AddJumper, whose SetBounds would overwrite the default size this test is about.
    auto* fresh = new TThreeJumper(form.get());
    EXPECT_STREQ(fresh->ClassName(), "TThreeJumper");
    EXPECT_EQ(fresh->Width(), 43);
    EXPECT_EQ(fresh->Height(), 18);
    EXPECT_EQ(fresh->JumperState(), TJumperState::jsOpen);
    EXPECT_EQ(fresh->Orientation(), TOrientationType::otUp);
    EXPECT_EQ(fresh->BaseColor(), clGray);
    EXPECT_EQ(fresh->PinColor(), clYellow);
    EXPECT_EQ(fresh->JumperColor(), clMaroon);
    EXPECT_EQ(fresh->BorderStyle(), TBorderStyle::bsSingle);
    EXPECT_TRUE(fresh->AllowOpen());
    EXPECT_TRUE(fresh->ControlStyle() & csReplicatable);
    EXPECT_FALSE(fresh->ControlStyle() & csOpaque) << "the parent paints beneath it";
}

TEST_F(ThreeJumperTest, DrawsTheWorkedExampleBoxes) {
    const COLORREF face = ButtonFace();
    // Left pins capped: (0, 0)-(27, 18); right pins capped: (15, 0)-(43, 18); pins at 10, 21 and 33 of radius 3.
    const struct {
        // Right and bottom box edges are exclusive. The left cap (0, 0)-(27, 18) has its last
        // outline pixels in column 26 and row 17, and column 27 already shows the base. The base
        // lies one pixel inside the control, with its outline in rows 1 and 16 and columns 1 and
        // 41, while a cap fills the full height.
        TJumperState state;
        std::vector<Probe> probes;
    } cases[] = {
        {TJumperState::jsOpen,
         {// Background, including the one-pixel margin around the base and the corners outside its rounding.
          {0, 0, face},
          {42, 0, face},
          {0, 17, face},
          {42, 17, face},
          {21, 0, face},
          {21, 17, face},
          {0, 9, face},
          {42, 9, face},
          {1, 1, face},
          {41, 16, face},
          // The base's black outline on its outermost pixels and its grey fill.
          {21, 1, Black},
          {21, 16, Black},
          {1, 9, Black},
          {41, 9, Black},
          {2, 9, Gray},
          {15, 3, Gray},
          {27, 14, Gray},
          {40, 9, Gray}}},
        {TJumperState::jsLeft,
         {{0, 0, Black},
          {0, 9, Black},
          {0, 17, Black},
          {13, 0, Black},
          {13, 17, Black},
          {26, 0, Black},
          {26, 9, Black},
          {26, 17, Black},
          {1, 1, Maroon},
          {3, 9, Maroon},
          {15, 3, Maroon},
          {25, 16, Maroon},
          // Beyond the cap the base and background are as before.
          {27, 0, face},
          {27, 1, Black},
          {27, 9, Gray},
          {41, 9, Black},
          {42, 0, face}}},
        {TJumperState::jsRight,
         {{15, 0, Black},
          {15, 9, Black},
          {15, 17, Black},
          {30, 0, Black},
          {30, 17, Black},
          {42, 0, Black},
          {42, 9, Black},
          {42, 17, Black},
          {16, 1, Maroon},
          {27, 3, Maroon},
          {39, 9, Maroon},
          {41, 16, Maroon},
          {14, 0, face},
          {14, 1, Black},
          {14, 9, Gray},
          {1, 9, Black},
          {0, 0, face}}},
    };
    for (const auto& c : cases) {
        SetUp();
        TThreeJumper* jumper = AddJumper(20, 30);
        jumper->SetJumperState(c.state);
        ShowAndPaint();
        JumperPixels pixels(jumper);
        ExpectProbes(pixels, c.probes, Name(c.state));
        // All three pins are expected whole in every state, also the two under a cap: pins are
        // drawn on top of the cap, so drawing the cap last would fail here.
        ExpectPins(pixels, {10, 21, 33}, 9, 3, Yellow, Name(c.state));
    }
}

TEST_F(ThreeJumperTest, PinsOfAStrip43By12HaveRadiusTwo) {
    TThreeJumper* jumper = AddJumper(20, 30, 43, 12);
    ShowAndPaint();
    // Radius 2 around row 6 means rows 4 to 7, and for the first pin columns 8 to 11.
    ExpectPins(JumperPixels(jumper), {10, 21, 33}, 6, 2, Yellow, "43 x 12");
}

TEST_F(ThreeJumperTest, EachOrientationTurnsTheDrawingPixelByPixel) {
    // Where strip pixel (x, y) of a strip w wide and h high must show.
    const struct {
        TOrientationType orientation;
        bool sideways;
        // Example for the strip pixel (10, 9) of a 43 x 18 strip: otDown shows it at (32, 8),
        // otLeft at (9, 32) and otRight at (8, 10).
        std::function<TPoint(int x, int y, int w, int h)> turned;
    } cases[] = {
        {TOrientationType::otUp, false,
         [](int x, int y, int, int) {
             return TPoint{x, y};
         }},
        {TOrientationType::otDown, false,
         [](int x, int y, int w, int h) {
             return TPoint{w - 1 - x, h - 1 - y};
         }},
        {TOrientationType::otLeft, true,
         [](int x, int y, int w, int) {
             // A quarter turn counter-clockwise: the strip's right end, x = w - 1, comes out in
             // row 0 at the top.
             return TPoint{y, w - 1 - x};
         }},
        {TOrientationType::otRight, true,
         [](int x, int y, int, int h) {
             // A quarter turn clockwise: the strip's left end comes out at the top and its upper
             // edge on the right.
             return TPoint{h - 1 - y, x};
         }},
    };
    // The left cap makes the drawing lopsided from left to right; an odd height puts the pins half a pixel above the
    // base's middle, so that a drawing mirrored from top to bottom shows too.
    for (int stripHeight : {18, 17}) {
        SetUp();
        const int stripWidth = 43;
        const std::string size = "43 x " + std::to_string(stripHeight);
        // The reference for all four cases. It keeps the default otUp, whose drawing
        // DrawsTheWorkedExampleBoxes checks against fixed pixels.
        TThreeJumper* upright = AddJumper(10, 10, stripWidth, stripHeight);
        upright->SetJumperState(TJumperState::jsLeft);
        std::vector<TThreeJumper*> jumpers;
        int left = 70;
        for (const auto& c : cases) {
            // The sideways jumpers get their exchanged size at once. Their orientation is set
            // before the first paint, and a jumper that has not been painted does not exchange its
            // size, so 18 x 43 stays.
            TThreeJumper* jumper = c.sideways ? AddJumper(left, 10, stripHeight, stripWidth)
                                              : AddJumper(left, 10, stripWidth, stripHeight);
            jumper->SetJumperState(TJumperState::jsLeft);
            jumper->SetOrientation(c.orientation);
            jumpers.push_back(jumper);
            // Puts the jumpers at 70, 130, 190 and 250, wide enough apart for 43 pixels each and
            // still inside the form.
            left += 60;
        }
        ShowAndPaint();
        JumperPixels strip(upright);
        // jumpers was filled in the order of cases, so one index serves both.
        for (size_t i = 0; i < jumpers.size(); ++i) {
            const auto& c = cases[i];
            const std::string label = size + " " + Name(c.orientation);
            JumperPixels pixels(jumpers[i]);
            int wrong = 0;
            for (int y = 0; y < stripHeight; ++y)
                for (int x = 0; x < stripWidth; ++x) {
                    const TPoint to = c.turned(x, y, stripWidth, stripHeight);
                    // The counter rises only on a mismatch, because && stops at equal pixels. The
                    // first five are described one by one, the rest are just counted, which keeps
                    // a wrongly turned drawing from flooding the log with hundreds of lines.
                    if (pixels.At(to.X, to.Y) != strip.At(x, y) && ++wrong <= 5)
                        ADD_FAILURE() << label << ": strip " << At(x, y) << " shows at " << At(to.X, to.Y) << " as "
                                      << pixels.At(to.X, to.Y) << ", drawn " << strip.At(x, y);
                }
            EXPECT_EQ(wrong, 0) << label;
        }
    }
}

TEST_F(ThreeJumperTest, SizeIsExchangedOnlyAtAPaintAfterAnOddNumberOfAxisCrossings) {
    using O = TOrientationType;
    const struct {
        const char* name;
        O start;
        bool paintedBefore;
        // Assigned one after another with no paint between. otUp to otLeft, to otDown, to otRight
        // crosses between upright and sideways three times, an odd number, so 43 x 18 becomes 18 x
        // 43 once; otLeft and back to otUp crosses twice and cancels out.
        std::vector<O> changes;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {"half a turn keeps the size", O::otUp, true, {O::otDown}, 43, 18},
        {"upright to sideways exchanges", O::otUp, true, {O::otLeft}, 18, 43},
        {"sideways to upright exchanges", O::otLeft, true, {O::otUp}, 43, 18},
        {"within the sideways pair keeps", O::otLeft, true, {O::otRight}, 18, 43},
        {"never painted keeps", O::otUp, false, {O::otRight}, 43, 18},
        {"there and back before a paint keeps", O::otUp, true, {O::otLeft, O::otUp}, 43, 18},
        {"three crossings exchange once", O::otUp, true, {O::otLeft, O::otDown, O::otRight}, 18, 43},
    };
    for (const auto& c : cases) {
        SetUp();
        // The starting size suits the starting orientation, and the orientation is set before any
        // paint, so the first paint has nothing to exchange.
        const bool sideways = c.start == O::otLeft || c.start == O::otRight;
        TThreeJumper* jumper = AddJumper(20, 20, sideways ? 18 : 43, sideways ? 43 : 18);
        jumper->SetOrientation(c.start);
        // Without this paint the form is still hidden while the orientation changes. That is the
        // "never painted" case, where 43 x 18 stays although the jumper ends up sideways.
        if (c.paintedBefore)
            ShowAndPaint();
        // Read after the first paint, so the next checks compare with the settled size and not
        // with the one asked for.
        const int width = jumper->Width();
        const int height = jumper->Height();
        for (O orientation : c.changes)
            jumper->SetOrientation(orientation);
        EXPECT_EQ(jumper->Width(), width) << c.name << ": the assignment itself leaves the size alone";
        EXPECT_EQ(jumper->Height(), height) << c.name << ": the assignment itself leaves the size alone";
        // This paint carries out a pending exchange. ShowAndPaint pumps on until the paint that
        // follows the new size is done too.
        ShowAndPaint();
        EXPECT_EQ(jumper->Width(), c.expectedWidth) << c.name;
        EXPECT_EQ(jumper->Height(), c.expectedHeight) << c.name;
        // Later paints do not exchange again.
        jumper->Invalidate();
        ShowAndPaint();
        EXPECT_EQ(jumper->Width(), c.expectedWidth) << c.name << ", painted again";
    }
}

TEST_F(ThreeJumperTest, AnExchangedJumperDrawsLikeOneMadeSideways) {
    TThreeJumper* turned = AddJumper(10, 10);
    turned->SetJumperState(TJumperState::jsRight);
    TThreeJumper* made = AddJumper(80, 10, 18, 43);
    made->SetJumperState(TJumperState::jsRight);
    made->SetOrientation(TOrientationType::otLeft);
    // Needed before the turn: only a jumper that has been painted exchanges its size. Without it,
    // turned would stay 43 x 18.
    ShowAndPaint();
    turned->SetOrientation(TOrientationType::otLeft);
    ShowAndPaint();
    // The size is checked first, since a wrong size explains itself better than the first
    // differing pixel.
    ASSERT_EQ(turned->Width(), 18);
    ASSERT_EQ(turned->Height(), 43);
    JumperPixels expected(made);
    JumperPixels actual(turned);
    for (int y = 0; y < 43; ++y)
        for (int x = 0; x < 18; ++x)
            ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << At(x, y);
}

// Built like the main window: the jumper's stored size already suits its stored orientation.
class DesignedForm : public TForm {
public:
    explicit DesignedForm(TComponent* owner) : TForm(owner) {
        LoadDesign(
            [this] {
                SetBounds(0, 0, 200, 150);
                SetColor(clWhite);
                BusPowerJumper = new TThreeJumper(this);
                BusPowerJumper->SetName("BusPowerJumper");
                BusPowerJumper->SetParent(this);
                // The size is already the sideways one while the orientation is still the default
                // otUp. The otLeft assigned below crosses the axes, but before any paint, so it
                // must not turn 18 x 43 back into 43 x 18.
                BusPowerJumper->SetBounds(64, 32, 18, 43);
                BusPowerJumper->SetJumperState(TJumperState::jsRight);
                BusPowerJumper->SetOrientation(TOrientationType::otLeft);
            },
            [] {});
    }
    // This initialiser runs after the base constructor and before the constructor body. The
    // pointer set by LoadDesign survives because LoadDesign is called from the body.
    TThreeJumper* BusPowerJumper = nullptr;
};

TEST(ThreeJumperDesignData, AJumperStoredSidewaysKeepsItsSize) {
    harness::Owned<TForm> owner(new TForm(nullptr));
    // Owned by owner, which frees it at the end of the test, so there is no delete here.
    auto* designed = new DesignedForm(owner.get());
    designed->Show();
    ASSERT_TRUE(harness::PumpUntil([&] { return harness::Painted(designed->Handle()); }));
    TThreeJumper* jumper = designed->BusPowerJumper;
    EXPECT_EQ(jumper->Width(), 18);
    EXPECT_EQ(jumper->Height(), 43);
    // Turned a quarter counter-clockwise, the right-hand cap covers the top and middle pins.
    JumperPixels pixels(jumper);
    // With otLeft the strip pixel (x, y) shows at (y, 42 - x). The pins at 10, 21 and 33 fall
    // around rows 32, 21 and 9. The right cap's edge at 15 lands in row 27, hence Black there. Row
    // 13 is strip column 29, on the cap between two pins, and row 36 is column 6, on the bare
    // base.
    ExpectProbes(pixels,
                 {{9, 13, Maroon}, {9, 9, Yellow}, {9, 21, Yellow}, {9, 33, Yellow}, {9, 36, Gray}, {9, 27, Black}},
                 "BusPowerJumper");
}

TEST_F(ThreeJumperTest, ClicksWalkTheCapAndOnClickSeesTheNewState) {
    using S = TJumperState;
    const struct {
        bool allowOpen;
        S start;
        // With open allowed the cap goes open, left, right and round again; without it, it swaps
        // between left and right.
        std::vector<S> afterEachClick;
    } cases[] = {
        {true, S::jsOpen, {S::jsLeft, S::jsRight, S::jsOpen, S::jsLeft}},
        {false, S::jsLeft, {S::jsRight, S::jsLeft, S::jsRight}},
    };
    for (const auto& c : cases) {
        SetUp();
        TThreeJumper* jumper = AddJumper(40, 40);
        jumper->SetAllowOpen(c.allowOpen);
        jumper->SetJumperState(c.start);
        std::vector<S> seen;
        // The state is read inside the handler, which proves that the control moves the cap before
        // it fires the event. The handler refers to variables of this loop pass, so the jumper may
        // be clicked only within it.
        jumper->OnClick = [&](TObject* sender) {
            EXPECT_EQ(sender, jumper);
            seen.push_back(jumper->JumperState());
        };
        ShowAndPaint();
        const std::string label = std::string("AllowOpen ") + (c.allowOpen ? "True" : "False");
        for (size_t i = 0; i < c.afterEachClick.size(); ++i) {
            // Alternates between two points 23 pixels apart, so that quick clicks do not merge
            // into a double click. It also shows that the side clicked does not matter: the third
            // click, at 10, opens the jumper where the first one capped the left.
            ClickOn(jumper, i % 2 ? 33 : 10);
            const S expected = c.afterEachClick[i];
            // Must be an ASSERT, as the next line reads seen[i] and would run past the end if the
            // event had not fired.
            ASSERT_EQ(seen.size(), i + 1) << label << ": OnClick fires once per click";
            EXPECT_EQ(seen[i], expected) << label << ", click " << i + 1;
            EXPECT_EQ(jumper->JumperState(), expected) << label << ", click " << i + 1;
            // The cap shows where it went.
            JumperPixels pixels(jumper);
            // Column 3 lies under the left cap only and column 39 under the right one only, both
            // clear of the pins. An open jumper shows the base at both.
            EXPECT_EQ(pixels.At(3, 9), expected == S::jsLeft ? Maroon : Gray) << label << ", click " << i + 1;
            EXPECT_EQ(pixels.At(39, 9), expected == S::jsRight ? Maroon : Gray) << label << ", click " << i + 1;
        }
    }
}

TEST_F(ThreeJumperTest, SettersRepaintOnlyForATakenChangeAndNeverFireOnClick) {
    const struct {
        const char* name;
        // May be empty. It runs before the first paint, so whatever it changes does not count as a
        // repaint of the assignment under test.
        std::function<void(TThreeJumper&)> prepare;
        std::function<void(TThreeJumper&)> assign;
        bool repaint;
    } cases[] = {
        {"JumperState to jsLeft", nullptr, [](TThreeJumper& j) { j.SetJumperState(TJumperState::jsLeft); }, true},
        {"JumperState unchanged", nullptr, [](TThreeJumper& j) { j.SetJumperState(TJumperState::jsOpen); }, false},
        {"jsOpen refused without AllowOpen", [](TThreeJumper& j) { j.SetAllowOpen(false); },
         [](TThreeJumper& j) { j.SetJumperState(TJumperState::jsOpen); }, false},
        {"jsRight taken without AllowOpen", [](TThreeJumper& j) { j.SetAllowOpen(false); },
         [](TThreeJumper& j) { j.SetJumperState(TJumperState::jsRight); }, true},
        {"BaseColor changed", nullptr, [](TThreeJumper& j) { j.SetBaseColor(clBlue); }, true},
        {"BaseColor unchanged", nullptr, [](TThreeJumper& j) { j.SetBaseColor(clGray); }, false},
        {"PinColor changed", nullptr, [](TThreeJumper& j) { j.SetPinColor(clLime); }, true},
        {"PinColor unchanged", nullptr, [](TThreeJumper& j) { j.SetPinColor(clYellow); }, false},
        {"JumperColor changed", nullptr, [](TThreeJumper& j) { j.SetJumperColor(clRed); }, true},
        {"JumperColor unchanged", nullptr, [](TThreeJumper& j) { j.SetJumperColor(clMaroon); }, false},
        {"Orientation changed", nullptr, [](TThreeJumper& j) { j.SetOrientation(TOrientationType::otDown); }, true},
        {"Orientation unchanged", nullptr, [](TThreeJumper& j) { j.SetOrientation(TOrientationType::otUp); }, false},
        {"BorderStyle changed", nullptr, [](TThreeJumper& j) { j.SetBorderStyle(TBorderStyle::bsNone); }, true},
        {"BorderStyle unchanged", nullptr, [](TThreeJumper& j) { j.SetBorderStyle(TBorderStyle::bsSingle); }, false},
        {"AllowOpen changed", nullptr, [](TThreeJumper& j) { j.SetAllowOpen(false); }, true},
        {"AllowOpen unchanged", nullptr, [](TThreeJumper& j) { j.SetAllowOpen(true); }, false},
    };
    for (const auto& c : cases) {
        SetUp();
        TThreeJumper* jumper = AddJumper(20, 20);
        int clicks = 0;
        jumper->OnClick = [&](TObject*) { ++clicks; };
        if (c.prepare)
            c.prepare(*jumper);
        ShowAndPaint();
        // Taken after prepare, because forbidding open has by then moved the cap from jsOpen to
        // jsLeft. The refused jsOpen must leave that jsLeft in place.
        const TJumperState before = jumper->JumperState();
        // Empties the update region, so that anything found in it after the assignment was caused
        // by the assignment. No messages may be pumped between here and the check.
        ValidateRect(form->Handle(), nullptr);
        c.assign(*jumper);
        EXPECT_EQ(RepaintRequested(), c.repaint) << c.name;
        EXPECT_EQ(clicks, 0) << c.name;
        // Limited to the cases without a repaint, since some of the repainting ones change the
        // state on purpose.
        if (!c.repaint) {
            EXPECT_EQ(jumper->JumperState(), before) << c.name;
        }
    }
}

TEST_F(ThreeJumperTest, ForbiddingOpenTakesTheCapOutOfTheOpenPositionOnly) {
    using S = TJumperState;
    const struct {
        S start, afterForbidding;
    } cases[] = {{S::jsOpen, S::jsLeft}, {S::jsLeft, S::jsLeft}, {S::jsRight, S::jsRight}};
    for (const auto& c : cases) {
        SetUp();
        TThreeJumper* jumper = AddJumper(20, 20);
        jumper->SetJumperState(c.start);
        // Has to move an open cap itself, as no later assignment would do it. Left and right stay
        // where they are.
        jumper->SetAllowOpen(false);
        EXPECT_EQ(jumper->JumperState(), c.afterForbidding) << Name(c.start);
        jumper->SetJumperState(S::jsOpen);
        EXPECT_EQ(jumper->JumperState(), c.afterForbidding) << Name(c.start) << ": jsOpen is refused now";
        jumper->SetAllowOpen(true);
        EXPECT_EQ(jumper->JumperState(), c.afterForbidding) << Name(c.start) << ": allowing again moves nothing";
        ShowAndPaint();
        // Column 3 is free of pins and inside the left cap only, so it tells jsLeft from jsRight.
        EXPECT_EQ(JumperPixels(jumper).At(3, 9), c.afterForbidding == S::jsLeft ? Maroon : Gray) << Name(c.start);
    }
}

TEST_F(ThreeJumperTest, BackgroundIsTheRadioPanelsColourOnlyOnTheExactClass) {
    const COLORREF lime = RGB(0, 255, 0);
    const struct {
        const char* parent;
        std::function<TCustomPanel*(TComponent*)> make;
        COLORREF expected;
    } cases[] = {
        {"TRadioPanel", [](TComponent* owner) { return new TRadioPanel(owner); }, lime},
        {"a class derived from it", [](TComponent* owner) { return new DerivedRadioPanel(owner); }, ButtonFace()},
        {"a plain panel", [](TComponent* owner) { return new TPanel(owner); }, ButtonFace()},
    };
    for (const auto& c : cases) {
        SetUp();
        TCustomPanel* panel = c.make(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(10, 10, 150, 100);
        // Every kind of panel is lime, so a jumper that simply took its parent's colour would show
        // lime where the button face is expected.
        panel->SetColor(clLime);
        // A radio panel starts hidden until its popup takes it in.
        panel->SetVisible(true);
        // With the panel as parent, JumperPixels captures the panel's window, and (20, 30) counts
        // from the panel's corner.
        TThreeJumper* jumper = AddJumper(20, 30, 43, 18, panel);
        ShowAndPaint();
        // Two corners, the margin above the base, and (1, 1), which lies in the base's box but
        // outside its rounding.
        ExpectProbes(JumperPixels(jumper),
                     {{0, 0, c.expected}, {42, 17, c.expected}, {21, 0, c.expected}, {1, 1, c.expected}}, c.parent);
    }
}

TEST_F(ThreeJumperTest, WithoutBorderTheBaseIsOutlinedInItsOwnColourButTheCapStaysOutlined) {
    const COLORREF navy = RGB(0, 0, 128);
    TThreeJumper* jumper = AddJumper(20, 20);
    jumper->SetBorderStyle(TBorderStyle::bsNone);
    jumper->SetBaseColor(clNavy);
    jumper->SetJumperState(TJumperState::jsLeft);
    ShowAndPaint();
    // The left cap hides columns 0 to 26, so the base is probed from 27 on. Its edge at (27, 1)
    // has the same navy as its fill at (27, 9), and column 42 is still background: without a
    // border the base keeps its size.
    ExpectProbes(JumperPixels(jumper),
                 {{27, 1, navy},
                  {27, 16, navy},
                  {41, 9, navy},
                  {27, 9, navy},
                  {42, 0, ButtonFace()},
                  // The cap's outline.
                  {0, 9, Black},
                  {26, 9, Black},
                  {13, 0, Black},
                  {13, 17, Black}},
                 "bsNone");
}

TEST_F(ThreeJumperTest, ColoursFillTheirParts) {
    TThreeJumper* jumper = AddJumper(20, 20);
    jumper->SetBaseColor(clAqua);
    jumper->SetPinColor(clLime);
    jumper->SetJumperColor(clBlue);
    jumper->SetJumperState(TJumperState::jsRight);
    ShowAndPaint();
    JumperPixels pixels(jumper);
    // Column 5 is bare base left of the first pin and column 39 is the right cap. (21, 0) is the
    // cap's top outline, which stays black whatever the fill.
    ExpectProbes(pixels, {{5, 9, RGB(0, 255, 255)}, {39, 9, RGB(0, 0, 255)}, {21, 0, Black}}, "colours");
    ExpectPins(pixels, {10, 21, 33}, 9, 3, RGB(0, 255, 0), "colours");
}

TEST_F(ThreeJumperTest, ADisabledJumperLooksTheSameAndIgnoresClicks) {
    TThreeJumper* jumper = AddJumper(40, 40);
    jumper->SetJumperState(TJumperState::jsLeft);
    int clicks = 0;
    jumper->OnClick = [&](TObject*) { ++clicks; };
    ShowAndPaint();
    // Captured while enabled and compared after the repaint below, so it must hold its own copy of
    // the pixels.
    JumperPixels enabled(jumper);
    jumper->SetEnabled(false);
    // Draws at once, whether or not disabling asked for a paint. Otherwise the second capture
    // could show the old drawing and the comparison would prove nothing.
    form->Repaint();
    JumperPixels disabled(jumper);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 43; ++x)
            ASSERT_EQ(disabled.At(x, y), enabled.At(x, y)) << At(x, y);

    // Clicks the middle of a jumper capped on the left. Had the click counted, the cap would have
    // moved to jsRight.
    ClickOn(jumper);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(jumper->JumperState(), TJumperState::jsLeft);
}

} // namespace
