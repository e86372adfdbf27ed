/*
 * Draws axial parts, capacitors, chip parts and LEDs in the same two steps as the other
 * components. artwork() records holes, pads and outlines, and body() paints the part over them
 * afterwards. The two factory functions turn a resistance or a diode into an axial component with
 * suitable sizes and bands, so one body routine serves both. Most bodies compute height and colour
 * per cell from its distance to the centre or the axis, which gives rounded forms without any
 * mesh.
 */
#include "passives.h"

#include "noise.h"
#include "profiles.h"

#include <utility>

namespace {
// The digit indexes the table directly, so it must lie between 0 and 9.
Rgb colourCode(int digit) {
    static const Rgb codes[] = {srgb(24, 22, 20),    srgb(112, 62, 30),  srgb(196, 34, 28), srgb(232, 112, 24),
                                srgb(232, 204, 40),  srgb(40, 140, 56),  srgb(44, 72, 184), srgb(122, 54, 150),
                                srgb(130, 130, 128), srgb(236, 236, 232)};
    return codes[digit];
}

// The vector must not have zero length, as it is divided by that length.
Vec2 unit(Vec2 v) {
    return v * (1.0f / length(v));
}
} // namespace

AxialComponent::AxialComponent(Vec2 from, Vec2 to, float bodyLength, float radius, Material coating,
                               std::vector<Band> bands, float shift)
    : from_(from), to_(to), bodyLength_(bodyLength), radius_(radius), coating_(coating), bands_(std::move(bands)),
      shift_(shift) {}

// The first two digits become bands and the count of the remaining digits becomes the multiplier:
// 4700 gives 4, 7 and 2, which is yellow, violet, red. Later digits are not looked at, so 4750
// would look the same. The value needs at least two digits.
AxialComponent carbonResistor(Vec2 from, Vec2 to, int ohms, float shift) {
    std::string digits = std::to_string(ohms);
    int multiplier = static_cast<int>(digits.size()) - 2;
    std::vector<Band> bands = {{0.17f, 0.1f, colourCode(digits[0] - '0')},
                               {0.33f, 0.1f, colourCode(digits[1] - '0')},
                               {0.49f, 0.1f, colourCode(multiplier)},
                               {0.80f, 0.1f, srgb(196, 156, 70)}};
    Material lacquer{srgb(214, 184, 138), 0.3f, 0, 0.05f};
    return AxialComponent(from, to, 3.4f * kPixelsPerMm, 0.85f * kPixelsPerMm, lacquer, bands, shift);
}

// Band positions count from the first point, so the stripe at 0.86, which marks the cathode, lies
// near the second one.
AxialComponent rectifierDiode(Vec2 from, Vec2 to) {
    Material epoxy{srgb(26, 26, 28), 0.2f, 0, 0.05f};
    return AxialComponent(from, to, 5.2f * kPixelsPerMm, 1.35f * kPixelsPerMm, epoxy,
                          {{0.86f, 0.1f, srgb(170, 172, 176)}});
}

void AxialComponent::artwork(CopperArtwork& copper, Legend&) const {
    copper.throughHole(from_, 4.8f);
    copper.throughHole(to_, 4.8f);
}

void AxialComponent::body(Surface& surface) const {
    Vec2 u = unit(to_ - from_);
    // The shift slides the body along its leads while the holes stay put, so one lead becomes
    // longer and the other shorter.
    Vec2 middle = (from_ + to_) * 0.5f + u * shift_;
    float half = bodyLength_ / 2;
    float axis = radius_ + 0.8f;
    for (Vec2 end : {from_, to_}) {
        // The lead starts one pixel inside the body's end, so the body painted afterwards hides
        // the joint.
        Vec2 root = middle + unit(end - middle) * (half - 1);
        float run = length(end - root);
        surface.fill(Shape::capsule(root, end, 1.3f), [&](Texel& texel, const Coverage& c) {
            float t = clamp01(length(c.at - root) / run);
            // The lead runs level with the body's axis for the first 45 percent, then bends down
            // to the board by 95 percent.
            float h = axis * (1 - smoothstep(0.45f, 0.95f, t));
            paintMaterial(texel, finish::tinnedLead(), h + 1.0f + 0.4f * std::min(c.depth, 1.0f));
        });
    }
    surface.fill(Shape::capsule(middle - u * half, middle + u * half, radius_), [&](Texel& texel, const Coverage& c) {
        Vec2 d = c.at - middle;
        float along = dot(d, u);
        float across = std::fabs(d.x * u.y - d.y * u.x);
        // Distance inwards from the nearer end. The capsule reaches past both ends by its radius,
        // so this goes negative there.
        float fromEnd = half - std::fabs(along);
        // Bulged end caps on a slimmer waist, rounded off at the very ends.
        float r = radius_ * mix(0.86f, 1.0f, smoothstep(0.22f * bodyLength_, 0.12f * bodyLength_, fromEnd));
        // The last 2.2 pixels close like an ellipse: 1.1 from the end leaves 0.87 of the radius,
        // and the end itself leaves none. Beyond the end the outer max keeps the square root from
        // going negative.
        r *= std::sqrt(std::max(0.0f, 1 - std::pow(std::max(0.0f, 2.2f - fromEnd) / 2.2f, 2.0f)));
        // The profile is slimmer than the filled capsule, so cells outside it must keep what was
        // painted before. This also keeps the root in the height below real.
        if (across >= r)
            return;
        Material m = coating_;
        // Runs from 0 at the first end to 1 at the second; a band at 0.17 of width 0.1 covers 0.12
        // to 0.22.
        float f = (along + half) / bodyLength_;
        for (const Band& band : bands_)
            if (std::fabs(f - band.at) < band.width / 2)
                m.albedo = band.colour;
        m.albedo = m.albedo * (1.0f + 0.05f * valueNoise(c.at.x * 0.5f, c.at.y * 0.5f, 111));
        // A circular cross-section: highest above the axis and falling to axis height at the
        // sides.
        paintMaterial(texel, m, axis + std::sqrt(r * r - across * across));
    });
}

Electrolytic::Electrolytic(Vec2 centre, float radius, Rgb sleeve, Rgb stripe, float stripeAngle)
    : centre_(centre), radius_(radius), sleeve_(sleeve), stripe_(stripe), stripeAngle_(stripeAngle) {}

void Electrolytic::artwork(CopperArtwork& copper, Legend& legend) const {
    // The stripe marks the negative side, so the plus sign and the hole flagged true go on the
    // opposite side.
    Vec2 toStripe{std::cos(stripeAngle_), std::sin(stripeAngle_)};
    copper.throughHole(centre_ + toStripe * (radius_ * 0.38f), 4.8f);
    copper.throughHole(centre_ - toStripe * (radius_ * 0.38f), 4.8f, true);
    legend.ring(centre_, radius_ + 2.2f);
    Vec2 plus = centre_ - toStripe * (radius_ + 8);
    legend.line({plus.x - 3, plus.y}, {plus.x + 3, plus.y});
    legend.line({plus.x, plus.y - 3}, {plus.x, plus.y + 3});
}

void Electrolytic::body(Surface& surface) const {
    constexpr float kTop = 72;
    constexpr float kRoll = 2.8f;
    float lid = radius_ - kRoll;
    surface.fill(Shape::circle(centre_, radius_), [&](Texel& texel, const Coverage& c) {
        Vec2 d = c.at - centre_;
        float r = length(d);
        if (r > lid) {
            // Sleeve rolled over the can's rim; the polarity stripe is printed on it.
            float angle = std::atan2(d.y, d.x) - stripeAngle_;
            // The difference can exceed half a turn: 3.0 - (-3.0) = 6.0 becomes about -0.28, which
            // rightly falls within the stripe.
            angle = std::remainder(angle, 6.2831853f);
            Rgb colour = std::fabs(angle) < 0.5f ? stripe_ : sleeve_;
            paintMaterial(texel, Material{colour, 0.3f, 0, 0.05f}, roundedTop(c.depth, kTop, kRoll));
            return;
        }
        // The lid: turned aluminium with pressed vent grooves in a K.
        Material m = finish::aluminium();
        // A sine over the radius gives concentric turning marks about 2 pixels apart.
        m.roughness = 0.3f + 0.05f * std::sin(r * 3.1f);
        float h = kTop - 1.2f + 0.6f * (1 - r / lid);
        // Holds the distance to the nearest groove; the huge start value leaves the lid uncut
        // where no groove applies.
        float groove = 1e9f;
        for (float a : {0.0f, 2.0944f, 4.1888f}) {
            Vec2 dir{std::cos(a + 0.5f), std::sin(a + 0.5f)};
            // Only the positive half of each line counts, so three directions a third of a turn
            // apart give three grooves from the centre, not six. They stop at 0.72 of the lid's
            // radius.
            float along = dot(d, dir);
            if (along > 0 && along < lid * 0.72f)
                groove = std::min(groove, std::fabs(d.x * dir.y - d.y * dir.x));
        }
        h -= 0.6f * smoothstep(0.7f, 0.15f, groove);
        paintMaterial(texel, m, h);
    });
}

DippedCeramic::DippedCeramic(Vec2 centre, bool upright, Rgb colour, std::string marking)
    : centre_(centre), upright_(upright), colour_(colour), marking_(std::move(marking)) {}

void DippedCeramic::artwork(CopperArtwork& copper, Legend& legend) const {
    Vec2 step = upright_ ? Vec2{0, kPinPitch / 2} : Vec2{kPinPitch / 2, 0};
    copper.throughHole(centre_ - step, 4.4f);
    copper.throughHole(centre_ + step, 4.4f);
    // Each half size is 2.5 more than the body's, so the outline stays clear of the coating.
    float hw = upright_ ? 9.0f : 14.5f;
    float hh = upright_ ? 14.5f : 9.0f;
    legend.rectangle(centre_.x - hw, centre_.y - hh, 2 * hw, 2 * hh);
}

void DippedCeramic::body(Surface& surface) const {
    float hw = upright_ ? 6.5f : 12.0f;
    float hh = upright_ ? 12.0f : 6.5f;
    surface.fill(Shape::boxAround(centre_, hw, hh, 6.0f), [&](Texel& texel, const Coverage& c) {
        float lump = 0.5f * fractalNoise(c.at.x * 0.2f, c.at.y * 0.2f, 121, 2);
        paintMaterial(texel, Material{colour_, 0.28f, 0, 0.05f}, dome(c.depth, 6.0f, 27.0f) + lump);
    });
    markText(surface, marking_, centre_, {3.2f, 0.6f, upright_ ? TextRun::Upward : TextRun::Rightward},
             Material{srgb(30, 30, 30), 0.7f, 0, 0.03f});
}

ChipComponent::ChipComponent(Vec2 centre, bool upright, Kind kind) : centre_(centre), upright_(upright), kind_(kind) {}

void ChipComponent::artwork(CopperArtwork& copper, Legend&) const {
    // The pads span 3.0 to 10.2 from the centre and the body ends at 6.6, so 3.6 of solder shows
    // beyond each end.
    Vec2 step = upright_ ? Vec2{0, 6.6f} : Vec2{6.6f, 0};
    float hw = upright_ ? 4.8f : 3.6f;
    float hh = upright_ ? 3.6f : 4.8f;
    copper.pad(Shape::boxAround(centre_ - step, hw, hh, 0.5f), PadFinish::Solder);
    copper.pad(Shape::boxAround(centre_ + step, hw, hh, 0.5f), PadFinish::Solder);
}

void ChipComponent::body(Surface& surface) const {
    float hl = 6.6f;
    float hs = 4.1f;
    bool capacitor = kind_ == Kind::Capacitor;
    float top = capacitor ? 8.0f : 4.0f;
    Material face =
        capacitor ? Material{srgb(168, 140, 100), 0.5f, 0, 0.04f} : Material{srgb(28, 28, 28), 0.5f, 0, 0.04f};
    surface.fill(Shape::boxAround(centre_, upright_ ? hs : hl, upright_ ? hl : hs, 0.6f),
                 [&](Texel& texel, const Coverage& c) {
                     float along = upright_ ? c.at.y - centre_.y : c.at.x - centre_.x;
                     // The outer 2.6 pixels at each end, beyond 4.0 from the centre, are metal
                     // caps.
                     bool termination = std::fabs(along) > hl - 2.6f;
                     paintMaterial(texel, termination ? finish::solder() : face, roundedTop(c.depth, top, 0.9f));
                 });
    if (!capacitor)
        markText(surface, "103", centre_, {2.6f, 0.5f, upright_ ? TextRun::Upward : TextRun::Rightward},
                 Material{srgb(220, 220, 220), 0.7f, 0, 0.03f});
}

Led::Led(Vec2 centre, Rgb colour, float glow) : centre_(centre), colour_(colour), glow_(glow) {}

void Led::artwork(CopperArtwork& copper, Legend& legend) const {
    copper.throughHole({centre_.x - kPinPitch / 2, centre_.y}, 4.4f, true);
    copper.throughHole({centre_.x + kPinPitch / 2, centre_.y}, 4.4f);
    legend.ring(centre_, 15);
    // Marks the same side as the flat on the flange in body().
    legend.line({centre_.x + 12.5f, centre_.y - 8.5f}, {centre_.x + 12.5f, centre_.y + 8.5f}, 1.4f);
}

void Led::body(Surface& surface) const {
    constexpr float kFlange = 12.5f;
    constexpr float kDome = 10.0f;
    constexpr float kTop = 36;
    Material plastic{colour_, 0.06f, 0, 0.06f};
    surface.fill(Shape::circle(centre_, kFlange), [&](Texel& texel, const Coverage& c) {
        // The cut begins at 10.3 from the centre, outside the dome's radius of 10, so only the
        // flange loses its edge.
        if (c.at.x - centre_.x > kFlange - 2.2f)
            return; // the flat on the cathode side
        float r = length(c.at - centre_);
        if (r >= kDome) {
            paintMaterial(texel, plastic, roundedTop(c.depth, 8.0f, 1.2f));
            return;
        }
        // A half sphere raised on a cylinder: 26 high at the dome's edge and 36 in the middle. The
        // early return above keeps the root's argument positive.
        float h = kTop - kDome + std::sqrt(kDome * kDome - r * r);
        Material m = plastic;
        // The lead frame seen through the clear dome: the anvil with its cup, and the post.
        Vec2 local = c.at - centre_;
        bool anvil = local.x < -0.8f && local.x > -5.0f && std::fabs(local.y) < 3.2f;
        bool post = local.x > 1.5f && local.x < 4.5f && std::fabs(local.y) < 1.6f;
        if (anvil || post)
            m.albedo = m.albedo * 0.45f;
        if (length(local - Vec2{-2.6f, 0}) < 1.9f)
            m.albedo = mix(m.albedo, srgb(240, 250, 230), 0.6f);
        // The glow peaks at the cup and fades around it: 1.25 times the set strength there, and
        // about 0.62 at 4.2 pixels away. The constant 0.25 keeps the whole dome lit, and a glow of
        // 0 turns the emission off.
        float hot = std::exp(-dot(local - Vec2{-2.6f, 0}, local - Vec2{-2.6f, 0}) / 18.0f);
        m.emission = colour_ * (glow_ * (0.25f + hot));
        paintMaterial(texel, m, h);
    });
}
