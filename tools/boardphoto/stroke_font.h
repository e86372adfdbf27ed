// A plotter-style capital font: silkscreen and package markings are drawn as strokes, like real legend artwork.
#pragma once

#include "shapes.h"

#include <string>
#include <vector>

enum class TextRun {
    Rightward, // normal reading
    Upward,    // turned a quarter left, read from the bottom
    Downward   // turned a quarter right, read from the top
};

struct TextStyle {
    TextStyle(float capHeight, float strokeWidth, TextRun run = TextRun::Rightward)
        : capHeight(capHeight), strokeWidth(strokeWidth), run(run) {}

    float capHeight;
    float strokeWidth;
    TextRun run;
};

// Length of the text along its run, in picture pixels.
float textLength(const std::string& text, const TextStyle& style);

// Strokes of the text whose box starts at `corner`: the top-left corner of the text as it is read.
std::vector<Shape> textStrokes(const std::string& text, Vec2 corner, const TextStyle& style);

// Strokes of the text centred on `centre`.
std::vector<Shape> centredTextStrokes(const std::string& text, Vec2 centre, const TextStyle& style);
