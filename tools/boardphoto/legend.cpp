/*
 * Gathers ink shapes in a list and later prints them onto the surface in one pass. The drawing
 * calls only append marks, so nothing shows until paint() runs. There the marks are merged into a
 * coverage raster with the surface's size and supersampling, and each covered cell is then blended
 * towards the ink. Merging keeps the largest value per cell, so the order of the drawing calls
 * does not matter.
 */
#include "legend.h"

#include "noise.h"

void Legend::line(Vec2 from, Vec2 to, float width) {
    marks_.push_back({Shape::capsule(from, to, width / 2), 0});
}

void Legend::polyline(const std::vector<Vec2>& points, float width) {
    // Written as i + 1 < size so that an empty list does not wrap the unsigned count; fewer than
    // two points draw nothing.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        line(points[i], points[i + 1], width);
}

void Legend::rectangle(float left, float top, float width, float height, float lineWidth) {
    // The given edges are the middle of the line: the box grows by half a line on each side and
    // the ink runs inwards from there.
    float half = lineWidth / 2;
    marks_.push_back({Shape::box(left - half, top - half, width + lineWidth, height + lineWidth, half), lineWidth});
}

void Legend::ring(Vec2 centre, float radius, float lineWidth) {
    marks_.push_back({Shape::circle(centre, radius + lineWidth / 2), lineWidth});
}

void Legend::dot(Vec2 centre, float radius) {
    marks_.push_back({Shape::circle(centre, radius), 0});
}

void Legend::box(float left, float top, float width, float height) {
    marks_.push_back({Shape::box(left, top, width, height), 0});
}

void Legend::text(const std::string& text, Vec2 corner, const TextStyle& style) {
    for (const Shape& stroke : textStrokes(text, corner, style))
        marks_.push_back({stroke, 0});
}

void Legend::centredText(const std::string& text, Vec2 centre, const TextStyle& style) {
    for (const Shape& stroke : centredTextStrokes(text, centre, style))
        marks_.push_back({stroke, 0});
}

void Legend::paint(Surface& surface) const {
    // Strokes are gathered first, so that where they cross the ink is laid once, not piled up.
    Raster<float> cover(surface.width() / surface.supersample(), surface.height() / surface.supersample(),
                        surface.supersample());
    for (const Mark& mark : marks_)
        cover.fill(mark.shape, [&](float& cell, const Coverage& c) {
            float edge = smoothstep(0.0f, 0.35f, c.depth);
            // An outline also fades at its inner edge: a 1.1 wide line has full ink from depth
            // 0.35 to 0.75.
            if (mark.band > 0)
                edge = std::min(edge, smoothstep(0.0f, 0.35f, mark.band - c.depth));
            cell = std::max(cell, edge);
        });
    Material ink = finish::silkscreen();
    for (int row = 0; row < surface.height(); ++row)
        for (int column = 0; column < surface.width(); ++column) {
            float amount = cover.at(column, row);
            if (amount <= 0)
                continue;
            Vec2 p = surface.centreOf(column, row);
            // Screen-printed ink is uneven: a little thinner and greyer in places.
            float grain = fractalNoise(p.x * 0.9f, p.y * 0.9f, 311, 3);
            Texel& texel = surface.at(column, row);
            float base = texel.height;
            // Must be read before the ink replaces the whole material, or the blend below would
            // lose the colour underneath.
            Rgb under = texel.material.albedo;
            texel.material = ink;
            texel.material.albedo = mix(under, ink.albedo * (0.93f + 0.07f * grain), amount);
            texel.height = base + 0.35f * amount;
        }
}
