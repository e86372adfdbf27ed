// The white legend ink: outlines, marks and lettering, recorded first and printed over the masked board.
#pragma once

#include "copper.h"
#include "stroke_font.h"

#include <string>
#include <vector>

class Legend {
public:
    void line(Vec2 from, Vec2 to, float width = 1.1f);
    void polyline(const std::vector<Vec2>& points, float width = 1.1f);
    void rectangle(float left, float top, float width, float height, float lineWidth = 1.1f);
    void ring(Vec2 centre, float radius, float lineWidth = 1.1f);
    void dot(Vec2 centre, float radius);
    void box(float left, float top, float width, float height);
    void text(const std::string& text, Vec2 corner, const TextStyle& style);
    void centredText(const std::string& text, Vec2 centre, const TextStyle& style);

    void paint(Surface& surface) const;

private:
    struct Mark {
        Shape shape;
        float band; // 0: solid, otherwise the ink is this wide along the shape's rim
    };
    std::vector<Mark> marks_;
};
