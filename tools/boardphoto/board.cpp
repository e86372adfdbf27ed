#include "board.h"

#include "noise.h"

void paintTable(Surface& surface) {
    Material wood = finish::table();
    for (int row = 0; row < surface.height(); ++row)
        for (int column = 0; column < surface.width(); ++column) {
            Vec2 p = surface.centreOf(column, row);
            // Dark stained wood: long streaks across the picture and a faint open grain.
            float streak = fractalNoise(p.x * 0.01f, p.y * 0.35f, 901, 4);
            float pores = valueNoise(p.x * 0.6f, p.y * 2.5f, 902);
            Texel& texel = surface.at(column, row);
            texel.material = wood;
            texel.material.albedo = wood.albedo * (0.85f + 0.25f * streak + 0.06f * pores);
            texel.height = kTableHeight + 0.15f * pores;
        }
}

void paintBoardBase(Surface& surface, const Shape& outline) {
    Material mask = finish::maskOverLaminate();
    Material edge = finish::laminate();
    surface.fill(outline, [&](Texel& texel, const Coverage& c) {
        Vec2 p = c.at;
        // Cloudy thickness of the mask and the glass weave showing faintly through it.
        float cloud = fractalNoise(p.x * 0.02f, p.y * 0.02f, 501, 4);
        float weave = std::sin(p.x * 2.3f) * std::sin(p.y * 2.3f);
        float peel = valueNoise(p.x * 1.3f, p.y * 1.3f, 502);
        Material m = mask;
        m.albedo = mask.albedo * (1.0f + 0.10f * cloud + 0.02f * weave);
        if (c.depth < 1.4f) {
            // The routed edge: the mask stops short of it and bare laminate shows.
            m = edge;
            m.albedo = edge.albedo * (0.8f + 0.1f * peel);
        }
        float rounding = smoothstep(0.0f, 1.4f, c.depth);
        paintMaterial(texel, m, mix(-2.0f, 0.0f, rounding) + 0.03f * peel);
    });
}
