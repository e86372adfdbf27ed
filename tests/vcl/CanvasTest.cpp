// The canvas's pens, brushes and fonts on a device context: a tool whose look changes while the canvas has it
// selected is taken out of the context before its old handle is freed, since Windows refuses to delete a selected
// object (the handle would stay behind, one more on every paint pass).
#include "vcl/Graphics.h"
#include "vcl/Guards.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vcl;

namespace {

// A canvas bound to a memory context with a small bitmap of its own.
class CanvasTest : public testing::Test {
protected:
    CanvasTest() : dc(nullptr), bitmap(CreateCompatibleBitmap(screen.Get(), 16, 16)) {
        previousBitmap = SelectObject(dc.Get(), bitmap.Get());
        canvas.SetHandle(dc.Get());
    }
    ~CanvasTest() override {
        canvas.SetHandle(nullptr);
        SelectObject(dc.Get(), previousBitmap);
    }

    TWindowDC screen{nullptr};
    TMemoryDC dc;
    TGdiObject<HBITMAP> bitmap;
    HGDIOBJ previousBitmap = nullptr;
    TCanvas canvas;
};

// Under Wine, DeleteObject of a selected object reports success and deletes it once it is taken out of the context,
// where Windows refuses and keeps it for good. So the cases look just after the change, before anything else is
// selected in its place: a handle freed while still selected is still there then, under Wine as on Windows.
TEST_F(CanvasTest, AToolChangedWhileSelectedIsTakenOutBeforeItsOldHandleGoes) {
    struct Case {
        const char* What;
        DWORD Kind;
        // Draws with the tool, so that the canvas selects it.
        std::function<void(TCanvas&)> Use;
        // Changes the tool's look and does what makes its new handle.
        std::function<void(TCanvas&)> Change;
    };
    const Case cases[] = {
        {"a pen asked for its handle after a new colour", OBJ_PEN, [](TCanvas& c) { c.LineTo(8, 8); },
         [](TCanvas& c) {
             c.Pen.Color = clRed;
             c.Pen.Handle();
         }},
        {"a brush asked for its handle after a new colour", OBJ_BRUSH, [](TCanvas& c) { c.Rectangle(0, 0, 8, 8); },
         [](TCanvas& c) {
             c.Brush.Color = clBlue;
             c.Brush.Handle();
         }},
        // Under Wine the next three hold without the canvas's help: selecting the new pen, or FillRect and FrameRect
        // selecting the brush for the moment they draw, completes the postponed delete.
        {"a pen drawn with after a new width", OBJ_PEN, [](TCanvas& c) { c.LineTo(8, 8); },
         [](TCanvas& c) {
             c.Pen.Width = 3;
             c.LineTo(2, 2);
         }},
        {"a brush filling after a new colour", OBJ_BRUSH, [](TCanvas& c) { c.Rectangle(0, 0, 8, 8); },
         [](TCanvas& c) {
             c.Brush.Color = clBlue;
             c.FillRect(TRect{0, 0, 4, 4});
         }},
        {"a brush framing after a clear style", OBJ_BRUSH, [](TCanvas& c) { c.Ellipse(0, 0, 8, 8); },
         [](TCanvas& c) {
             c.Brush.Style = TBrushStyle::bsClear;
             c.FrameRect(TRect{0, 0, 4, 4});
         }},
        {"a font given a new height", OBJ_FONT, [](TCanvas& c) { c.TextOut(0, 0, "A"); },
         [](TCanvas& c) { c.Font.SetHeight(-20); }},
        {"a font given another's look", OBJ_FONT, [](TCanvas& c) { c.TextWidth("A"); },
         [](TCanvas& c) {
             TFont bold;
             bold.SetStyle(fsBold);
             c.Font.Assign(bold);
         }},
    };
    canvas.SetHandle(nullptr);
    for (const Case& c : cases) {
        // Each case on a canvas of its own, with the tools as they are made.
        TCanvas fresh;
        TCanvasBinding binding(fresh, dc.Get());
        c.Use(fresh);
        const HGDIOBJ before = GetCurrentObject(dc.Get(), c.Kind);
        ASSERT_EQ(GetObjectType(before), c.Kind) << c.What;
        c.Change(fresh);
        EXPECT_EQ(GetObjectType(before), 0u) << c.What << ": the old handle is still there";
        EXPECT_NE(GetCurrentObject(dc.Get(), c.Kind), before) << c.What;
    }
}

TEST_F(CanvasTest, ASelectedToolChangedAndUsedAgainDrawsInItsNewLook) {
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clWhite;
    canvas.Rectangle(0, 0, 16, 16);
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clBlue;
    canvas.Rectangle(2, 2, 14, 14);
    EXPECT_EQ(canvas.GetPixel(0, 0), clBlack);
    EXPECT_EQ(canvas.GetPixel(2, 2), clRed);
    EXPECT_EQ(canvas.GetPixel(8, 8), clBlue);
    canvas.Brush.Color = clLime;
    canvas.FillRect(TRect{6, 6, 10, 10});
    EXPECT_EQ(canvas.GetPixel(8, 8), clLime);
}

TEST_F(CanvasTest, DetachingPutsTheContextsOwnObjectsBack) {
    const HGDIOBJ pen = GetCurrentObject(dc.Get(), OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(dc.Get(), OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(dc.Get(), OBJ_FONT);
    canvas.Rectangle(0, 0, 8, 8);
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clBlue;
    canvas.Font.SetHeight(-20);
    canvas.TextOut(0, 0, "A");
    canvas.Rectangle(0, 0, 8, 8);
    canvas.SetHandle(nullptr);
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_FONT), font);
}

} // namespace
