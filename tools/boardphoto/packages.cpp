/*
 * Draws moulded and canned components in two separate steps. artwork() adds holes or pads to the
 * shared copper and outlines to the shared legend before either is printed; body() later paints
 * straight onto the surface and hides what lies beneath. Within a body the lower shapes go first,
 * such as leads before moulding and moulding before markings, because later fills overwrite
 * earlier material and height. The DIP and quad flat packages take lead positions from one helper
 * in both steps, so leads land on their holes and pads.
 */
#include "packages.h"

#include "noise.h"
#include "profiles.h"

#include <utility>

namespace {
constexpr float kRowSpacing = 7.62f * kPixelsPerMm;

// Varies the brightness by at most the given amount either way, so 0.1 gives factors from 0.9 to
// 1.1. The noise is read at the picture position, so two packages with the same seed still differ
// in their mottling.
Material moulded(const Material& base, Vec2 p, std::uint32_t seed, float amount = 0.1f) {
    Material m = base;
    m.albedo = base.albedo * (1.0f + amount * fractalNoise(p.x * 0.12f, p.y * 0.12f, seed, 3));
    return m;
}

Material laserMark() {
    return {srgb(118, 118, 120), 0.8f, 0, 0.03f};
}
Material printedWhite() {
    return {srgb(225, 228, 230), 0.7f, 0, 0.03f};
}
} // namespace

DipPackage::DipPackage(Vec2 centre, int pins, Material moulding, std::vector<std::string> marking, std::string name)
    : centre_(centre), pins_(pins), moulding_(moulding), marking_(std::move(marking)), name_(std::move(name)) {}

float DipPackage::halfLength() const {
    // The integer division gives the pins per side: 16 pins make 8 * 16.764 / 2 - 1.5, about 65.6
    // pixels.
    return pins_ / 2 * kPinPitch / 2 - 1.5f;
}
float DipPackage::halfWidth() const {
    return 3.2f * kPixelsPerMm;
}

// The left row counts downwards and the right row back up. With 16 pins, pin 8 is at the bottom
// left, pin 9 lies 16 - 9 = 7 pitches below the top of the right row, and pin 16 is level with pin
// 1.
Vec2 DipPackage::pin(int number) const {
    int perSide = pins_ / 2;
    float firstY = centre_.y - (perSide - 1) * kPinPitch / 2;
    if (number <= perSide)
        return {centre_.x - kRowSpacing / 2, firstY + (number - 1) * kPinPitch};
    return {centre_.x + kRowSpacing / 2, firstY + (pins_ - number) * kPinPitch};
}

void DipPackage::artwork(CopperArtwork& copper, Legend& legend) const {
    for (int n = 1; n <= pins_; ++n)
        copper.throughHole(pin(n), kPinPitch * 0.3f, n == 1);
    // The outline is slightly narrower than the body but longer, so its long sides end up hidden
    // and only the two ends show.
    float hw = halfWidth() - 1;
    float hl = halfLength() + 2.5f;
    legend.rectangle(centre_.x - hw, centre_.y - hl, 2 * hw, 2 * hl);
    legend.ring({centre_.x, centre_.y - hl}, 3.6f);
    if (!name_.empty())
        legend.centredText(name_, {centre_.x, centre_.y - hl - 6}, {4.5f, 0.8f});
}

void DipPackage::body(Surface& surface) const {
    float hw = halfWidth();
    float hl = halfLength();
    for (int n = 1; n <= pins_; ++n) {
        // The lead's flat shoulder leaves the body and bends down into its hole.
        Vec2 p = pin(n);
        float side = n <= pins_ / 2 ? -1.0f : 1.0f;
        float edge = centre_.x + side * hw;
        // The box runs from the body's edge to 1.5 beyond the hole's centre. Taking the smaller x
        // as its left side serves both rows, since the hole is left of the edge in one and right
        // of it in the other.
        Shape shoulder =
            Shape::box(std::min(edge, p.x + side * 1.5f), p.y - 2.6f, std::fabs(p.x - edge) + 1.5f, 5.2f, 0.8f);
        surface.fill(shoulder, [&](Texel& texel, const Coverage& c) {
            // 0 at the body and 1 at the lead's outer end; squaring it below keeps the shoulder
            // nearly flat at first, with 8.75 of the initial 11 left halfway out.
            float out = std::fabs(c.at.x - edge) / (std::fabs(p.x - edge) + 1.5f);
            paintMaterial(texel, finish::tinnedLead(), mix(11.0f, 2.0f, out * out) + std::min(c.depth, 1.0f));
        });
    }
    constexpr float kTop = 24;
    Vec2 notch{centre_.x, centre_.y - hl};
    Vec2 dimple{centre_.x - hw + 6, centre_.y - hl + 6};
    surface.fill(Shape::boxAround(centre_, hw, hl, 1.2f), [&](Texel& texel, const Coverage& c) {
        float h = roundedTop(c.depth, kTop, 2.2f);
        h -= 2.0f * smoothstep(0.5f, -0.5f, length(c.at - notch) - 3.4f);
        Material m = moulded(moulding_, c.at, 41);
        // A shallow, smoother dimple in the top left corner, next to pin 1.
        if (length(c.at - dimple) < 2.4f) {
            h -= 0.7f;
            m.roughness = 0.15f;
        }
        paintMaterial(texel, m, h);
    });
    // Pale mouldings get dark ink and dark ones a grey mark; the test looks at the red channel
    // alone.
    bool light = moulding_.albedo.r > 0.3f;
    // Small packages carry their marking across, long ones along their length.
    bool across = pins_ <= 4;
    TextStyle style = across ? TextStyle{4.2f, 0.75f} : TextStyle{3.2f, 0.55f, TextRun::Downward};
    float spacing = 5.0f;
    // Downward text stacks its lines from right to left, so the first line sits furthest right:
    // two lines lie at +2.5 and -2.5. An empty marking wraps the unsigned subtraction, but the
    // loop then never uses the result.
    float first = centre_.x + (marking_.size() - 1) * spacing / 2;
    Material ink = light ? Material{srgb(40, 40, 44), 0.7f, 0, 0.03f} : laserMark();
    for (size_t i = 0; i < marking_.size(); ++i) {
        Vec2 at = across ? Vec2{centre_.x + 2, centre_.y - 3 + i * 7.0f} : Vec2{first - i * spacing, centre_.y + 2};
        markText(surface, marking_[i], at, style, ink);
    }
}

QuadFlatPackage::QuadFlatPackage(Vec2 centre, int leadsPerSide, std::vector<std::string> marking)
    : centre_(centre), leadsPerSide_(leadsPerSide), marking_(std::move(marking)) {}

namespace {
constexpr float kQfpPitch = 0.8f * kPixelsPerMm;
constexpr float kQfpHalfBody = 5.0f * kPixelsPerMm;
constexpr float kQfpPadReach = 5.85f * kPixelsPerMm;
} // namespace

Vec2 QuadFlatPackage::padCentre(int side, int index) const {
    float along = (index - (leadsPerSide_ - 1) / 2.0f) * kQfpPitch;
    switch (side) {
    case 0:
        return {centre_.x - kQfpPadReach, centre_.y + along};
    case 1:
        return {centre_.x + along, centre_.y + kQfpPadReach};
    case 2:
        return {centre_.x + kQfpPadReach, centre_.y - along};
    default:
        return {centre_.x - along, centre_.y - kQfpPadReach};
    }
}

void QuadFlatPackage::artwork(CopperArtwork& copper, Legend& legend) const {
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < leadsPerSide_; ++i) {
            Vec2 p = padCentre(side, i);
            // Pads are long in the direction their lead points, which is along x for the left and
            // right sides.
            bool horizontal = side % 2 == 0;
            copper.pad(Shape::boxAround(p, horizontal ? 5.0f : 1.5f, horizontal ? 1.5f : 5.0f, 0.4f),
                       PadFinish::Solder);
        }
    float reach = kQfpHalfBody + 2.5f;
    for (int corner = 0; corner < 4; ++corner) {
        // The low bit of the corner picks left or right and the next picks top or bottom, so
        // corner 2 is the bottom left. The signs also turn both arms of the bracket back towards
        // the chip.
        float sx = corner % 2 ? 1.0f : -1.0f;
        float sy = corner / 2 ? 1.0f : -1.0f;
        Vec2 c{centre_.x + sx * reach, centre_.y + sy * reach};
        legend.polyline({{c.x, c.y - sy * 4}, c, {c.x - sx * 4, c.y}});
    }
    legend.dot({centre_.x - kQfpPadReach - 4, centre_.y - kQfpPadReach - 2}, 1.6f);
}

void QuadFlatPackage::body(Surface& surface) const {
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < leadsPerSide_; ++i) {
            Vec2 p = padCentre(side, i);
            Vec2 outward = side == 0 ? Vec2{-1, 0} : side == 1 ? Vec2{0, 1} : side == 2 ? Vec2{1, 0} : Vec2{0, -1};
            Vec2 root = centre_ + outward * kQfpHalfBody;
            Vec2 tip = p + outward * 2.2f;
            // The body edge supplies the coordinate along the lead and the pad supplies the other,
            // so each lead leaves the body squarely opposite its own pad instead of fanning out
            // from the middle of the side.
            Vec2 rootOnLine{outward.x != 0 ? root.x : p.x, outward.y != 0 ? root.y : p.y};
            float run = length(tip - rootOnLine);
            surface.fill(Shape::capsule(rootOnLine, tip, 1.2f), [&](Texel& texel, const Coverage& c) {
                // Gull wing: out of the body at mid height, down a bend, then a flat foot on the pad.
                float t = clamp01(dot(c.at - rootOnLine, outward) / run);
                // The run is 5.61 + 2.2 = 7.81 pixels, so the flat foot begins about 4.3 pixels
                // out from the body.
                float h = t < 0.25f ? 5.0f : t < 0.55f ? mix(5.0f, 1.0f, smoothstep(0.25f, 0.55f, t)) : 1.0f;
                paintMaterial(texel, finish::tinnedLead(), h + 0.3f * std::min(c.depth, 1.0f));
            });
        }
    Vec2 dimple{centre_.x - kQfpHalfBody + 8, centre_.y - kQfpHalfBody + 8};
    surface.fill(Shape::boxAround(centre_, kQfpHalfBody, kQfpHalfBody, 0.8f), [&](Texel& texel, const Coverage& c) {
        float h = roundedTop(c.depth, 10.0f, 1.2f);
        Material m = moulded(finish::blackPlastic(), c.at, 51, 0.06f);
        if (length(c.at - dimple) < 2.8f) {
            h -= 0.5f * smoothstep(2.8f, 2.0f, length(c.at - dimple));
            m.roughness = 0.12f;
        }
        paintMaterial(texel, m, h);
    });
    TextStyle style{3.6f, 0.6f};
    // Lines are 7 apart and centred as a block: three of them lie at -7, 0 and +7.
    float first = centre_.y - (marking_.size() - 1) * 3.5f;
    for (size_t i = 0; i < marking_.size(); ++i)
        markText(surface, marking_[i], {centre_.x + 2, first + i * 7.0f}, style, laserMark());
}

Relay::Relay(float left, float top, float width, float height)
    : left_(left), top_(top), width_(width), height_(height) {}

void Relay::artwork(CopperArtwork& copper, Legend& legend) const {
    float cx = left_ + width_ / 2;
    float cy = top_ + height_ / 2;
    // The four holes sit at fractions of the relay's size, well inside the outline, so the body
    // covers them.
    for (float dx : {-0.38f, 0.38f})
        for (float dy : {-0.3f, 0.3f})
            copper.throughHole({cx + dx * width_, cy + dy * height_}, 4.5f);
    // Drawn 2 pixels outside the body so that the outline stays visible around it.
    legend.rectangle(left_ - 2, top_ - 2, width_ + 4, height_ + 4);
    // A solid bar marks the left end; the body later covers its inner pixel and leaves 2.5
    // showing.
    legend.box(left_ - 2.5f, top_ - 2.5f, 3.5f, height_ + 5);
}

void Relay::body(Surface& surface) const {
    constexpr float kTop = 66;
    Material plastic = finish::relayBlue();
    surface.fill(Shape::box(left_, top_, width_, height_, 2.0f), [&](Texel& texel, const Coverage& c) {
        float h = roundedTop(c.depth, kTop, 3.0f);
        // The lid meets the base in a fine parting line just inside the rim.
        h -= 0.5f * smoothstep(0.7f, 0.0f, std::fabs(c.depth - 3.6f));
        paintMaterial(texel, moulded(plastic, c.at, 61, 0.06f), h);
    });
    float cx = left_ + width_ / 2;
    float cy = top_ + height_ / 2;
    markText(surface, "QR-105S", {cx, cy - 10}, {4.2f, 0.75f}, printedWhite());
    markText(surface, "DC 5V", {cx, cy}, {3.4f, 0.6f}, printedWhite());
    markText(surface, "1A 30VDC", {cx, cy + 8}, {3.0f, 0.55f}, printedWhite());
}

UprightTo220::UprightTo220(Vec2 centre) : centre_(centre) {}

void UprightTo220::artwork(CopperArtwork& copper, Legend& legend) const {
    for (int i = -1; i <= 1; ++i)
        copper.throughHole({centre_.x + i * kPinPitch, centre_.y + 4}, 5.5f, i == -1);
    legend.rectangle(centre_.x - 35, centre_.y - 17, 70, 30);
    // The bar marks the tab's side. The tab is painted over its middle, so only the ends beyond 33
    // pixels from the centre remain.
    legend.box(centre_.x - 35.5f, centre_.y - 17.5f, 71, 4);
}

void UprightTo220::body(Surface& surface) const {
    // The moulded body seen from above is its top edge; the tab behind it stands taller.
    surface.fill(Shape::boxAround({centre_.x, centre_.y + 2}, 33, 14.5f, 1.0f), [&](Texel& texel, const Coverage& c) {
        paintMaterial(texel, moulded(finish::blackPlastic(), c.at, 71), roundedTop(c.depth, 80, 2.0f));
    });
    // Must follow the moulding: the two shapes overlap from 12.5 to 10.8 above the centre, and the
    // last fill owns that strip.
    surface.fill(Shape::boxAround({centre_.x, centre_.y - 15}, 33, 4.2f, 0.6f), [&](Texel& texel, const Coverage& c) {
        Material m = finish::nickel();
        m.roughness = 0.28f;
        paintMaterial(texel, m, roundedTop(c.depth, 104, 1.2f));
    });
}

Crystal::Crystal(Vec2 centre, std::string frequency) : centre_(centre), frequency_(std::move(frequency)) {}

void Crystal::artwork(CopperArtwork& copper, Legend& legend) const {
    copper.throughHole({centre_.x - 16, centre_.y}, 5.0f);
    copper.throughHole({centre_.x + 16, centre_.y}, 5.0f);
    legend.polyline({{centre_.x - 22, centre_.y - 17.5f}, {centre_.x + 22, centre_.y - 17.5f}});
    legend.polyline({{centre_.x - 22, centre_.y + 17.5f}, {centre_.x + 22, centre_.y + 17.5f}});
}

void Crystal::body(Surface& surface) const {
    Vec2 a{centre_.x - 21, centre_.y};
    Vec2 b{centre_.x + 21, centre_.y};
    // The low flange goes down first; the narrower can painted over it leaves a rim 1.2 wide all
    // round.
    surface.fill(Shape::capsule(a, b, 16.2f), [&](Texel& texel, const Coverage& c) {
        paintMaterial(texel, finish::nickel(), roundedTop(c.depth, 3.0f, 1.0f));
    });
    surface.fill(Shape::capsule(a, b, 15.0f), [&](Texel& texel, const Coverage& c) {
        Material m = finish::nickel();
        m.roughness = 0.16f + 0.05f * fractalNoise(c.at.x * 0.3f, c.at.y * 0.3f, 81, 2);
        paintMaterial(texel, m, roundedTop(c.depth, 23.0f, 5.0f));
    });
    // The stamp is darker, rougher nickel and not ink, so the lettering still shades as metal.
    Material stamp = finish::nickel();
    stamp.roughness = 0.5f;
    stamp.albedo = stamp.albedo * 0.75f;
    markText(surface, frequency_, centre_, {5.0f, 0.8f}, stamp);
}

SipNetwork::SipNetwork(Vec2 firstPin, int pins, std::string marking)
    : firstPin_(firstPin), pins_(pins), marking_(std::move(marking)) {}

void SipNetwork::artwork(CopperArtwork& copper, Legend& legend) const {
    for (int i = 0; i < pins_; ++i)
        copper.throughHole({firstPin_.x + i * kPinPitch, firstPin_.y}, 5.0f, i == 0);
    float left = firstPin_.x - kPinPitch / 2;
    // Starting half a pitch before the first pin gives each pin a cell of its own; the cross line
    // then sets off the cell of pin 1.
    legend.rectangle(left, firstPin_.y - 10, pins_ * kPinPitch, 20);
    legend.line({left + kPinPitch, firstPin_.y - 10}, {left + kPinPitch, firstPin_.y + 10});
}

void SipNetwork::body(Surface& surface) const {
    float left = firstPin_.x - kPinPitch / 2 + 1;
    float width = pins_ * kPinPitch - 2;
    Material coat{srgb(196, 160, 58), 0.35f, 0, 0.05f};
    surface.fill(Shape::box(left, firstPin_.y - 8, width, 16, 6), [&](Texel& texel, const Coverage& c) {
        // Dipped coating: a rounded ridge with a slightly lumpy crest.
        float lump = 0.6f * fractalNoise(c.at.x * 0.15f, c.at.y * 0.15f, 91, 2);
        paintMaterial(texel, moulded(coat, c.at, 92, 0.08f), dome(c.depth, 7.5f, 33.0f) + lump);
    });
    markText(surface, marking_, {left + width / 2, firstPin_.y}, {3.4f, 0.6f}, printedWhite());
    // Changes the colour only, so the dot keeps the height and gloss of the coating beneath it.
    surface.fill(Shape::circle({left + 5, firstPin_.y}, 1.4f),
                 [](Texel& texel, const Coverage&) { texel.material.albedo = srgb(230, 230, 230); });
}
