// A supersampled grid addressed in picture pixels; fills visit every sample whose centre lies inside a shape.
// Shapes may be given in a turned frame (see `turn`), so that a part can be drawn slightly askew.
#pragma once

#include "shapes.h"

#include <cmath>
#include <vector>

// What a fill tells its paint about one covered sample.
struct Coverage {
    Vec2 at;     // sample centre in picture pixels
    float depth; // distance inside the shape's edge, in picture pixels
    int column;  // sample indices, for per-sample noise
    int row;
};

template <class T> class Raster {
public:
    Raster(int pictureWidth, int pictureHeight, int supersample, T initial = T{})
        : width_(pictureWidth * supersample), height_(pictureHeight * supersample), supersample_(supersample),
          cells_(static_cast<size_t>(width_) * height_, initial) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int supersample() const { return supersample_; }

    T& at(int column, int row) { return cells_[static_cast<size_t>(row) * width_ + column]; }
    const T& at(int column, int row) const { return cells_[static_cast<size_t>(row) * width_ + column]; }

    Vec2 centreOf(int column, int row) const { return {(column + 0.5f) / supersample_, (row + 0.5f) / supersample_}; }

    // Until `straighten`, shapes are turned by `radians` (clockwise on the picture) about `pivot`; paints see
    // positions in the shapes' own frame.
    void turn(Vec2 pivot, float radians) {
        pivot_ = pivot;
        cos_ = std::cos(radians);
        sin_ = std::sin(radians);
    }
    void straighten() { turn({0, 0}, 0); }

    template <class Paint> void fill(const Shape& shape, Paint&& paint) {
        Bounds b = pictureBounds(shape.bounds());
        int left = std::max(0, static_cast<int>(std::floor(b.left * supersample_)));
        int top = std::max(0, static_cast<int>(std::floor(b.top * supersample_)));
        int right = std::min(width_ - 1, static_cast<int>(std::ceil(b.right * supersample_)));
        int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(b.bottom * supersample_)));
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) {
                Vec2 p = toShapeFrame(centreOf(column, row));
                float d = shape.distance(p);
                if (d < 0)
                    paint(at(column, row), Coverage{p, -d, column, row});
            }
    }

private:
    Vec2 pivot_;
    float cos_ = 1;
    float sin_ = 0;

    Vec2 toShapeFrame(Vec2 p) const {
        Vec2 d = p - pivot_;
        return {pivot_.x + d.x * cos_ + d.y * sin_, pivot_.y - d.x * sin_ + d.y * cos_};
    }

    Bounds pictureBounds(Bounds b) const {
        if (sin_ == 0)
            return b;
        Bounds out{1e9f, 1e9f, -1e9f, -1e9f};
        for (Vec2 corner :
             {Vec2{b.left, b.top}, Vec2{b.right, b.top}, Vec2{b.left, b.bottom}, Vec2{b.right, b.bottom}}) {
            Vec2 d = corner - pivot_;
            Vec2 p{pivot_.x + d.x * cos_ - d.y * sin_, pivot_.y + d.x * sin_ + d.y * cos_};
            out = {std::min(out.left, p.x), std::min(out.top, p.y), std::max(out.right, p.x),
                   std::max(out.bottom, p.y)};
        }
        return out;
    }

    int width_;
    int height_;
    int supersample_;
    std::vector<T> cells_;
};
