// The guide's seven highlight circles over the board photograph, as plain data: the main window makes its circles
// from this table, and tools that drive the running program find them by it. The order is the circles' painting
// order on the board image and the order in which they register their menu entries. Left, Top, Width and Height are
// the photograph's pixels.
#pragma once

#include "setupctrls/HighlightType.h"

#include <array>
#include <cstddef>
#include <string_view>

struct TGuideCircle {
    const char* Name;
    int Left;
    int Top;
    int Width;
    int Height;
    setupctrls::THighlightType HighlightType;
    const char* Title;
};

inline constexpr std::array<TGuideCircle, 7> GuideCircles{{
    {"PowerHighlight", 312, 555, 44, 72, setupctrls::htSettings, "Power Selection Jumper"},
    {"USBHighlight", 217, 546, 83, 110, setupctrls::htOptions, "&USB Connector"},
    {"DCINHighlight", 431, 547, 69, 101, setupctrls::htOptions, "External Power Plug"},
    {"DataHighlight", 538, 77, 61, 469, setupctrls::htOptions, "Output Header"},
    {"LedHighlight", 111, 551, 34, 82, setupctrls::htOptions, "LED"},
    {"InputHighlight", 3, 63, 35, 288, setupctrls::htOptions, "Input Header"},
    {"FilterHighlight", 246, 31, 57, 286, setupctrls::htSettings, "Filter Jumpers"},
}};

// The place in the table of the circle with this name; the table's size when there is none.
constexpr size_t GuideCircleIndex(std::string_view name) {
    for (size_t i = 0; i < GuideCircles.size(); ++i)
        if (name == GuideCircles[i].Name)
            return i;
    return GuideCircles.size();
}
