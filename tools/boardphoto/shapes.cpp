/*
 * Builds rounded boxes, ellipses and capsules and measures the signed distance from a point to
 * their edge. All kinds share the same two vectors and a radius, whose meaning depends on the
 * kind, so distance and bounds must read them the way the factories stored them.
 */
#include "shapes.h"

Shape Shape::box(float left, float top, float width, float height, float cornerRadius) {
    return boxAround({left + width / 2, top + height / 2}, width / 2, height / 2, cornerRadius);
}

Shape Shape::boxAround(Vec2 centre, float halfWidth, float halfHeight, float cornerRadius) {
    Shape s;
    s.kind_ = Kind::Box;
    s.a_ = centre;
    // The radius cannot exceed the shorter half side: half sizes 10 and 4 with radius 6 give
    // radius 4 around an inner box of 6 by 0.
    s.radius_ = std::min(cornerRadius, std::min(halfWidth, halfHeight));
    // The rounded box is stored as an inner box grown by the corner radius.
    s.b_ = {halfWidth - s.radius_, halfHeight - s.radius_};
    return s;
}

Shape Shape::circle(Vec2 centre, float radius) {
    return ellipse(centre, radius, radius);
}

Shape Shape::ellipse(Vec2 centre, float radiusX, float radiusY) {
    Shape s;
    s.kind_ = Kind::Ellipse;
    s.a_ = centre;
    s.b_ = {radiusX, radiusY};
    return s;
}

Shape Shape::capsule(Vec2 from, Vec2 to, float radius) {
    Shape s;
    s.kind_ = Kind::Capsule;
    s.a_ = from;
    s.b_ = to;
    s.radius_ = radius;
    return s;
}

float Shape::distance(Vec2 p) const {
    switch (kind_) {
    case Kind::Box: {
        float qx = std::fabs(p.x - a_.x) - b_.x;
        float qy = std::fabs(p.y - a_.y) - b_.y;
        float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        // Outside the inner box the first term counts; inside it is zero and the nearer side gives
        // a negative distance.
        return outside + std::min(std::max(qx, qy), 0.0f) - radius_;
    }
    case Kind::Ellipse: {
        // Scaled circle distance: exact for circles, close enough near the rim of flat ellipses.
        float nx = (p.x - a_.x) / b_.x;
        float ny = (p.y - a_.y) / b_.y;
        // Scaling by the shorter half axis makes the centre of a 10 by 5 ellipse read -5. Both
        // half axes must be non-zero.
        return (std::sqrt(nx * nx + ny * ny) - 1) * std::min(b_.x, b_.y) - radius_;
    }
    case Kind::Capsule: {
        Vec2 pa = p - a_;
        Vec2 ba = b_ - a_;
        // A capsule whose ends coincide has no direction to project on, so it is measured as a
        // circle instead of dividing by zero.
        float along = dot(ba, ba) > 0 ? std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f) : 0.0f;
        return length(pa - ba * along) - radius_;
    }
    }
    return 1;
}

Bounds Shape::bounds() const {
    switch (kind_) {
    case Kind::Box:
        return {a_.x - b_.x - radius_, a_.y - b_.y - radius_, a_.x + b_.x + radius_, a_.y + b_.y + radius_};
    case Kind::Ellipse:
        return {a_.x - b_.x - radius_, a_.y - b_.y - radius_, a_.x + b_.x + radius_, a_.y + b_.y + radius_};
    case Kind::Capsule:
        return {std::min(a_.x, b_.x) - radius_, std::min(a_.y, b_.y) - radius_, std::max(a_.x, b_.x) + radius_,
                std::max(a_.y, b_.y) + radius_};
    }
    return {};
}

// Every distance subtracts the radius, so changing it alone moves the whole edge; a box also gets
// rounder corners.
Shape Shape::grown(float amount) const {
    Shape s = *this;
    s.radius_ += amount;
    return s;
}
