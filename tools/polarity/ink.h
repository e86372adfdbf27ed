// Black ink on white paper: regions of the picture, and their rendering with smooth edges.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A point of the picture in pixels; pixel (x, y) covers [x, x + 1) x [y, y + 1).
struct Point {
    double x = 0;
    double y = 0;
};

// A region of ink: answers whether a point lies inside it.
using Region = std::function<bool(Point)>;

Region disc(Point centre, double radius);

// A stroke of the given width along a straight line, with round ends.
Region stroke(Point from, Point to, double width);

// A ring of the given width around a centre, left open on the right between -openAngle and +openAngle
// (degrees from the rightward direction); the open ends are cut along the radius.
Region openRing(Point centre, double radius, double width, double openAngle);

// Grey levels, one byte per pixel, top row first: 0 is black, 255 white.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Each pixel's grey follows the share of it that the ink covers, measured on a grid of samples x samples points.
GreyImage renderInk(int width, int height, const std::vector<Region>& ink, int samples);
