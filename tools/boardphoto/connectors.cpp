#include "connectors.h"

#include "noise.h"
#include "profiles.h"

namespace {
constexpr float kShellTop = 72;

// Front faces are drawn as a slope falling away from the viewer, so that light treats them as faces turned
// towards the camera's lower side; a gentle slope keeps them lit enough to read.
float frontSlope(float v, float frontHeight, float topHeight) {
    return topHeight - 2 - 16 * clamp01(v / frontHeight);
}

// The USB type B outline: a square with its two upper corners cut off.
bool insideUsbOpening(float u, float v, float left, float right, float top, float bottom, float cut) {
    if (u < left || u > right || v < top || v > bottom)
        return false;
    float cutDepth = cut * 0.6f;
    if (v - top < cutDepth) {
        float inset = cut * (1 - (v - top) / cutDepth);
        return u > left + inset && u < right - inset;
    }
    return true;
}
} // namespace

UsbBSocket::UsbBSocket(float left, float top) : left_(left), top_(top) {}

void UsbBSocket::artwork(CopperArtwork& copper, Legend& legend) const {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            copper.throughHole({left_ + kWidth / 2 + (i - 0.5f) * 16.5f, top_ + 12 + j * 13.0f}, 4.2f);
    copper.throughHole({left_ - 1, top_ + 44}, 6.0f);
    copper.throughHole({left_ + kWidth + 1, top_ + 44}, 6.0f);
    legend.polyline({{left_ - 3, top_ + 30},
                     {left_ - 3, top_ - 3},
                     {left_ + kWidth + 3, top_ - 3},
                     {left_ + kWidth + 3, top_ + 30}});
}

void UsbBSocket::body(Surface& surface) const {
    // Side tabs soldered into their slots.
    for (float x : {left_ - 1.5f, left_ + kWidth + 1.5f})
        surface.fill(Shape::boxAround({x, top_ + 44}, 2.2f, 5.0f, 1.0f), [](Texel& texel, const Coverage& c) {
            paintMaterial(texel, finish::nickel(), 4 + std::min(c.depth, 1.5f) * 2);
        });

    float latchX[] = {left_ + 19, left_ + kWidth - 19};
    float latchTop = top_ + 46;
    surface.fill(Shape::box(left_, top_, kWidth, kTopDepth + 2, 3.0f), [&](Texel& texel, const Coverage& c) {
        float u = c.at.x - left_;
        float v = c.at.y - top_;
        Material m = finish::nickel();
        // Stamped sheet: faint streaks along the draw direction.
        float streak = fractalNoise(u * 0.8f, v * 0.04f, 131, 3);
        m.albedo = m.albedo * (0.96f + 0.05f * streak);
        m.roughness = 0.2f + 0.04f * streak;
        float h = roundedTop(c.depth, kShellTop, 3.5f);
        // The back flap is folded down just behind the top plate.
        h -= 0.8f * smoothstep(1.2f, 0.0f, std::fabs(v - 7));
        // A pressed rib stiffens the middle of the plate.
        float rib = -Shape::box(left_ + 26, top_ + 14, kWidth - 52, 26, 2).distance(c.at);
        h += 0.9f * smoothstep(-0.6f, 1.4f, rib);
        // Two spring latches cut as tongues and pressed inward.
        for (float x : latchX) {
            float outline = Shape::box(x - 6, latchTop, 12, 17, 1.5f).distance(c.at);
            if (std::fabs(outline) < 0.55f && c.at.y < latchTop + 16) {
                h -= 3;
                m.albedo = m.albedo * 0.3f;
            } else if (outline < 0)
                h -= 1.2f * clamp01((c.at.y - latchTop) / 17);
        }
        paintMaterial(texel, m, h);
    });

    float frontTop = top_ + kTopDepth;
    surface.fill(Shape::box(left_, frontTop, kWidth, kFrontHeight, 1.0f), [&](Texel& texel, const Coverage& c) {
        float u = c.at.x - left_;
        float v = c.at.y - frontTop;
        float h = frontSlope(v, kFrontHeight, kShellTop);
        Material m = finish::nickel();
        m.roughness = 0.25f;
        if (insideUsbOpening(u, v, 11.5f, kWidth - 11.5f, 4.5f, 27.5f, 8)) {
            // The dark socket with the plastic tongue in the middle.
            m = Material{srgb(14, 14, 15), 0.6f, 0, 0.03f};
            h -= 4;
            if (u > 21 && u < kWidth - 21 && v > 10.5f && v < 20) {
                m = finish::whitePlastic();
                h += 3;
                bool contact = (v < 13 || v > 17.5f) && std::fmod(u - 23.0f, 9.0f) < 4.0f && u < kWidth - 23;
                if (contact)
                    m = finish::gold();
            }
        } else if (insideUsbOpening(u, v, 10, kWidth - 10, 3, 29, 9))
            m.albedo = m.albedo * 0.55f; // the drawn lip around the opening
        paintMaterial(texel, m, h);
    });
}

BarrelJack::BarrelJack(float left, float top) : left_(left), top_(top) {}

void BarrelJack::artwork(CopperArtwork& copper, Legend& legend) const {
    copper.throughHole({left_ + kWidth / 2, top_ + 14}, 6.0f, true);
    copper.throughHole({left_ + kWidth / 2, top_ + 52}, 6.0f);
    copper.throughHole({left_ + kWidth + 0.5f, top_ + 34}, 6.0f);
    legend.rectangle(left_ - 3, top_ - 3, kWidth + 6, kTopDepth);
}

void BarrelJack::body(Surface& surface) const {
    constexpr float kTop = 70;
    float cx = left_ + kWidth / 2;
    float barrelStart = top_ + 30;
    float radius = kWidth / 2;
    surface.fill(Shape::box(left_, top_, kWidth, kTopDepth + 2, 2.5f), [&](Texel& texel, const Coverage& c) {
        float dx = c.at.x - cx;
        float flat = roundedTop(c.depth, kTop, 3.0f);
        // Towards the front the housing becomes a half cylinder around the barrel.
        float round = kTop - radius + std::sqrt(std::max(0.0f, radius * radius - dx * dx)) * 1.0f;
        round = std::max(round, kTop - 26);
        float t = smoothstep(barrelStart - 4, barrelStart + 4, c.at.y);
        float h = std::min(flat, mix(flat, round, t));
        // The moulded window over the spring contact, and ribs across the back.
        float window = Shape::box(cx - 10, top_ + 8, 20, 14, 1.5f).distance(c.at);
        if (window < 0)
            h -= 2.5f * smoothstep(0.0f, -1.0f, window);
        if (c.at.y < barrelStart - 6 && std::fmod(c.at.y - top_, 6.0f) < 1.0f && window > 1.5f && c.depth > 4)
            h -= 0.6f;
        Material m = finish::blackPlastic();
        m.albedo = m.albedo * (1.0f + 0.1f * fractalNoise(c.at.x * 0.2f, c.at.y * 0.2f, 141, 3));
        m.roughness = 0.38f;
        paintMaterial(texel, m, h);
    });

    float frontTop = top_ + kTopDepth;
    surface.fill(Shape::box(left_ + 1, frontTop, kWidth - 2, kFrontHeight, 3.0f), [&](Texel& texel, const Coverage& c) {
        float u = c.at.x - cx;
        float v = c.at.y - frontTop;
        float h = frontSlope(v, kFrontHeight, kTop - 6);
        Material m = finish::blackPlastic();
        m.albedo = m.albedo * 1.6f;
        m.roughness = 0.3f;
        float opening = std::sqrt(u * u / (18.0f * 18.0f) + (v - 13) * (v - 13) / (9.0f * 9.0f));
        if (opening < 0.82f) {
            m = Material{srgb(6, 6, 6), 0.7f, 0, 0.02f};
            h -= 6;
            float pin = std::sqrt(u * u / 20.0f + (v - 13.5f) * (v - 13.5f) / 7.0f);
            if (pin < 1) {
                m = finish::tinnedLead();
                h += 5 + 2 * (1 - pin);
            }
        } else if (opening < 1) {
            // The chamfered mouth of the socket, catching light along its lower lip.
            h -= 6 * (1 - (opening - 0.82f) / 0.18f);
            m.albedo = m.albedo * 1.3f;
        } else if (opening < 1.2f)
            h += 1.2f; // the raised rim around the opening
        paintMaterial(texel, m, h);
    });
}
