/*
 * Turns text into capsule shapes that a raster can fill. Each character is looked up in a table of
 * polylines, its points are parsed, shifted along the line of text, then scaled and turned into
 * picture coordinates. Centred text uses the computed length to find the starting corner and then
 * takes the same path. The corner is the top left of the first glyph as the reader of the text
 * sees it, whichever way the text runs.
 */
#include "stroke_font.h"

#include <cstdlib>
#include <map>

namespace {
// Glyphs on a grid 4 wide and 6 high (y down); strokes are polylines "x,y x,y ..." separated by '|'.
const std::map<char, const char*>& glyphs() {
    // Built once, on the first call. It has capitals, digits and some punctuation but no lower
    // case; a character not listed here leaves a gap in the text.
    static const std::map<char, const char*> table = {
        {'A', "0,6 0,2 2,0 4,2 4,6|0,4 4,4"},
        {'B', "0,0 0,6 3,6 4,5 4,4 3,3 0,3|0,0 3,0 4,1 4,2 3,3"},
        {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
        {'D', "0,0 0,6 2,6 4,4 4,2 2,0 0,0"},
        {'E', "4,0 0,0 0,6 4,6|0,3 3,3"},
        {'F', "4,0 0,0 0,6|0,3 3,3"},
        {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3"},
        {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
        {'I', "1,0 3,0|2,0 2,6|1,6 3,6"},
        {'J', "4,0 4,5 3,6 1,6 0,5"},
        {'K', "0,0 0,6|4,0 0,4|1,3 4,6"},
        {'L', "0,0 0,6 4,6"},
        {'M', "0,6 0,0 2,3 4,0 4,6"},
        {'N', "0,6 0,0 4,6 4,0"},
        {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
        {'P', "0,6 0,0 3,0 4,1 4,2 3,3 0,3"},
        {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2,4 4,6"},
        {'R', "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6"},
        {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
        {'T', "0,0 4,0|2,0 2,6"},
        {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
        {'V', "0,0 2,6 4,0"},
        {'W', "0,0 1,6 2,3 3,6 4,0"},
        {'X', "0,0 4,6|4,0 0,6"},
        {'Y', "0,0 2,3 4,0|2,3 2,6"},
        {'Z', "0,0 4,0 0,6 4,6"},
        {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
        {'1', "1,1 2,0 2,6|1,6 3,6"},
        {'2', "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
        {'3', "0,1 1,0 3,0 4,1 4,2 3,3 4,4 4,5 3,6 1,6 0,5|1,3 3,3"},
        {'4', "3,6 3,0 0,4 4,4"},
        {'5', "4,0 0,0 0,3 3,3 4,4 4,5 3,6 1,6 0,5"},
        {'6', "3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
        {'7', "0,0 4,0 1,6"},
        {'8', "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
        {'9', "1,6 3,6 4,5 4,1 3,0 1,0 0,1 0,2 1,3 4,3"},
        {'-', "1,3 3,3"},
        {'=', "0.5,2 3.5,2|0.5,4 3.5,4"},
        {'+', "0,3 4,3|2,1 2,5"},
        {'/', "0,6 4,0"},
        {'.', "2,5.7 2,6"},
        {':', "2,1.7 2,2|2,4.7 2,5"},
        {'(', "3,0 1.5,2 1.5,4 3,6"},
        {')', "1,0 2.5,2 2.5,4 1,6"},
        {'_', "0,6 4,6"},
        {'~', "0,3.5 1,2.5 3,3.5 4,2.5"},
        {' ', ""},
    };
    return table;
}

constexpr float kGridHeight = 6;
constexpr float kAdvance = 6; // glyph width 4 plus spacing 2

// Maps a glyph-grid point to the picture, given the run of the text.
Vec2 place(Vec2 corner, Vec2 grid, float scale, TextRun run) {
    switch (run) {
    case TextRun::Rightward:
        return {corner.x + grid.x * scale, corner.y + grid.y * scale};
    case TextRun::Upward:
        return {corner.x + grid.y * scale, corner.y - grid.x * scale};
    case TextRun::Downward:
        return {corner.x - grid.y * scale, corner.y + grid.x * scale};
    }
    return corner;
}

// Expects strict "x,y" pairs, since the character after x is skipped without a check. Empty text
// gives no points, which is how a space draws nothing.
std::vector<Vec2> parsePolyline(const std::string& text) {
    std::vector<Vec2> points;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        float x = std::strtof(p, &end);
        p = end + 1; // skip the comma
        float y = std::strtof(p, &end);
        p = end;
        while (*p == ' ')
            ++p;
        points.push_back({x, y});
    }
    return points;
}
} // namespace

float textLength(const std::string& text, const TextStyle& style) {
    if (text.empty())
        return 0;
    float scale = style.capHeight / kGridHeight;
    // The spacing after the last glyph does not count: three characters at cap height 12 have
    // scale 2 and measure (3 * 6 - 2) * 2 = 32.
    return (text.size() * kAdvance - 2) * scale;
}

std::vector<Shape> textStrokes(const std::string& text, Vec2 corner, const TextStyle& style) {
    std::vector<Shape> strokes;
    float scale = style.capHeight / kGridHeight;
    float radius = style.strokeWidth / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        auto glyph = glyphs().find(text[i]);
        // The position comes from the index i, so a skipped character still takes up its full
        // advance, in agreement with textLength.
        if (glyph == glyphs().end())
            continue;
        std::string outline = glyph->second;
        size_t start = 0;
        // The last polyline has no bar after it, so its end is set to the outline's size; start
        // then moves one past that and the loop stops.
        while (start <= outline.size()) {
            size_t bar = outline.find('|', start);
            if (bar == std::string::npos)
                bar = outline.size();
            std::vector<Vec2> points = parsePolyline(outline.substr(start, bar - start));
            // Neighbouring capsules share an end point, and their round ends fill the bend between
            // them. Writing k + 1 avoids unsigned wrap-around when there are no points.
            for (size_t k = 0; k + 1 < points.size(); ++k) {
                Vec2 from = points[k];
                Vec2 to = points[k + 1];
                // The shift is made in grid units before place, so that it follows the direction
                // of the text.
                from.x += i * kAdvance;
                to.x += i * kAdvance;
                strokes.push_back(
                    Shape::capsule(place(corner, from, scale, style.run), place(corner, to, scale, style.run), radius));
            }
            start = bar + 1;
        }
    }
    return strokes;
}

// Steps back from the centre by half the length along the text and half the cap height across it.
// Text 32 long and 12 high centred on (100, 50) starts at (84, 44) rightward, but at (94, 66)
// upward, where it begins at the bottom.
std::vector<Shape> centredTextStrokes(const std::string& text, Vec2 centre, const TextStyle& style) {
    float along = textLength(text, style) / 2;
    float across = style.capHeight / 2;
    Vec2 corner = centre;
    switch (style.run) {
    case TextRun::Rightward:
        corner = {centre.x - along, centre.y - across};
        break;
    case TextRun::Upward:
        corner = {centre.x - across, centre.y + along};
        break;
    case TextRun::Downward:
        corner = {centre.x + across, centre.y - along};
        break;
    }
    return textStrokes(text, corner, style);
}
