#include "designs.h"

namespace {

const Rgba kMaskGreen = rgb(30, 110, 58);
const Rgba kMaskGreenLight = rgb(52, 140, 80);
const Rgba kBoardEdge = rgb(14, 62, 32);
const Rgba kGold = rgb(214, 174, 78);
const Rgba kCapBlack = rgb(28, 28, 30);
const Rgba kHighlightYellow = rgb(255, 214, 0);
const Rgba kHighlightShadow = rgb(90, 70, 0, 0.55f);
const Rgba kFaceGrey = rgb(212, 208, 200);
const Rgba kFaceGreyLight = rgb(236, 233, 226);
const Rgba kPanelEdge = rgb(96, 96, 96);
const Rgba kBevelLight = rgb(255, 255, 255, 0.85f);
const Rgba kBevelDark = rgb(0, 0, 0, 0.45f);
const Rgba kLime = rgb(0, 255, 0);
const Rgba kRed = rgb(255, 0, 0);
const Rgba kConsoleEdge = rgb(20, 20, 24);
const Rgba kConsoleTop = rgb(64, 68, 78);
const Rgba kConsoleBottom = rgb(24, 26, 30);
const Rgba kTitleGrey = rgb(150, 154, 162);

Canvas::Paint verticalGradient(Rgba top, Rgba bottom) {
    return [top, bottom](float, float y) {
        auto mix = [y](float a, float b) { return a + (b - a) * y; };
        return Rgba{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
    };
}

// The icon's body: a rounded square with a one-pixel-or-more darker rim.
void paintBody(Canvas& canvas, Rgba rim, Canvas::Paint face) {
    float inset = canvas.snap(0.03f);
    float rimWidth = canvas.atLeast(0.025f, 1);
    float radius = 0.16f;
    canvas.fill(roundedRect(inset, inset, 1 - inset, 1 - inset, radius), rim);
    canvas.fill(
        roundedRect(inset + rimWidth, inset + rimWidth, 1 - inset - rimWidth, 1 - inset - rimWidth, radius - rimWidth),
        face);
}

// A raised lamp as the bench draws it: the colour with a light top-left and a dark bottom-right bevel.
void paintLamp(Canvas& canvas, float left, float top, float side, Rgba colour) {
    float l = canvas.snap(left), t = canvas.snap(top), r = canvas.snap(left + side), b = canvas.snap(top + side);
    float bevel = canvas.snap(canvas.atLeast(0.035f, 1));
    canvas.fill(roundedRect(l, t, r, b, 0), kBevelDark);
    canvas.fill(roundedRect(l, t, r - bevel, b - bevel, 0), kBevelLight);
    canvas.fill(roundedRect(l + bevel, t + bevel, r - bevel, b - bevel, 0), colour);
}

} // namespace

void paintSettingsIcon(Canvas& canvas) {
    paintBody(canvas, kBoardEdge, verticalGradient(kMaskGreenLight, kMaskGreen));

    // Copper traces to the jumper, visible only where there are pixels enough for them.
    if (canvas.size() >= 48) {
        float trace = 0.03f;
        canvas.fill(roundedRect(0.5f - trace / 2, 0.10f, 0.5f + trace / 2, 0.40f, trace / 2), kGold);
        canvas.fill(roundedRect(0.64f - trace / 2, 0.62f, 0.64f + trace / 2, 0.90f, trace / 2), kGold);
        canvas.fill(roundedRect(0.12f, 0.80f, 0.64f, 0.80f + trace, trace / 2), kGold);
    }

    // Three pins in a row; the cap joins the left two.
    float pin = canvas.atLeast(0.10f, 2);
    float pinsY = 0.52f;
    for (float x : {0.36f, 0.50f, 0.64f})
        canvas.fill(roundedRect(x - pin / 2, pinsY - pin / 2, x + pin / 2, pinsY + pin / 2, pin * 0.15f), kGold);
    canvas.fill(roundedRect(0.28f, 0.43f, 0.58f, 0.61f, 0.035f), kCapBlack);

    // The highlight circle, with a faint shadow so it reads on the green.
    float thickness = canvas.atLeast(0.085f, 1.5f);
    canvas.fill(ring(0.5f, 0.535f, 0.33f, thickness), kHighlightShadow);
    canvas.fill(ring(0.5f, 0.52f, 0.33f, thickness), kHighlightYellow);
}

void paintIoBenchIcon(Canvas& canvas) {
    paintBody(canvas, kPanelEdge, verticalGradient(kFaceGreyLight, kFaceGrey));

    // Outputs on top, inputs below: one output energized (red), one input low (red).
    float side = 0.30f, gap = 0.10f;
    float first = (1 - 2 * side - gap) / 2, second = first + side + gap;
    paintLamp(canvas, first, first, side, kLime);
    paintLamp(canvas, second, first, side, kRed);
    paintLamp(canvas, first, second, side, kRed);
    paintLamp(canvas, second, second, side, kLime);
}

void paintKioIcon(Canvas& canvas) {
    paintBody(canvas, kConsoleEdge, verticalGradient(kConsoleTop, kConsoleBottom));

    // The console's title bar, where there are pixels enough for it.
    if (canvas.size() >= 32)
        canvas.fill(roundedRect(canvas.snap(0.12f), canvas.snap(0.11f), canvas.snap(0.88f), canvas.snap(0.19f), 0.02f),
                    kTitleGrey);

    // The prompt ">" and the cursor after it.
    float width = canvas.atLeast(0.085f, 1.5f);
    canvas.fill(stroke(0.20f, 0.33f, 0.40f, 0.48f, width), kLime);
    canvas.fill(stroke(0.40f, 0.48f, 0.20f, 0.63f, width), kLime);
    canvas.fill(roundedRect(canvas.snap(0.44f), canvas.snap(0.58f), canvas.snap(0.58f),
                            canvas.snap(0.58f) + canvas.snap(canvas.atLeast(0.06f, 1)), 0),
                kLime);

    // An output switched from the prompt: energized, red.
    paintLamp(canvas, 0.62f, 0.64f, 0.26f, kRed);
}
