// The two connectors on the bottom edge. They overhang the edge, so their front faces show below their tops.
#pragma once

#include "part.h"

// USB type B socket: a nickel shell whose opening, with its tongue, faces off the board.
class UsbBSocket : public Part {
public:
    UsbBSocket(float left, float top);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

    static constexpr float kWidth = 79;
    static constexpr float kTopDepth = 74;
    static constexpr float kFrontHeight = 31;

private:
    float left_;
    float top_;
};

// Black barrel power jack with its round opening facing off the board.
class BarrelJack : public Part {
public:
    BarrelJack(float left, float top);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

    static constexpr float kWidth = 65;
    static constexpr float kTopDepth = 69;
    static constexpr float kFrontHeight = 28;

private:
    float left_;
    float top_;
};
