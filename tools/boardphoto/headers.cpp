/*
 * Paints pin headers, jumper caps and a shrouded box header as heights and materials on the
 * surface. The artwork methods add the solder pads at the same pin positions that the body methods
 * use for posts, so the two must stay in step. Bodies are painted from the bottom up: plastic
 * first, then recesses cut into it, then posts, because later fills replace what lies beneath. A
 * jumper cap therefore has to follow the header it sits on.
 */
#include "headers.h"

#include "noise.h"
#include "profiles.h"

namespace {
constexpr float kPostHalfWidth = 2.1f;

Material moulded(const Material& base, Vec2 p, std::uint32_t seed) {
    Material m = base;
    // Noise is sampled at the board position, so two parts of the same plastic do not show the
    // same mottling.
    m.albedo = base.albedo * (1.0f + 0.12f * fractalNoise(p.x * 0.15f, p.y * 0.15f, seed, 3));
    return m;
}
} // namespace

void paintPost(Surface& surface, Vec2 centre, float top) {
    surface.fill(Shape::boxAround(centre, kPostHalfWidth, kPostHalfWidth), [&](Texel& texel, const Coverage& c) {
        paintMaterial(texel, finish::gold(), chamferedTop(c.depth, top, 1.2f, 0.6f));
    });
}

PinHeader::PinHeader(Vec2 firstPin, int columns, int rows, float pitch)
    : firstPin_(firstPin), columns_(columns), rows_(rows), pitch_(pitch) {}

void PinHeader::artwork(CopperArtwork& copper, Legend&) const {
    // Rings of 0.36 pitch leave 0.28 pitch between neighbours, 5.6 at a pitch of 20. The square
    // pad marks pin 1.
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            copper.throughHole({firstPin_.x + column * pitch_, firstPin_.y + row * pitch_}, pitch_ * 0.36f,
                               row == 0 && column == 0);
}

void PinHeader::body(Surface& surface) const {
    // Half a pitch outside the first pin, which puts cell borders at whole values of u and v and
    // each post in the middle of its cell.
    float left = firstPin_.x - pitch_ / 2;
    float top = firstPin_.y - pitch_ / 2;
    Shape base = Shape::box(left + 0.3f, top + 0.3f, columns_ * pitch_ - 0.6f, rows_ * pitch_ - 0.6f, 1.0f);
    surface.fill(base, [&](Texel& texel, const Coverage& c) {
        // Each post sits in its own moulded cell; shallow grooves mark the cells.
        float u = (c.at.x - left) / pitch_;
        float v = (c.at.y - top) / pitch_;
        // Distance to the nearest cell border. With a pitch of 20, u = 1.02 is 0.4 away and gives
        // a groove of (1.3 - 0.4) * 2.2, about 2 deep; at 1.3 and beyond there is none.
        float toGroove = std::min(std::fabs(u - std::round(u)), std::fabs(v - std::round(v))) * pitch_;
        float groove = std::max(0.0f, 1.3f - toGroove) * 2.2f;
        float h = roundedTop(c.depth, kBaseHeight, 1.4f) - groove;
        paintMaterial(texel, moulded(finish::blackPlastic(), c.at, 17), h);
    });
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            paintPost(surface, {firstPin_.x + column * pitch_, firstPin_.y + row * pitch_}, kPostHeight);
}

JumperCap::JumperCap(Vec2 centre, bool upright, float pitch) : centre_(centre), upright_(upright), pitch_(pitch) {}

void JumperCap::body(Surface& surface) const {
    // The centre lies midway between the two posts, so the cap spans two pitches along them and
    // one across, less a small margin.
    float halfLong = pitch_ - 0.4f;
    float halfShort = pitch_ / 2 - 0.7f;
    float hw = upright_ ? halfShort : halfLong;
    float hh = upright_ ? halfLong : halfShort;
    Shape cap = Shape::boxAround(centre_, hw, hh, 1.6f);

    constexpr float kTop = PinHeader::kPostHeight + 3;
    surface.fill(cap, [&](Texel& texel, const Coverage& c) {
        float h = roundedTop(c.depth, kTop, 2.2f);
        Material m = moulded(finish::blackPlastic(), c.at, 23);
        m.roughness = 0.4f;
        // The closed top is dished a little over each post, with a grip ridge between them.
        Vec2 d = c.at - centre_;
        float u = std::fabs(upright_ ? d.y : d.x) / pitch_;
        float across = std::fabs(upright_ ? d.x : d.y);
        // Starts inside the 2.2 passed to roundedTop, so the dishes leave the edge alone.
        float inner = c.depth > 2.4f ? 1.0f : 0.0f;
        // Posts stand at u = 0.5, where the sine peaks and the dish is 0.7 deep; it fades to
        // nothing at the ridge, u = 0, and towards the ends, u = 1.
        h -= 0.7f * inner * std::sin(std::min(u, 1.0f) * 3.14159f);
        if (u < 0.08f && across < halfShort - 1.5f)
            h += 0.6f;
        paintMaterial(texel, m, h);
    });
}

BoxHeader::BoxHeader(float left, float top, float width, float height, int rows, float pitch)
    : left_(left), top_(top), width_(width), height_(height), rows_(rows), pitch_(pitch) {}

Vec2 BoxHeader::pin(int column, int row) const {
    Vec2 centre{left_ + width_ / 2, top_ + height_ / 2};
    // Rows are centred on the shroud: five rows run from -2 to +2 pitches, four from -1.5 to +1.5.
    // Dividing by 2.0f keeps that half.
    return {centre.x + (column - 0.5f) * pitch_, centre.y + (row - (rows_ - 1) / 2.0f) * pitch_};
}

void BoxHeader::artwork(CopperArtwork& copper, Legend& legend) const {
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < 2; ++column)
            copper.throughHole(pin(column, row), pitch_ * 0.36f, row == 0 && column == 0);
    legend.rectangle(left_ - 2, top_ - 2, width_ + 2, height_ + 4, 1.2f);
}

void BoxHeader::body(Surface& surface) const {
    constexpr float kWallHeight = 60;
    constexpr float kFloorHeight = 13;
    constexpr float kSideWall = 6.5f;
    constexpr float kEndWall = 11.5f;
    Shape outer = Shape::box(left_, top_, width_, height_, 1.5f);
    Shape cavity = Shape::box(left_ + kSideWall, top_ + kEndWall, width_ - 2 * kSideWall, height_ - 2 * kEndWall, 1);
    // The polarising key: a slot through the inner long wall, halfway along.
    float middle = top_ + height_ / 2;
    // Starts 1 outside the left wall and ends 1 inside the cavity, so the slot cuts right through
    // the 6.5 of wall.
    Shape key = Shape::box(left_ - 1, middle - 2.2f * pitch_ / 2, kSideWall + 2, 2.2f * pitch_, 0.5f);
    surface.fill(outer, [&](Texel& texel, const Coverage& c) {
        float intoWall = cavity.distance(c.at);
        Material plastic = moulded(finish::blackPlastic(), c.at, 31);
        if (intoWall <= 0) {
            paintMaterial(texel, plastic, kFloorHeight + 0.2f * valueNoise(c.at.x, c.at.y, 32));
            return;
        }
        // The nearer of the outer edge and the cavity edge, so that both rims of the wall get the
        // chamfer.
        float wall = std::min(c.depth, intoWall);
        float h = chamferedTop(wall, kWallHeight, 1.6f, 1.5f);
        // The slot's sill stands 2.5 above the floor; min only ever lowers the wall.
        if (key.distance(c.at) < 0)
            h = std::min(h, kFloorHeight + 2.5f);
        paintMaterial(texel, plastic, h);
    });
    // A moulded arrow by pin 1 on the top of the end wall.
    Vec2 first = pin(0, 0);
    surface.fill(Shape::circle({first.x, top_ + kEndWall / 2}, 2.4f),
                 [](Texel& texel, const Coverage& c) { texel.height -= 0.8f * smoothstep(0.0f, 0.8f, c.depth); });
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < 2; ++column) {
            Vec2 p = pin(column, row);
            // A dark recess reaching 1.1 beyond the post on each side. It is cut before the post,
            // which would otherwise be lowered and darkened with it.
            surface.fill(Shape::boxAround(p, 3.2f, 3.2f, 0.5f), [](Texel& texel, const Coverage& c) {
                texel.height -= 1.2f * smoothstep(0.0f, 0.6f, c.depth);
                texel.material.albedo = texel.material.albedo * 0.6f;
            });
            // Tips end at 49, which is 11 below the top of the shroud.
            paintPost(surface, p, kFloorHeight + 36);
        }
}
