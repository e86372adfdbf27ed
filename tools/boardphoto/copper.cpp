/*
 * Collects the board's copper as shapes and paints it into the surface's heights and materials in
 * two stages. The adding methods only append to the trace, pad and via lists; paintUnderMask then
 * lays the pour, traces and via rings, and paintExposed cuts the mask openings and paints bare
 * metal and holes. The first stage also appends its own ground vias to the shared list, so it has
 * to run before the second, and once per artwork.
 */
#include "copper.h"

#include "noise.h"

namespace {
constexpr float kClearance = 2.6f;
constexpr float kCopperHeight = 0.3f;
constexpr float kMaskRelief = 1.0f;
constexpr float kViaRadius = 2.4f;

// Copper edges under the mask are soft ramps, not cliffs, so light slides over them.
float copperProfile(float depth) {
    return kCopperHeight * smoothstep(0.0f, 0.9f, depth);
}

// Hand soldering leaves a thin amber film of flux around some joints.
void paintFluxStain(Surface& surface, const Shape& pad) {
    Bounds b = pad.bounds();
    Vec2 centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    float reach = (b.right - b.left) * 0.9f;
    surface.fill(Shape::circle(centre, reach), [&](Texel& texel, const Coverage& c) {
        float edge = c.depth / reach + 0.35f * fractalNoise(c.at.x * 0.4f, c.at.y * 0.4f, 612, 3);
        float amount = smoothstep(0.05f, 0.4f, edge) * 0.5f;
        // At the full amount of 0.5 the tint scales green by 0.91 and blue by 0.725 and leaves red
        // alone.
        texel.material.albedo = texel.material.albedo * mix(Rgb{1, 1, 1}, Rgb{1.0f, 0.82f, 0.45f}, amount);
        texel.material.roughness = mix(texel.material.roughness, 0.08f, amount);
        texel.material.reflectance = mix(texel.material.reflectance, 0.06f, amount);
        texel.height += 0.1f * amount;
    });
}

// Copper only raises the surface: a sample already as high is left alone, so the soft edge of one
// trace segment cuts no dent into the next. Colour is complete at depth 0.5, height at 0.9.
void paintMaskedCopper(Texel& texel, const Coverage& c) {
    float rise = copperProfile(c.depth);
    if (texel.height >= rise)
        return;
    float blend = smoothstep(0.0f, 0.5f, c.depth);
    texel.material.albedo = mix(texel.material.albedo, finish::maskOverCopper().albedo, blend);
    texel.height = rise;
}
} // namespace

void CopperArtwork::trace(const std::vector<Vec2>& path, float width) {
    // One capsule per segment; their round ends overlap at bends and close the corners. Testing i
    // + 1 keeps an empty path from wrapping the unsigned size, and a single point adds nothing.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        traces_.push_back(Shape::capsule(path[i], path[i + 1], width / 2));
}

void CopperArtwork::pad(const Shape& shape, PadFinish finish) {
    pads_.push_back({shape, finish, 0, false});
}

void CopperArtwork::throughHole(Vec2 centre, float ringRadius, bool square) {
    Shape shape = square ? Shape::boxAround(centre, ringRadius, ringRadius, 0.6f) : Shape::circle(centre, ringRadius);
    // A hole radius with drilledThrough false makes paintExposed sink a solder dish here instead
    // of showing the table.
    pads_.push_back({shape, PadFinish::Solder, ringRadius * 0.55f, false});
}

void CopperArtwork::via(Vec2 centre) {
    vias_.push_back(centre);
}

void CopperArtwork::mountingHole(Vec2 centre, float ringRadius, float holeRadius) {
    pads_.push_back({Shape::circle(centre, ringRadius), PadFinish::Gold, holeRadius, true});
}

void CopperArtwork::paintUnderMask(Surface& surface, const Shape& pourArea) {
    // Same sample grid as the surface, so one column and row can index both in the loop below.
    Raster<unsigned char> pour(surface.width() / surface.supersample(), surface.height() / surface.supersample(),
                               surface.supersample());
    pour.fill(pourArea, [](unsigned char& cell, const Coverage&) { cell = 1; });
    auto clear = [](unsigned char& cell, const Coverage&) { cell = 0; };
    for (const Shape& t : traces_)
        pour.fill(t.grown(kClearance), clear);
    // The gap around a pad is 3.1 and the mask opening takes 1.0 of it, which leaves 2.1 of masked
    // laminate between opening and pour.
    for (const Pad& p : pads_)
        pour.fill(p.shape.grown(kClearance + 0.5f), clear);
    // Needs traces and pads already cut out, because it probes the pour that is left, and has to
    // precede the via loop so that the new vias get their clearance too.
    stitchPour(pour);
    for (Vec2 v : vias_)
        pour.fill(Shape::circle(v, kViaRadius + kClearance), clear);

    for (int row = 0; row < surface.height(); ++row)
        for (int column = 0; column < surface.width(); ++column)
            if (pour.at(column, row)) {
                Texel& texel = surface.at(column, row);
                texel.material.albedo = finish::maskOverCopper().albedo;
                texel.height = kCopperHeight;
            }
    // Traces rise on soft edges out of the clearance gaps they run through.
    for (const Shape& t : traces_)
        surface.fill(t, paintMaskedCopper);
    for (Vec2 v : vias_)
        surface.fill(Shape::circle(v, kViaRadius), paintMaskedCopper);
}

void CopperArtwork::stitchPour(const Raster<unsigned char>& pour) {
    // Ground vias on a loose grid wherever the pour is wide enough to hold one.
    constexpr float kSpacing = 34;
    int columns = static_cast<int>(pour.width() / pour.supersample() / kSpacing) + 1;
    int rows = static_cast<int>(pour.height() / pour.supersample() / kSpacing) + 1;
    // 2.4 + 2.6 + 2.5 = 7.5: the via and its gap take 5, and the eight probes ask for pour 2.5
    // beyond that.
    float reach = kViaRadius + kClearance + 2.5f;
    for (int gy = 0; gy < rows; ++gy)
        for (int gx = 0; gx < columns; ++gx) {
            // Jitter is at most a quarter cell each way: cell 0 gives 8.5 to 25.5 and cell 1
            // starts at 42.5, so neighbours stay 17 apart and their clearance circles of radius 5
            // cannot meet.
            Vec2 at{(gx + 0.5f + (hashUnit(gx, gy, 71) - 0.5f) * 0.5f) * kSpacing,
                    (gy + 0.5f + (hashUnit(gx, gy, 72) - 0.5f) * 0.5f) * kSpacing};
            bool inside = true;
            for (int k = 0; k < 8 && inside; ++k) {
                float angle = k * 0.785398f;
                Vec2 probe = at + Vec2{std::cos(angle), std::sin(angle)} * reach;
                int column = static_cast<int>(probe.x * pour.supersample());
                int row = static_cast<int>(probe.y * pour.supersample());
                inside =
                    column >= 0 && row >= 0 && column < pour.width() && row < pour.height() && pour.at(column, row);
            }
            if (inside && hashUnit(gx, gy, 73) < 0.55f)
                vias_.push_back(at);
        }
}

void CopperArtwork::paintExposed(Surface& surface) const {
    int index = 0;
    // Stains get a pass of their own because they spread past their pad and would tint neighbours
    // already painted. The index advances for solder pads alone, so adding a gold pad does not
    // change which joints are stained.
    for (const Pad& p : pads_)
        if (p.finish == PadFinish::Solder && hashUnit(index++, 0, 611) < 0.35f)
            paintFluxStain(surface, p.shape);
    for (const Pad& p : pads_) {
        // The mask opening is a little larger than the pad and shows bare laminate around it.
        surface.fill(p.shape.grown(kMaskRelief), [](Texel& texel, const Coverage&) {
            texel.material = finish::laminate();
            texel.material.albedo = texel.material.albedo * 0.55f;
            texel.height = 0;
        });
        Material metal = p.finish == PadFinish::Gold ? finish::gold() : finish::solder();
        surface.fill(p.shape, [&](Texel& texel, const Coverage& c) {
            // Hot-air levelled solder is never quite flat.
            float lumps = p.finish == PadFinish::Solder ? 0.25f * valueNoise(c.at.x * 0.8f, c.at.y * 0.8f, 601) : 0;
            paintMaterial(texel, metal, 0.2f + (0.35f + lumps) * smoothstep(0.0f, 1.2f, c.depth));
        });
        if (p.holeRadius <= 0)
            continue;
        Bounds b = p.shape.bounds();
        Vec2 centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        if (p.drilledThrough) {
            surface.fill(Shape::circle(centre, p.holeRadius), [](Texel& texel, const Coverage& c) {
                paintMaterial(texel, finish::table(), kTableHeight * smoothstep(0.0f, 1.5f, c.depth));
                texel.material.albedo = texel.material.albedo * 0.5f;
            });
            continue;
        }
        // Solder drawn into the hole leaves a shallow dish around the lead.
        float r = p.holeRadius;
        surface.fill(Shape::circle(centre, r), [&](Texel& texel, const Coverage& c) {
            // The dish follows a quarter circle: 0.45 at the rim, about -0.33 halfway in and -0.45
            // at the centre.
            float t = clamp01(c.depth / r);
            paintMaterial(texel, finish::solder(), 0.45f - 0.9f * std::sqrt(t * (2 - t)));
        });
    }
    for (Vec2 v : vias_) {
        // Tented vias: the mask sags into the drilled barrel.
        surface.fill(Shape::circle(v, kViaRadius * 0.55f), [](Texel& texel, const Coverage& c) {
            texel.height = kCopperHeight - 0.5f * smoothstep(0.0f, 0.8f, c.depth);
            texel.material.albedo = texel.material.albedo * 0.7f;
        });
    }
}
