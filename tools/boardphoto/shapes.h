// Outlines described by signed distance (negative inside), so that fills can shape bevels and domes by depth.
#pragma once

#include "geometry.h"

struct Bounds {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

class Shape {
public:
    static Shape box(float left, float top, float width, float height, float cornerRadius = 0);
    static Shape boxAround(Vec2 centre, float halfWidth, float halfHeight, float cornerRadius = 0);
    static Shape circle(Vec2 centre, float radius);
    static Shape ellipse(Vec2 centre, float radiusX, float radiusY);
    static Shape capsule(Vec2 from, Vec2 to, float radius);

    float distance(Vec2 p) const;
    Bounds bounds() const;
    Shape grown(float amount) const;

private:
    enum class Kind { Box, Ellipse, Capsule };

    Kind kind_ = Kind::Box;
    Vec2 a_;
    Vec2 b_;
    float radius_ = 0;
};
