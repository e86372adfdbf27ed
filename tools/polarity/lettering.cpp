#include "lettering.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Stems are two pixels wide and centred one pixel in from the box's edges, so they cover whole pixels.
constexpr double StrokeWidth = 2;

using Polyline = std::vector<Point>;

// Points along an ellipse from one angle to another (degrees, counter-clockwise as seen, 0 pointing right).
Polyline arc(Point centre, double radiusX, double radiusY, double fromDegrees, double toDegrees) {
    Polyline points;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double angle = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * Pi / 180;
        points.push_back({centre.x + radiusX * std::cos(angle), centre.y - radiusY * std::sin(angle)});
    }
    return points;
}

Polyline joined(Polyline first, const Polyline& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The strokes of one character in its own box, 0 to LetterWidth across and 0 to LetterHeight down.
std::vector<Polyline> strokesOf(char c) {
    switch (c) {
    case 'G':
        return {joined(arc({4, 6}, 3, 5, 42, 348), {{4.5, 7}})};
    case 'N':
        return {{{1, 11}, {1, 1}, {7, 11}, {7, 1}}};
    case 'D':
        return {joined({{1, 1}, {1, 11}, {3, 11}}, joined(arc({3, 6}, 4, 5, -90, 90), {{1, 1}}))};
    case 'V':
        return {{{1, 1}, {4, 11}, {7, 1}}};
    case '9':
        return {arc({4, 4}, 3, 3, 0, 360), joined({{7, 4}, {7, 8}}, arc({4, 8}, 3, 3, 0, -145))};
    case '+':
        return {{{1, 6}, {7, 6}}, {{4, 2}, {4, 10}}};
    default:
        throw std::invalid_argument(std::string("no strokes for the character '") + c + "'");
    }
}

} // namespace

double letteringWidth(const std::string& text) {
    if (text.empty())
        return 0;
    return static_cast<double>(text.size()) * (LetterWidth + LetterGap) - LetterGap;
}

std::vector<Region> lettering(const std::string& text, Point topLeft) {
    std::vector<Region> ink;
    double left = topLeft.x;
    for (char c : text) {
        for (const Polyline& line : strokesOf(c))
            for (size_t i = 0; i + 1 < line.size(); ++i)
                ink.push_back(stroke({left + line[i].x, topLeft.y + line[i].y},
                                     {left + line[i + 1].x, topLeft.y + line[i + 1].y}, StrokeWidth));
        left += LetterWidth + LetterGap;
    }
    return ink;
}
