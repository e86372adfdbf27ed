// Pin headers, jumper caps and the shrouded box header.
#pragma once

#include "part.h"

// A straight header of square gold posts on a black base; pin 1 is the top-left post.
class PinHeader : public Part {
public:
    PinHeader(Vec2 firstPin, int columns, int rows, float pitch);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

    static constexpr float kBaseHeight = 16;
    static constexpr float kPostHeight = 55;

private:
    Vec2 firstPin_;
    int columns_;
    int rows_;
    float pitch_;
};

// A shorting cap over two neighbouring posts.
class JumperCap : public Part {
public:
    JumperCap(Vec2 centre, bool upright, float pitch);
    void artwork(CopperArtwork&, Legend&) const override {}
    void body(Surface& surface) const override;

private:
    Vec2 centre_;
    bool upright_;
    float pitch_;
};

// Two rows of posts inside a keyed black shroud.
class BoxHeader : public Part {
public:
    BoxHeader(float left, float top, float width, float height, int rows, float pitch);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    float left_;
    float top_;
    float width_;
    float height_;
    int rows_;
    float pitch_;

    Vec2 pin(int column, int row) const;
};

// One square gold post standing on a surface, with a pointed tip.
void paintPost(Surface& surface, Vec2 centre, float top);
