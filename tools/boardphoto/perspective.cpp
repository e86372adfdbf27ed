/*
 * Redraws a lit image as seen from a camera above the board. For each output sample it follows the
 * sight line down towards the board plane and copies the light of the first sample whose height
 * reaches that line. Light and surface are read with the same indices, so both need the same grid
 * size.
 */
#include "perspective.h"

Radiance viewFrom(const Radiance& light, const Surface& surface, Vec3 camera) {
    int s = surface.supersample();
    Radiance out(surface.width() / s, surface.height() / s, s);
    float highest = 0;
    for (int row = 0; row < surface.height(); ++row)
        for (int column = 0; column < surface.width(); ++column)
            highest = std::max(highest, surface.at(column, row).height);

    auto heightAt = [&](Vec2 p, int& column, int& row) {
        column = std::clamp(static_cast<int>(p.x * s), 0, surface.width() - 1);
        row = std::clamp(static_cast<int>(p.y * s), 0, surface.height() - 1);
        return surface.at(column, row).height;
    };
    Vec2 centre{camera.x, camera.y};
    for (int row = 0; row < surface.height(); ++row)
        for (int column = 0; column < surface.width(); ++column) {
            // Walk down the camera ray through this picture point until it meets the relief.
            Vec2 q = surface.centreOf(column, row);
            Vec2 offset = q - centre;
            // Here t is the fraction of the way from camera to board, where the ray is camera.z *
            // (1 - t) high. Nothing lies above the tallest sample, so with camera.z 1000 and
            // highest 50 the walk can start at 0.95.
            float start = 1 - highest / camera.z;
            float span = length(offset) * (1 - start);
            int steps = std::max(1, static_cast<int>(std::ceil(span * s)));
            int hitColumn = column;
            int hitRow = row;
            for (int k = 0; k <= steps; ++k) {
                float t = start + (1 - start) * k / steps;
                Vec2 p = centre + offset * t;
                int c = 0;
                int r = 0;
                if (heightAt(p, c, r) >= camera.z * (1 - t) || k == steps) {
                    hitColumn = c;
                    hitRow = r;
                    break;
                }
            }
            out.at(column, row) = light.at(hitColumn, hitRow);
        }
    return out;
}
