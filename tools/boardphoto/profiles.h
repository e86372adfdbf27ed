// Height profiles over a shape's depth (distance inside its edge), and lettering on part tops.
#pragma once

#include "copper.h"
#include "stroke_font.h"

#include <string>

// A flat top whose rim is rounded over with the given radius.
inline float roundedTop(float depth, float height, float radius) {
    float d = std::min(depth, radius);
    float r = radius - d;
    return height - radius + std::sqrt(std::max(0.0f, radius * radius - r * r));
}

// A flat top with a straight chamfer around its rim.
inline float chamferedTop(float depth, float height, float chamfer, float slope = 1) {
    return height - std::max(0.0f, chamfer - depth) * slope;
}

// A round-topped profile: depth 0 at the rim rises to `height` at `radius` inside.
inline float dome(float depth, float radius, float height) {
    float t = clamp01(depth / radius);
    return height * std::sqrt(t * (2 - t));
}

// Printed or laser-marked lettering lying on a part's flat top.
void markText(Surface& surface, const std::string& text, Vec2 centre, const TextStyle& style, const Material& ink);
