/*
 * Rasterizes shapes, given as signed-distance functions, onto a square of float pixels. The
 * functions at the end build the shapes as closures; fill samples them in every pixel, turns the
 * share of samples inside into coverage and blends the paint over what is already there, so later
 * fills cover earlier ones. rgba8 converts the result to bytes.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace {
// Samples per pixel along each axis: 64 coverage levels are enough for smooth edges at 16 pixels.
constexpr int kSamples = 8;

// Clamping first keeps the rounded value within 0 to 255; 0.5 gives 127.5 and rounds to 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Rgba rgb(int red, int green, int blue, float alpha) {
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha};
}

// Every pixel starts as transparent black.
Canvas::Canvas(int size) : size_(size), pixels_(static_cast<size_t>(size) * size) {}

// At 16 pixels a length of 0.025 with a minimum of 1 becomes 1/16; at 256 it stays 0.025.
float Canvas::atLeast(float unitLength, float pixels) const {
    return std::max(unitLength, pixels / size_);
}

float Canvas::snap(float unit) const {
    return std::round(unit * size_) / size_;
}

void Canvas::fill(const Shape& shape, Rgba colour) {
    fill(shape, [colour](float, float) { return colour; });
}

void Canvas::fill(const Shape& shape, const Paint& paint) {
    for (int row = 0; row < size_; ++row)
        for (int column = 0; column < size_; ++column) {
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of an 8 by 8 grid within the pixel.
                    float x = (column + (sx + 0.5f) / kSamples) / size_;
                    float y = (row + (sy + 0.5f) / kSamples) / size_;
                    covered += shape(x, y) < 0;
                }
            if (!covered)
                continue;
            float coverage = static_cast<float>(covered) / (kSamples * kSamples);
            // Paint is asked once per pixel, at its centre, which may lie just outside the shape.
            Rgba top = paint((column + 0.5f) / size_, (row + 0.5f) / size_);
            float alpha = top.a * coverage;
            Rgba& under = pixels_[static_cast<size_t>(row) * size_ + column];
            // Straight-alpha "over".
            float outA = alpha + under.a * (1 - alpha);
            // Transparent paint over a transparent pixel would divide by zero below.
            if (outA <= 0)
                continue;
            // Half coverage of an opaque colour over an empty pixel gives alpha 0.5 and the colour
            // undimmed.
            auto blend = [&](float front, float back) { return (front * alpha + back * under.a * (1 - alpha)) / outA; };
            under = {blend(top.r, under.r), blend(top.g, under.g), blend(top.b, under.b), outA};
        }
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Rgba& p : pixels_) {
        bytes.push_back(toByte(p.r));
        bytes.push_back(toByte(p.g));
        bytes.push_back(toByte(p.b));
        bytes.push_back(toByte(p.a));
    }
    return bytes;
}

Canvas::Shape roundedRect(float left, float top, float right, float bottom, float radius) {
    return [=](float x, float y) {
        float cx = (left + right) / 2, cy = (top + bottom) / 2;
        // The box shrunk by the radius; its distance less the radius rounds the corners.
        float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
        float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Canvas::Shape circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// The radius runs to the middle of the band, half the thickness on either side.
Canvas::Shape ring(float cx, float cy, float radius, float thickness) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - thickness / 2; };
}

Canvas::Shape stroke(float x1, float y1, float x2, float y2, float width) {
    return [=](float x, float y) {
        float dx = x2 - x1, dy = y2 - y1;
        // Clamping to the segment makes the ends round. The end points must differ, as the squared
        // length is the divisor.
        float along = std::clamp(((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - (x1 + along * dx), y - (y1 + along * dy)) - width / 2;
    };
}
