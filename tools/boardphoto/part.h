// A component on the board: its footprint (copper and legend) and its body above the board.
#pragma once

#include "copper.h"
#include "legend.h"

#include <memory>

class Part {
public:
    virtual ~Part() = default;
    virtual void artwork(CopperArtwork& copper, Legend& legend) const = 0;
    virtual void body(Surface& surface) const = 0;
};

// A part whose body sits slightly turned on its pads, as hand-fitted parts do.
class TiltedPart : public Part {
public:
    TiltedPart(std::unique_ptr<Part> part, Vec2 pivot, float degrees)
        : part_(std::move(part)), pivot_(pivot), radians_(degrees * 0.0174533f) {}
    void artwork(CopperArtwork& copper, Legend& legend) const override { part_->artwork(copper, legend); }
    void body(Surface& surface) const override {
        surface.turn(pivot_, radians_);
        part_->body(surface);
        surface.straighten();
    }

private:
    std::unique_ptr<Part> part_;
    Vec2 pivot_;
    float radians_;
};
