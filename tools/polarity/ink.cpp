/*
 * Describes shapes as functions that test a point, and turns a list of them into grey pixels by
 * sampling. The shapes capture their parameters by value, so a Region stays valid after the call
 * that made it. A sample counts once however many regions cover it, so overlapping shapes do not
 * darken each other's edges.
 */
#include "ink.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Projects p onto the line and clamps the position t to the segment, so a point beyond an end is
// measured to that end; this rounds the ends of strokes.
double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    // When both ends coincide, t stays 0 and nothing is divided by zero; the stroke becomes a
    // disc.
    if (lengthSquared > 0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

Region disc(Point centre, double radius) {
    return [=](Point p) { return std::hypot(p.x - centre.x, p.y - centre.y) <= radius; };
}

Region stroke(Point from, Point to, double width) {
    return [=](Point p) { return distanceToSegment(p, from, to) <= width / 2; };
}

Region openRing(Point centre, double radius, double width, double openAngle) {
    const double open = openAngle * Pi / 180;
    return [=](Point p) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        if (std::fabs(std::hypot(dx, dy) - radius) > width / 2)
            return false;
        // Rows grow downwards, so the angle is measured against -dy to count counter-clockwise as seen.
        return std::fabs(std::atan2(-dy, dx)) >= open;
    };
}

GreyImage renderInk(int width, int height, const std::vector<Region>& ink, int samples) {
    GreyImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
    // Must not be 0, as the grey value is divided by it.
    const int total = samples * samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Point p{x + (sx + 0.5) / samples, y + (sy + 0.5) / samples};
                    if (std::any_of(ink.begin(), ink.end(), [p](const Region& region) { return region(p); }))
                        ++covered;
                }
            // Adding half the total rounds to the nearest level: 128 of 256 samples give (32640 +
            // 128) / 256 = 128, so grey 127.
            const int grey = 255 - (255 * covered + total / 2) / total;
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<std::uint8_t>(grey);
        }
    return image;
}
