/*
 * Draws a three-pin jumper and moves its cap on clicks. The setters store a changed value and ask
 * for a repaint. Paint then draws the unturned strip into FDrawing, turns it into FImage and
 * copies that to the control. Pin and cap positions are worked out from the strip's size at each
 * paint, so the drawing follows the control's size. A change of orientation only records that the
 * sides must be exchanged; Paint carries the exchange out.
 */
#include "ThreeJumper.h"

#include "BoardImage.h"

#include <algorithm>
#include <cstdint>

namespace setupctrls {

using namespace vcl;

namespace {

bool IsSideways(TOrientationType orientation) {
    return orientation == TOrientationType::otLeft || orientation == TOrientationType::otRight;
}

// Where strip pixel (x, y) lands in the turned image.
TPoint TurnedPosition(TOrientationType orientation, int x, int y, int stripWidth, int stripHeight) {
    // In a strip 43 by 18, the top left pixel (0, 0) goes to (42, 17) for otDown, to (0, 42) for
    // otLeft and to (17, 0) for otRight.
    switch (orientation) {
    case TOrientationType::otDown:
        return TPoint{stripWidth - 1 - x, stripHeight - 1 - y};
    case TOrientationType::otLeft:
        return TPoint{y, stripWidth - 1 - x};
    case TOrientationType::otRight:
        return TPoint{stripHeight - 1 - y, x};
    case TOrientationType::otUp:
        break;
    }
    return TPoint{x, y};
}

} // namespace

// A 43 by 18 strip gives an inset of 9, pins at columns 10, 21 and 33 in row 9, a radius of min(3,
// 4) = 3 and a cap reach of (21 - 10 + 2) / 2 = 6. The left cap then spans columns 0 to 27 and the
// right one 15 to 43.
TJumperGeometry JumperGeometry(int stripWidth, int stripHeight) {
    TJumperGeometry geometry;
    // How far the first pin sits in from the base's left edge; the pins' size follows it.
    const int pinInset = RoundHalfEven((stripWidth - 2) / 4.5);
    geometry.FirstPin = pinInset + 1;
    geometry.MiddlePin = stripWidth / 2;
    geometry.LastPin = stripWidth - geometry.FirstPin;
    geometry.PinRow = stripHeight / 2;
    geometry.PinRadius = std::min(pinInset / 3, RoundHalfEven((stripHeight - 2) / 4.0));
    geometry.CapReach = (geometry.MiddlePin - geometry.FirstPin + 2) / 2;
    return geometry;
}

TThreeJumper::TThreeJumper(TComponent* owner) : TGraphicControl(owner) {
    IncludeStyle(csReplicatable);
    SetBounds(Left(), Top(), 43, 18);
}

// The early return also covers an unchanged value, so a screen reader is told only of real moves.
void TThreeJumper::SetJumperState(TJumperState value) {
    if (value == FJumperState || (value == TJumperState::jsOpen && !FAllowOpen))
        return;
    FJumperState = value;
    Invalidate();
    AccessibleChanged();
}

void TThreeJumper::SetBaseColor(TColor value) {
    if (value == FBaseColor)
        return;
    FBaseColor = value;
    Invalidate();
}

void TThreeJumper::SetPinColor(TColor value) {
    if (value == FPinColor)
        return;
    FPinColor = value;
    Invalidate();
}

void TThreeJumper::SetJumperColor(TColor value) {
    if (value == FJumperColor)
        return;
    FJumperColor = value;
    Invalidate();
}

void TThreeJumper::SetOrientation(TOrientationType value) {
    if (value == FOrientation)
        return;
    // A second crossing before the next paint turns the control back to the shape it already has.
    if (IsSideways(value) != IsSideways(FOrientation))
        FSwapPending = !FSwapPending;
    FOrientation = value;
    Invalidate();
}

void TThreeJumper::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    Invalidate();
}

void TThreeJumper::SetAllowOpen(bool value) {
    if (value == FAllowOpen)
        return;
    FAllowOpen = value;
    // A cap left in the open position would be in a state that SetJumperState now refuses, so it
    // moves to the left pins.
    if (!FAllowOpen && FJumperState == TJumperState::jsOpen)
        SetJumperState(TJumperState::jsLeft);
    Invalidate();
}

// The cap goes from open to left to right and back to open, or from right straight to left while
// open is not allowed. It moves before the inherited Click runs, so an OnClick handler reads the
// new position.
void TThreeJumper::Click() {
    switch (FJumperState) {
    case TJumperState::jsOpen:
        SetJumperState(TJumperState::jsLeft);
        break;
    case TJumperState::jsLeft:
        SetJumperState(TJumperState::jsRight);
        break;
    case TJumperState::jsRight:
        SetJumperState(FAllowOpen ? TJumperState::jsOpen : TJumperState::jsLeft);
        break;
    }
    TGraphicControl::Click();
}

// The parent's colour shows around the base only on a radio panel proper; anywhere else the button face does.
TColor TThreeJumper::BackgroundColor() const {
    if (Parent() && Parent()->ClassNameIs("TRadioPanel"))
        return Parent()->Color();
    return clBtnFace;
}

void TThreeJumper::Paint() {
    const bool sideways = IsSideways(FOrientation);
    // The strip is the control's size turned back: a sideways control of 18 by 43 is drawn as a
    // strip of 43 by 18.
    FDrawing.SetSize(sideways ? Height() : Width(), sideways ? Width() : Height());
    DrawStrip();
    TurnStrip();
    if (FSwapPending) {
        // Cleared before SetBounds, so that a paint started by the resize finds nothing left to
        // exchange. The flag is dropped on the first paint too, where the stored size stays.
        FSwapPending = false;
        // Changing the size asks for another paint, which draws at the new size.
        if (FPainted)
            SetBounds(Left(), Top(), Height(), Width());
    }
    Canvas().CopyRect(TRect{0, 0, Width(), Height()}, FImage.Canvas(), TRect{0, 0, Width(), Height()});
    FPainted = true;
}

// Paints from back to front: background, base, cap, pins. The canvas's pen and brush settings are
// saved first and put back at the end.
void TThreeJumper::DrawStrip() {
    const int width = FDrawing.Width();
    const int height = FDrawing.Height();
    const TJumperGeometry geometry = JumperGeometry(width, height);
    TCanvas& canvas = FDrawing.Canvas();
    const TPenStyle penStyle = canvas.Pen.Style;
    const TColor penColor = canvas.Pen.Color;
    const TBrushStyle brushStyle = canvas.Brush.Style;
    const TColor brushColor = canvas.Brush.Color;

    const TColor background = BackgroundColor();
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Color = background;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = background;
    canvas.Rectangle(0, 0, width, height);

    // Without a border the outline takes the base's own colour and so blends into it.
    canvas.Pen.Color = FBorderStyle == TBorderStyle::bsSingle ? clBlack : FBaseColor;
    canvas.Brush.Color = FBaseColor;
    // The base stays one pixel inside the strip, while the cap below uses the full height and so
    // overlaps its edge.
    canvas.RoundRect(1, 1, width - 1, height - 1, height / 2, height / 2);

    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = FJumperColor;
    if (FJumperState == TJumperState::jsLeft)
        canvas.Rectangle(0, 0, geometry.MiddlePin + geometry.CapReach, height);
    else if (FJumperState == TJumperState::jsRight)
        canvas.Rectangle(geometry.MiddlePin - geometry.CapReach, 0, width, height);

    // Drawn after the cap, so that the pins show on top of it.
    canvas.Pen.Style = TPenStyle::psClear;
    canvas.Brush.Color = FPinColor;
    const int radius = geometry.PinRadius;
    for (int x : {geometry.FirstPin, geometry.MiddlePin, geometry.LastPin})
        canvas.Ellipse(x - radius, geometry.PinRow - radius, x + radius, geometry.PinRow + radius);

    canvas.Pen.Style = penStyle;
    canvas.Pen.Color = penColor;
    canvas.Brush.Style = brushStyle;
    canvas.Brush.Color = brushColor;
}

// Pixel by pixel: the image is small, so nothing faster is needed.
void TThreeJumper::TurnStrip() {
    const int width = FDrawing.Width();
    const int height = FDrawing.Height();
    if (IsSideways(FOrientation))
        FImage.SetSize(height, width);
    else
        FImage.SetSize(width, height);
    // FImage already has the turned size here, so each strip pixel lands on exactly one pixel
    // inside it and none is left over from an earlier paint.
    for (int y = 0; y < height; ++y) {
        const uint32_t* source = FDrawing.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const TPoint to = TurnedPosition(FOrientation, x, y, width, height);
            FImage.ScanLine(to.Y)[to.X] = source[x];
        }
    }
}

} // namespace setupctrls
