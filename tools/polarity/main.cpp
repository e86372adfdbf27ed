// Generates the polarity drawing of the external power plug: a C-shaped sleeve around the centre pin, the sleeve
// led out to the left as GND and the centre pin to the right as +9V, black on white.
#include "bmp_file.h"
#include "ink.h"
#include "lettering.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace {

constexpr int Width = 112;
constexpr int Height = 48;
constexpr int Samples = 16;

// The plug, seen end on, centred in the picture.
constexpr Point PlugCentre{56, 24};
constexpr double SleeveRadius = 13.5;
constexpr double SleeveWidth = 3;
// Half the opening of the sleeve, through which the centre pin's lead leaves.
constexpr double SleeveOpening = 35;
constexpr double PinRadius = 5;

// The leads: two pixels wide on rows 23 and 24, so that they fall on whole pixels.
constexpr double LeadWidth = 2;
constexpr double LeadRow = 24;
constexpr double LeftEnd = 3;
constexpr double RightEnd = 109;

// The labels stand on the leads with three rows of white between.
constexpr double LabelTop = LeadRow - LeadWidth / 2 - 3 - LetterHeight;

std::vector<Region> drawing() {
    std::vector<Region> ink;
    ink.push_back(openRing(PlugCentre, SleeveRadius, SleeveWidth, SleeveOpening));
    ink.push_back(disc(PlugCentre, PinRadius));
    // The sleeve's lead ends inside the ring's stroke, the pin's lead starts at the pin's centre.
    ink.push_back(stroke({LeftEnd, LeadRow}, {PlugCentre.x - SleeveRadius, LeadRow}, LeadWidth));
    ink.push_back(stroke({PlugCentre.x, LeadRow}, {RightEnd, LeadRow}, LeadWidth));

    const double sleeveLeft = PlugCentre.x - SleeveRadius - SleeveWidth / 2;
    const double sleeveRight = PlugCentre.x + SleeveRadius + SleeveWidth / 2;
    // Each label is centred over the part of its lead outside the sleeve, on a whole pixel.
    const double groundLeft = static_cast<int>((LeftEnd + sleeveLeft - letteringWidth("GND")) / 2);
    const double supplyLeft = static_cast<int>((sleeveRight + RightEnd - letteringWidth("+9V")) / 2);
    for (const Region& region : lettering("GND", {groundLeft, LabelTop}))
        ink.push_back(region);
    for (const Region& region : lettering("+9V", {supplyLeft, LabelTop}))
        ink.push_back(region);
    return ink;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    try {
        writeBmp24(renderInk(Width, Height, drawing(), Samples), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
