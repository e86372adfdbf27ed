// Standard controls on real windows: labels, group boxes and panels read back as drawn pixels; buttons, edits, memos
// and list boxes driven with real messages.
#include "vcl/StdCtrls.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

#include "harness/MessagePump.h"
#include "harness/ScreenCapture.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Returns at most 1023 characters; longer text is cut off.
std::string WindowTextOf(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// What a form shows in its client area, read back from its window; PixelAt gives a COLORREF.
using ClientPixels = harness::Capture;

// The pixels of one control, addressed in the control's own coordinates.
struct ControlPixels {
    // A reference, not a copy, so the captured picture must outlive this view of it.
    const ClientPixels& Form;
    TPoint Origin;
    // With the control at (8, 4) in the form, At(1, 1) reads the form's pixel (9, 5).
    COLORREF At(int x, int y) const { return Form.PixelAt(Origin.X + x, Origin.Y + y); }
};

// The smallest box around a control's pixels that pass a test.
struct InkBox {
    // All four sides are inclusive, and -1 means that no pixel has been found.
    int Left = -1, Top = -1, Right = -1, Bottom = -1;
    bool Empty() const { return Left < 0; }
};

// Scans row by row: the first match sets all four sides and later ones only widen the box. Matches
// at (5, 2) and (3, 4) give left 3, top 2, right 5, bottom 4. Without a match the box stays empty,
// so callers check Empty() before using its sides.
InkBox FindInk(const ControlPixels& pixels, int width, int height, const std::function<bool(COLORREF)>& isInk) {
    InkBox box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!isInk(pixels.At(x, y)))
                continue;
            if (box.Empty()) {
                box = InkBox{x, y, x, y};
                continue;
            }
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            box.Right = std::max(box.Right, x);
            box.Bottom = std::max(box.Bottom, y);
        }
    return box;
}

// Black text, smoothed edges included, on a light background.
bool IsDark(COLORREF c) {
    // All three channels must be low, so strong colours such as yellow (255, 255, 0) or pure red
    // do not count as text.
    return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
}

// A timer callback receives no pointer from its caller, so the form is passed through this
// variable. It must be set before the timer starts.
TForm* ModalFormToAbort = nullptr;

void CALLBACK AbortModalForm(HWND, UINT, UINT_PTR, DWORD) {
    // Ends the modal loop with a result that differs from the expected mrOk, so a click that did
    // nothing fails the test instead of hanging it.
    ModalFormToAbort->SetModalResult(IDABORT);
}

class StdCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests create their controls with this form as owner, and TearDown frees it after
        // each test.
        Form = new TForm(nullptr);
        Form->SetBounds(40, 40, 480, 360);
        Form->Show();
        // Handles the messages that showing the form has queued, so they do not mix with those a
        // test sends.
        harness::DispatchPending();
    }
    void TearDown() override { Form->Free(); }

    // Paints everything pending and reads the form back.
    ClientPixels Paint() {
        // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN takes in the controls
        // with windows of their own. The picture is a snapshot: changes made to a control
        // afterwards need another Paint.
        Form->Invalidate();
        RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        harness::DispatchPending();
        return harness::CaptureClient(Form->Handle());
    }

    // Going through screen coordinates works for nested controls as well: a lamp at (290, 15) in a
    // box at (8, 8) lands at (298, 23) in the form. The result refers to the picture passed in, so
    // that must be a variable that stays alive, not a temporary.
    ControlPixels PixelsOf(const ClientPixels& pixels, TControl& control) {
        TPoint screen = control.ClientToScreen(TPoint{0, 0});
        return ControlPixels{pixels, Form->ScreenToClient(screen)};
    }

    TForm* Form = nullptr;
};

// ---------------------------------------------------------------------------------------------- labels

TEST_F(StdCtrlsTest, LabelPlacesItsTextByAlignmentAndLayout) {
    // The two enums say where the ink is expected across and down, separately from the settings
    // that should put it there.
    struct Case {
        const char* name;
        TAlignment alignment;
        TTextLayout layout;
        enum { AtLeft, AtCentre, AtRight } across;
        enum { AtTop, AtMiddle, AtBottom } down;
    };
    const Case cases[] = {
        {"left, top", TAlignment::taLeftJustify, TTextLayout::tlTop, Case::AtLeft, Case::AtTop},
        {"right, top", TAlignment::taRightJustify, TTextLayout::tlTop, Case::AtRight, Case::AtTop},
        {"centre, top", TAlignment::taCenter, TTextLayout::tlTop, Case::AtCentre, Case::AtTop},
        {"right, centre", TAlignment::taRightJustify, TTextLayout::tlCenter, Case::AtRight, Case::AtMiddle},
        {"left, bottom", TAlignment::taLeftJustify, TTextLayout::tlBottom, Case::AtLeft, Case::AtBottom},
    };
    // Each label is 6 pixels below the one before, giving tops of 4, 58, 112, 166 and 220, so no
    // label's text falls into another's area.
    constexpr int Width = 200, Height = 48;
    std::vector<TLabel*> labels;
    int top = 4;
    for (const Case& c : cases) {
        auto* label = new TLabel(Form);
        // Without this the label would shrink to its text and leave no room in which alignment
        // could show.
        label->SetAutoSize(false);
        label->SetBounds(8, top, Width, Height);
        label->SetAlignment(c.alignment);
        label->SetLayout(c.layout);
        label->SetCaption("IIII");
        label->SetParent(Form);
        labels.push_back(label);
        top += Height + 6;
    }
    ClientPixels pixels = Paint();
    const COLORREF background = ColorToRGB(Form->Color());
    for (size_t i = 0; i < labels.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Each pixel that is not the form's colour counts, so smoothed edges are included. This
        // works only because the label has no background colour of its own.
        InkBox ink = FindInk(PixelsOf(pixels, *labels[i]), Width, Height, [&](COLORREF c) { return c != background; });
        // An empty box has -1 on all sides, which would pass the "at left" and "at top" checks
        // below.
        ASSERT_FALSE(ink.Empty());
        // The middle of the ink, not of the label: ink from 90 to 110 gives 100, which is half the
        // width of 200.
        int centreX = (ink.Left + ink.Right) / 2;
        int centreY = (ink.Top + ink.Bottom) / 2;
        switch (c.across) {
        case Case::AtLeft:
            // The few pixels of slack here and below allow for the space a font leaves around its
            // letters. The second check stops text that spreads across the whole label from
            // passing.
            EXPECT_LE(ink.Left, 3);
            EXPECT_LT(ink.Right, Width / 2);
            break;
        case Case::AtCentre:
            EXPECT_NEAR(centreX, Width / 2, 3);
            break;
        case Case::AtRight:
            EXPECT_GE(ink.Right, Width - 4);
            EXPECT_GT(ink.Left, Width / 2);
            break;
        }
        switch (c.down) {
        case Case::AtTop:
            EXPECT_LE(ink.Top, 4);
            break;
        case Case::AtMiddle:
            // The height of 48 puts the middle at 24, so centres from 21 to 27 pass.
            EXPECT_NEAR(centreY, Height / 2, 3);
            break;
        case Case::AtBottom:
            EXPECT_GE(ink.Bottom, Height - 5);
            break;
        }
    }
}

TEST_F(StdCtrlsTest, AutoSizedLabelFitsItsTextAndRightAlignedKeepsItsRightEdge) {
    auto* left = new TLabel(Form);
    left->SetBounds(10, 10, 300, 40);
    left->SetParent(Form);
    auto* right = new TLabel(Form);
    right->SetBounds(10, 60, 300, 40);
    // Alignment decides which edge stays put when the label shrinks: the left label keeps 10, the
    // right one keeps 10 + 300 = 310.
    right->SetAlignment(TAlignment::taRightJustify);
    right->SetParent(Form);

    // The captions come last, after bounds and parent, so it is the new text that makes the labels
    // resize.
    left->SetCaption("Relay/FET is De-Energized");
    right->SetCaption("Relay/FET is De-Energized");

    EXPECT_LT(left->Width(), 300);
    // The lower limit catches a label that shrank to nothing instead of to its text.
    EXPECT_GT(left->Width(), 50);
    EXPECT_LT(left->Height(), 40);
    EXPECT_EQ(10, left->Left());
    EXPECT_EQ(left->Width(), right->Width());
    EXPECT_EQ(310, right->Left() + right->Width());
}

TEST_F(StdCtrlsTest, LabelLoadedFromDesignDataKeepsItsGivenSize) {
    // The form is marked as loading before the label is made. Auto-sizing is never switched off
    // here, so it is the loading state that must keep the label from shrinking to "7".
    Form->SetLoading(true);
    auto* label = new TLabel(Form);
    label->SetBounds(16, 32, 24, 24);
    label->SetAlignment(TAlignment::taRightJustify);
    label->SetLayout(TTextLayout::tlCenter);
    label->SetCaption("7");
    label->SetParent(Form);
    // The label finishes loading before the form does, and neither call may resize it afterwards.
    label->Loaded();
    Form->Loaded();

    EXPECT_EQ(16, label->Left());
    EXPECT_EQ(24, label->Width());
    EXPECT_EQ(24, label->Height());
}

// ---------------------------------------------------------------------------------------------- group boxes and panels

// The "Key" box of the bench: right-aligned captions beside a lime and a red lamp, on the parent's colour.
TEST_F(StdCtrlsTest, GroupBoxWithLabelsAndLampsDrawsFrameCaptionAndColours) {
    // Neither the box nor the label is given a colour, so yellow found in them must come from the
    // form.
    Form->SetColor(clYellow);
    auto* box = new TGroupBox(Form);
    box->SetBounds(8, 8, 321, 65);
    box->SetCaption("Key");
    box->SetParent(Form);
    auto* label = new TLabel(Form);
    // A fixed size keeps the label 275 wide, so the right-aligned text can be measured against its
    // edge.
    label->SetAutoSize(false);
    label->SetBounds(6, 16, 275, 13);
    label->SetAlignment(TAlignment::taRightJustify);
    label->SetCaption("Relay/FET is De-Energized / OFF Input is high");
    label->SetParent(box);
    auto* lime = new TPanel(Form);
    lime->SetBounds(290, 15, 17, 17);
    lime->SetColor(clLime);
    lime->SetParent(box);
    auto* red = new TPanel(Form);
    red->SetBounds(290, 40, 17, 17);
    red->SetColor(clRed);
    red->SetParent(box);

    ClientPixels pixels = Paint();
    const COLORREF yellow = RGB(255, 255, 0);
    ControlPixels boxPixels = PixelsOf(pixels, *box);
    // Etched frame: a shadow line with a highlight line inside it, on the left edge below the caption.
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), boxPixels.At(0, 40));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), boxPixels.At(1, 40));
    // The box and the label follow the form's colour.
    EXPECT_EQ(yellow, boxPixels.At(150, 50));
    // The top left corner is free of ink because the text is right-aligned, so it shows the plain
    // background.
    ControlPixels labelPixels = PixelsOf(pixels, *label);
    EXPECT_EQ(yellow, labelPixels.At(1, 1));
    // Caption ink at the top-left, interrupting the frame's top edge.
    InkBox caption = FindInk(boxPixels, 60, 14, IsDark);
    // The search covers only the top left 60 by 14 pixels, enough for "Key" and clear of the
    // label, which starts 16 down.
    ASSERT_FALSE(caption.Empty());
    EXPECT_LE(caption.Left, 10);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The frame's top edge lies below the top of the box, as the caption sits across it. Its row
    // is searched downwards at x 150, well to the right of the caption, and the search gives up
    // after 14 rows.
    int frameTop = 0;
    while (frameTop < 14 && boxPixels.At(150, frameTop) != shadow)
        ++frameTop;
    ASSERT_LT(frameTop, 14) << "no top edge";
    // Left of the caption the same row has the frame again, so the gap belongs to the caption
    // alone.
    EXPECT_EQ(shadow, boxPixels.At(2, frameTop));
    for (int x = caption.Left; x <= caption.Right; ++x)
        EXPECT_NE(shadow, boxPixels.At(x, frameTop)) << "frame drawn through the caption at x " << x;
    // The right-aligned caption ends at the label's right edge.
    InkBox text = FindInk(labelPixels, 275, 13, IsDark);
    ASSERT_FALSE(text.Empty());
    // The last column is 274, and ink must reach at least 271.
    EXPECT_GE(text.Right, 275 - 4);
    // Ink that starts after column 0 shows that the text fits and is not cut off on the left.
    EXPECT_GT(text.Left, 0);
    // Lamps keep their own colours inside the box.
    EXPECT_EQ(RGB(0, 255, 0), PixelsOf(pixels, *lime).At(8, 8));
    EXPECT_EQ(RGB(255, 0, 0), PixelsOf(pixels, *red).At(8, 8));
}

TEST_F(StdCtrlsTest, PanelLampsShowTheirColourInsideRaisedBevels) {
    // The ring is the whole bevel: two raised bevels of width 2 make 4 pixels, while one bevel of
    // width 1 with no inner one makes 1.
    struct Case {
        const char* name;
        TColor color;
        TBevelCut inner;
        int bevelWidth;
        COLORREF expectedFill;
        int ringWidth;
    };
    // Output lamps: inner and outer bevel raised, width 2 (four light pixels at the top-left); input lamps: the
    // panel's default single raised bevel.
    const Case cases[] = {
        {"output lamp, lime", clLime, TBevelCut::bvRaised, 2, RGB(0, 255, 0), 4},
        {"output lamp, red", clRed, TBevelCut::bvRaised, 2, RGB(255, 0, 0), 4},
        {"input lamp, red", clRed, TBevelCut::bvNone, 1, RGB(255, 0, 0), 1},
    };
    std::vector<TPanel*> panels;
    int left = 10;
    for (const Case& c : cases) {
        auto* panel = new TPanel(Form);
        panel->SetBounds(left, 10, 24, 24);
        panel->SetColor(c.color);
        panel->SetBevelInner(c.inner);
        // Applies to the outer bevel as well as the inner one, which is why a lamp with both has a
        // ring of 4.
        panel->SetBevelWidth(c.bevelWidth);
        panel->SetParent(Form);
        panels.push_back(panel);
        left += 40;
    }
    ClientPixels pixels = Paint();
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    for (size_t i = 0; i < panels.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ControlPixels panel = PixelsOf(pixels, *panels[i]);
        // Checks the middle of each side, away from the corners where light and dark meet. On a
        // panel of 24 the last column is 23, so ring 3 is column 3 on the left and column 20 on
        // the right.
        for (int ring = 0; ring < c.ringWidth; ++ring) {
            EXPECT_EQ(light, panel.At(ring, 12)) << "left edge, ring " << ring;
            EXPECT_EQ(light, panel.At(12, ring)) << "top edge, ring " << ring;
            EXPECT_EQ(dark, panel.At(23 - ring, 12)) << "right edge, ring " << ring;
            EXPECT_EQ(dark, panel.At(12, 23 - ring)) << "bottom edge, ring " << ring;
        }
        // The first pixel after the ring must already be the lamp's colour, so a bevel wider than
        // expected fails here.
        EXPECT_EQ(c.expectedFill, panel.At(c.ringWidth, 12));
        EXPECT_EQ(c.expectedFill, panel.At(12, 12));
    }
}

// ---------------------------------------------------------------------------------------------- buttons

TEST_F(StdCtrlsTest, EachWayOfClickingAButtonFiresOnClickOnce) {
    // A plain function pointer is enough because the lambdas capture nothing and get the button as
    // an argument.
    struct Case {
        const char* name;
        void (*click)(TButton& button);
    };
    const Case cases[] = {
        {"BM_CLICK sent", [](TButton& button) { SendMessageA(button.Handle(), BM_CLICK, 0, 0); }},
        {"mouse down and up posted",
         [](TButton& button) {
             // Posted messages wait in the queue until DispatchPending runs, unlike the other two
             // ways, which click before they return. The point (10, 10) lies inside the button's
             // 73 by 25.
             PostMessageA(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
             PostMessageA(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
         }},
        {"Click called", [](TButton& button) { button.Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = new TButton(Form);
        button->SetBounds(10, 10, 73, 25);
        button->SetCaption("Redetect");
        button->SetParent(Form);
        int clicks = 0;
        button->OnClick = [&](TObject* sender) {
            EXPECT_EQ(button, sender);
            ++clicks;
        };
        c.click(*button);
        // Runs for the direct ways too, so a second click arriving late through the queue would
        // also be counted.
        harness::DispatchPending();
        EXPECT_EQ(1, clicks);
        // The handler refers to locals of this pass, so the button must not outlive it. It would
        // also lie over the next button at the same place.
        button->Free();
    }
}

TEST_F(StdCtrlsTest, ButtonWithModalResultEndsTheModalLoopOfItsForm) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    auto* button = new TButton(Form);
    button->ModalResult = mrOk;
    // The button sits on a panel, so its result has to reach the form and not just the immediate
    // parent.
    button->SetParent(panel);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    // SetUp has shown the form, and the VCL does not run a visible form modally.
    Form->Hide();
    // Posted beforehand because ShowModal does not return until the loop ends. The click waits in
    // the queue and the modal loop picks it up.
    PostMessageA(button->Handle(), BM_CLICK, 0, 0);
    // Should the click not end the loop, this does, with another result.
    ModalFormToAbort = Form;
    // With no window given, the system picks the timer's number, so the returned value is needed
    // to stop it.
    UINT_PTR timer = SetTimer(nullptr, 0, 3000, AbortModalForm);

    EXPECT_EQ(mrOk, Form->ShowModal());
    // Stopped at once, or it could later fire on a form that no longer exists.
    KillTimer(nullptr, timer);
    EXPECT_EQ(1, clicks);
}

// ---------------------------------------------------------------------------------------------- edits

TEST_F(StdCtrlsTest, EditInGroupBoxReportsTypedAndSetTextAndKeepsItAcrossANewWindow) {
    auto* box = new TGroupBox(Form);
    box->SetBounds(8, 8, 200, 100);
    box->SetParent(Form);
    auto* edit = new TEdit(Form);
    edit->SetBounds(10, 30, 88, 21);
    // Set before the edit has a parent, so the text is first kept in the object and must reach the
    // window when that is made. The change handler comes later, so this text is not logged.
    edit->SetText("Pump");
    edit->SetParent(box);
    std::vector<std::string> changes;
    edit->OnChange = [&](TObject*) { changes.push_back(edit->GetText()); };

    EXPECT_EQ("Pump", edit->GetText());
    // Selects everything, so the first typed letter replaces "Pump" and the log starts with "F".
    SendMessageA(edit->Handle(), EM_SETSEL, 0, -1);
    for (char c : std::string("Fan"))
        SendMessageA(edit->Handle(), WM_CHAR, static_cast<WPARAM>(c), 1);
    EXPECT_EQ("Fan", edit->GetText());
    // Goes to the window directly, past the object, so GetText has to reflect what the window
    // holds.
    SendMessageA(edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Fans"));
    EXPECT_EQ("Fans", edit->GetText());
    // An edit reports changes to its parent window, here the group box, which must pass them back
    // to the edit. Each typed letter is one change, and so is the text set as a whole.
    EXPECT_EQ((std::vector<std::string>{"F", "Fa", "Fan", "Fans"}), changes)
        << "changes reach the edit through the box";

    // Setting a text it had before the typing must still replace what was typed.
    edit->SetText("Pump");
    EXPECT_EQ("Pump", edit->GetText());
    // Puts the caret after the four letters of "Pump", so the typed "!" goes to the end. That
    // character was never given to the object, only to the window.
    SendMessageA(edit->Handle(), EM_SETSEL, 4, 4);
    SendMessageA(edit->Handle(), WM_CHAR, '!', 1);

    // The edit gets a new window under the form, and the text typed into the old one has to go
    // with it.
    edit->SetParent(Form);
    EXPECT_EQ("Pump!", edit->GetText());
}

TEST_F(StdCtrlsTest, EditAndListBoxPaintTheirBackgroundInTheirColour) {
    // clNone marks a case that leaves the colour alone and expects the system's window colour.
    struct Case {
        const char* name;
        bool listBox;
        TColor color;
        COLORREF expected;
    };
    const Case cases[] = {
        {"edit, default", false, clNone, GetSysColor(COLOR_WINDOW)},
        {"edit, aqua", false, clAqua, RGB(0, 255, 255)},
        {"list box, default", true, clNone, GetSysColor(COLOR_WINDOW)},
        {"list box, lime", true, clLime, RGB(0, 255, 0)},
    };
    // No case expects red, so a control that fails to paint its background and lets the form show
    // through is caught.
    Form->SetColor(clRed);
    std::vector<TWinControl*> controls;
    int top = 8;
    for (const Case& c : cases) {
        // The cast gives both branches of the conditional a common type; TListBox and TEdit
        // pointers do not convert to each other.
        TWinControl* control = c.listBox ? static_cast<TWinControl*>(new TListBox(Form)) : new TEdit(Form);
        control->SetBounds(8, top, 120, 40);
        if (c.color != clNone)
            control->SetColor(c.color);
        control->SetParent(Form);
        controls.push_back(control);
        top += 50;
    }
    ClientPixels pixels = Paint();
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The controls are empty, and this point is well inside the 120 by 40 area, away from
        // borders and the caret.
        EXPECT_EQ(cases[i].expected, PixelsOf(pixels, *controls[i]).At(100, 30));
    }
}

// ---------------------------------------------------------------------------------------------- memos

TEST_F(StdCtrlsTest, MemoLinesWorkOnStoredTextAndOnTheWindowText) {
    auto* memo = new TMemo(Form);
    memo->SetBounds(8, 8, 232, 57);
    // There is no parent yet, so these lines are kept in the object until the window is made. Each
    // added line brings its own line break, including the last.
    memo->Lines().Add("stored");
    memo->Lines().Add("before");
    memo->SetParent(Form);

    EXPECT_EQ("stored\r\nbefore\r\n", WindowTextOf(memo->Handle()));
    memo->Lines().SetText("Select the device you want to work with and click Go.");
    // Counts the lines of the text, even where the memo wraps this sentence onto several rows on
    // the screen.
    EXPECT_EQ(1, memo->Lines().Count());
    EXPECT_EQ("Select the device you want to work with and click Go.", memo->Lines()[0]);

    memo->Lines().Insert(0, "first");
    memo->Lines().Put(1, "second");
    memo->Lines().Add("");
    memo->Lines().Add("last");
    EXPECT_EQ("first\r\nsecond\r\n\r\nlast\r\n", WindowTextOf(memo->Handle()));
    // "first", "second", the blank line and "last" make four. The break after "last" ends that
    // line and does not start a fifth.
    EXPECT_EQ(4, memo->Lines().Count());
    EXPECT_EQ("", memo->Lines()[2]);
    memo->Lines().Delete(0);
    EXPECT_EQ("second", memo->Lines()[0]);

    // Written past the object, and without a closing break, so the last line must count even
    // though nothing ends it.
    SendMessageA(memo->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed\r\nby hand"));
    EXPECT_EQ(2, memo->Lines().Count());
    EXPECT_EQ("by hand", memo->Lines()[1]);
    // A new parent makes a new window; the text goes with it.
    auto* panel = new TPanel(Form);
    panel->SetBounds(0, 100, 300, 100);
    panel->SetParent(Form);
    memo->SetParent(panel);
    EXPECT_EQ("typed\r\nby hand", WindowTextOf(memo->Handle()));
    memo->Lines().Clear();
    // Empty text means no lines at all, not one empty line.
    EXPECT_EQ(0, memo->Lines().Count());
    EXPECT_EQ("", WindowTextOf(memo->Handle()));
}

TEST_F(StdCtrlsTest, MemoOptionsSetAfterItsWindowExistsTakeEffect) {
    auto* memo = new TMemo(Form);
    memo->SetParent(Form);
    // The form is already shown, so giving the memo a parent makes its window at once and the
    // settings below all come after it.
    ASSERT_TRUE(memo->HandleAllocated());
    memo->SetReadOnly(true);
    memo->SetScrollBars(TScrollStyle::ssVertical);
    memo->Invalidate();
    harness::DispatchPending();

    // The handle is asked for again after the changes, because a setting may have led to a new
    // window and a kept handle would then be stale.
    LONG style = GetWindowLongA(memo->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & WS_VSCROLL);
    // The style bit alone would not prove the effect, so a character is sent as well.
    SendMessageA(memo->Handle(), WM_CHAR, 'x', 1);
    EXPECT_EQ("", memo->GetText()) << "a read-only memo takes no typing";
}

// Settings that the system takes when it makes a window reach it either way: given before the window exists they go
// into its making; given after, they reach the window (made anew where the system takes them only then), which
// keeps its content and its place on the screen.
TEST_F(StdCtrlsTest, CreationSettingsReachTheWindowBeforeAndAfterItIsMade) {
    // make returns a control without a parent, and so without a window; change applies one
    // setting; shows reads that setting from the window's style; content reads the text back from
    // the window.
    struct Case {
        const char* name;
        std::function<TWinControl*(TComponent*)> make;
        std::function<void(TWinControl&)> change;
        std::function<bool(HWND)> shows;
        std::function<std::string(HWND)> content;
    };
    // The cases capture these helpers by reference, so they must stay in scope as long as the
    // cases are used.
    auto style = [](HWND window) { return GetWindowLongA(window, GWL_STYLE); };
    auto text = [](HWND window) { return WindowTextOf(window); };
    // A new control with this text.
    auto withText = [](auto* control, const char* content) {
        // The text is given before there is a window, so each case also has content that must
        // arrive in it.
        control->SetText(content);
        return static_cast<TWinControl*>(control);
    };
    // Each setting is recognised by a style bit, some by its absence, such as the tab stop and the
    // size grip. A button's kind is a number in the low four bits, hence the mask 0x0F before
    // comparing.
    const Case cases[] = {
        {"edit without a tab stop", [&](TComponent* owner) { return withText(new TEdit(owner), "name"); },
         [](TWinControl& c) { c.SetTabStop(false); }, [&](HWND w) { return !(style(w) & WS_TABSTOP); }, text},
        {"default button", [&](TComponent* owner) { return withText(new TButton(owner), "OK"); },
         [](TWinControl& c) { static_cast<TButton&>(c).SetDefault(true); },
         [&](HWND w) { return (style(w) & 0x0F) == BS_DEFPUSHBUTTON; }, text},
        {"read-only memo", [&](TComponent* owner) { return withText(new TMemo(owner), "line one"); },
         [](TWinControl& c) { static_cast<TMemo&>(c).SetReadOnly(true); },
         [&](HWND w) { return (style(w) & ES_READONLY) != 0; }, text},
        {"memo without word wrap",
         [&](TComponent* owner) { return withText(new TMemo(owner), "line one\r\nline two"); },
         [](TWinControl& c) { static_cast<TMemo&>(c).SetWordWrap(false); },
         [&](HWND w) { return (style(w) & ES_AUTOHSCROLL) != 0; }, text},
        {"status bar without a size grip",
         [](TComponent* owner) {
             auto* bar = new TStatusBar(owner);
             bar->SetSimpleText("ready");
             return bar;
         },
         [](TWinControl& c) { static_cast<TStatusBar&>(c).SetSizeGrip(false); },
         [&](HWND w) { return !(style(w) & SBARS_SIZEGRIP); },
         [](HWND w) {
             // SB_GETTEXTA takes no buffer size, so the text must fit into 64 characters; "ready"
             // does.
             char panel[64] = "";
             SendMessageA(w, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(panel));
             return std::string(panel);
         }},
    };
    for (const Case& c : cases) {
        for (bool afterWindow : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (afterWindow ? ", set after the window is made" : ", set before"));
            TWinControl* control = c.make(Form);
            control->SetBounds(10, 20, 150, 60);
            if (afterWindow) {
                control->SetParent(Form);
                ASSERT_TRUE(control->HandleAllocated());
                const std::string before = c.content(control->Handle());
                // Before the change the window must not show the setting yet, or the check after
                // it would prove nothing.
                EXPECT_FALSE(c.shows(control->Handle()));
                c.change(*control);
                // Handle() is called again because the change may have replaced the window.
                EXPECT_EQ(c.content(control->Handle()), before);
            } else {
                c.change(*control);
                control->SetParent(Form);
            }
            ASSERT_TRUE(control->HandleAllocated());
            EXPECT_TRUE(c.shows(control->Handle()));
            EXPECT_TRUE(IsWindowVisible(control->Handle()));
            RECT r;
            GetWindowRect(control->Handle(), &r);
            // GetWindowRect gives screen coordinates. Mapping the rectangle's two corners into the
            // form's client area makes them comparable with the 10 and 20 from SetBounds.
            MapWindowPoints(HWND_DESKTOP, Form->Handle(), reinterpret_cast<POINT*>(&r), 2);
            EXPECT_EQ(r.left, 10);
            EXPECT_EQ(r.top, 20);
            // Each pass starts on a form without the previous control, which had the same place.
            control->Free();
        }
    }
}

// ---------------------------------------------------------------------------------------------- list boxes

// The same steps on the stored lines (no window yet) and on the window's lines give the same lines and selection.
TEST_F(StdCtrlsTest, ListBoxItemsAndItemIndexBehaveAlikeWithAndWithoutAWindow) {
    // lines is the whole list joined with bars, and itemIndex is the selected line, -1 for none.
    struct Step {
        const char* name;
        void (*apply)(TListBox& list);
        const char* lines;
        int itemIndex;
    };
    const Step steps[] = {
        {"three lines added",
         [](TListBox& list) {
             for (const char* line : {"a", "b", "c"})
                 list.Items().Add(line);
         },
         "a|b|c", -1},
        {"line 1 selected", [](TListBox& list) { list.SetItemIndex(1); }, "a|b|c", 1},
        {"line inserted above", [](TListBox& list) { list.Items().Insert(0, "top"); }, "top|a|b|c", 2},
        {"selected line replaced", [](TListBox& list) { list.Items().Put(2, "B"); }, "top|a|B|c", 2},
        {"line above deleted", [](TListBox& list) { list.Items().Delete(0); }, "a|B|c", 1},
        {"selected line deleted", [](TListBox& list) { list.Items().Delete(1); }, "a|c", -1},
        {"selection out of range", [](TListBox& list) { list.SetItemIndex(2); }, "a|c", -1},
        {"line 0 selected", [](TListBox& list) { list.SetItemIndex(0); }, "a|c", 0},
        {"cleared", [](TListBox& list) { list.Items().Clear(); }, "", -1},
        {"eight lines, line 0 selected",
         [](TListBox& list) {
             for (int i = 0; i < 8; ++i)
                 list.Items().Add(std::to_string(i) + ": <no device at this index>");
             list.SetItemIndex(0);
         },
         "0: <no device at this index>|1: <no device at this index>|2: <no device at this index>|"
         "3: <no device at this index>|4: <no device at this index>|5: <no device at this index>|"
         "6: <no device at this index>|7: <no device at this index>",
         0},
        {"selection cleared", [](TListBox& list) { list.SetItemIndex(-1); },
         "0: <no device at this index>|1: <no device at this index>|2: <no device at this index>|"
         "3: <no device at this index>|4: <no device at this index>|5: <no device at this index>|"
         "6: <no device at this index>|7: <no device at this index>",
         -1},
        {"line 3 selected", [](TListBox& list) { list.SetItemIndex(3); },
         "0: <no device at this index>|1: <no device at this index>|2: <no device at this index>|"
         "3: <no device at this index>|4: <no device at this index>|5: <no device at this index>|"
         "6: <no device at this index>|7: <no device at this index>",
         3},
    };
    // The first pass gives the list no parent, so each step works on the stored lines; the second
    // pass has a window from the start.
    for (bool withWindow : {false, true}) {
        auto* list = new TListBox(Form);
        list->SetBounds(8, 8, 232, 112);
        if (withWindow)
            list->SetParent(Form);
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(withWindow ? "window: " : "stored: ") + step.name);
            step.apply(*list);
            std::string lines;
            for (int i = 0; i < list->Items().Count(); ++i)
                lines += (i ? "|" : "") + list->Items()[i];
            EXPECT_EQ(step.lines, lines);
            EXPECT_EQ(step.itemIndex, list->ItemIndex());
        }
        // Eight lines have indexes 0 to 7, so 8 is the first one out of range, and it must raise
        // with and without a window.
        EXPECT_THROW(list->Items().Get(8), Exception);
        // Confirms that no step made a window behind the back of the first pass, which would have
        // tested the same thing twice.
        EXPECT_EQ(withWindow, list->HandleAllocated());
        // Stored lines and selection move into the window when it is made.
        list->SetParent(Form);
        // These messages ask the window itself, so they show that the lines and the selection
        // really arrived there.
        EXPECT_EQ(8, SendMessageA(list->Handle(), LB_GETCOUNT, 0, 0));
        EXPECT_EQ(3, SendMessageA(list->Handle(), LB_GETCURSEL, 0, 0));
        EXPECT_EQ(13, SendMessageA(list->Handle(), LB_GETITEMHEIGHT, 0, 0));
        list->Free();
    }
}

TEST_F(StdCtrlsTest, ListBoxKeepsItsLinesAndSelectionAcrossANewWindow) {
    auto* first = new TPanel(Form);
    first->SetParent(Form);
    auto* second = new TPanel(Form);
    second->SetParent(Form);
    auto* list = new TListBox(Form);
    list->SetParent(first);
    list->Items().Add("a");
    list->Items().Add("b");
    list->SetItemIndex(1);
    // Differs from the 13 that the test above finds on a list left alone, so 20 in the new window
    // can only have been carried over.
    list->SetItemHeight(20);

    // Moving to another parent replaces the window, so lines, selection and item height all have
    // to be put into the new one.
    list->SetParent(second);

    ASSERT_TRUE(list->HandleAllocated());
    EXPECT_EQ(2, list->Items().Count());
    EXPECT_EQ("b", list->Items()[1]);
    EXPECT_EQ(1, list->ItemIndex());
    EXPECT_EQ(20, SendMessageA(list->Handle(), LB_GETITEMHEIGHT, 0, 0));
}

} // namespace
