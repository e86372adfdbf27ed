// A square RGBA picture painted with antialiased shapes given in unit coordinates (0 to 1 across the icon), so one
// description serves every icon size.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // straight (not premultiplied) alpha, 0 to 1
};

Rgba rgb(int red, int green, int blue, float alpha = 1);

class Canvas {
public:
    explicit Canvas(int size);

    int size() const { return size_; }
    // One unit-space length of at least `pixels` pixels: keeps thin strokes visible at small sizes.
    float atLeast(float unitLength, float pixels) const;
    // A unit coordinate moved to the nearest pixel edge, so rectangles stay crisp at small sizes.
    float snap(float unit) const;

    // Signed distance in unit space: negative inside the shape.
    using Shape = std::function<float(float x, float y)>;
    // The colour of a covered point, for gradients.
    using Paint = std::function<Rgba(float x, float y)>;
    void fill(const Shape& shape, const Paint& paint);
    void fill(const Shape& shape, Rgba colour);

    Rgba pixel(int column, int row) const { return pixels_[static_cast<size_t>(row) * size_ + column]; }
    // 8-bit RGBA, rows top to bottom.
    std::vector<uint8_t> rgba8() const;

private:
    int size_;
    std::vector<Rgba> pixels_;
};

// Shapes in unit space.
Canvas::Shape roundedRect(float left, float top, float right, float bottom, float radius);
Canvas::Shape circle(float cx, float cy, float radius);
Canvas::Shape ring(float cx, float cy, float radius, float thickness);
// A straight stroke from one point to another with round ends.
Canvas::Shape stroke(float x1, float y1, float x2, float y2, float width);
