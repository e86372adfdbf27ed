// The component-side copper: traces and pour under the solder mask, and the pads and holes left bare.
#pragma once

#include "material.h"
#include "raster.h"

#include <vector>

using Surface = Raster<Texel>;

enum class PadFinish {
    Gold,
    Solder // a pad with a lead soldered through it: a small bright dome
};

class CopperArtwork {
public:
    void trace(const std::vector<Vec2>& path, float width);
    void pad(const Shape& shape, PadFinish finish);
    void throughHole(Vec2 centre, float ringRadius, bool square = false);
    void via(Vec2 centre);
    void mountingHole(Vec2 centre, float ringRadius, float holeRadius);

    // Ground pour over `pourArea`, kept clear of every other copper feature, and the traces on top of it.
    void paintUnderMask(Surface& surface, const Shape& pourArea);
    // Pads, bare rings and drilled holes, painted after the legend so that ink never covers a pad.
    void paintExposed(Surface& surface) const;

private:
    struct Pad {
        Shape shape;
        PadFinish finish;
        float holeRadius; // 0: no hole, or a hole filled with solder
        bool drilledThrough;
    };

    std::vector<Shape> traces_;
    std::vector<Pad> pads_;
    std::vector<Vec2> vias_;

    void stitchPour(const Raster<unsigned char>& pour);
};
