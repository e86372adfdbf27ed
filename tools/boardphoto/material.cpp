/*
 * Returns each finish as a new Material by value, so a caller can adjust its own copy, as the
 * packages do when they roughen nickel; the metals set metallic to 1 and leave reflectance at 0.
 */
#include "material.h"

namespace finish {
Material table() {
    return {srgb(38, 37, 36), 0.7f, 0, 0.03f};
}
Material laminate() {
    return {srgb(150, 150, 100), 0.6f, 0, 0.03f};
}
Material maskOverLaminate() {
    return {srgb(20, 70, 44), 0.2f, 0, 0.05f};
}
// Shares the gloss of the mask over bare laminate; only the lighter green shows where copper lies
// beneath.
Material maskOverCopper() {
    return {srgb(40, 100, 52), 0.2f, 0, 0.05f};
}
Material silkscreen() {
    return {srgb(236, 238, 228), 0.8f, 0, 0.03f};
}
Material gold() {
    return {srgb(255, 205, 120), 0.22f, 1, 0};
}
Material solder() {
    return {srgb(215, 218, 222), 0.12f, 1, 0};
}
Material tinnedLead() {
    return {srgb(200, 202, 205), 0.18f, 1, 0};
}
Material blackPlastic() {
    return {srgb(30, 30, 32), 0.45f, 0, 0.04f};
}
Material whitePlastic() {
    return {srgb(206, 204, 194), 0.45f, 0, 0.04f};
}
Material relayBlue() {
    return {srgb(38, 74, 150), 0.35f, 0, 0.04f};
}
Material nickel() {
    return {srgb(190, 192, 196), 0.25f, 1, 0};
}
Material aluminium() {
    return {srgb(150, 152, 156), 0.5f, 1, 0};
}
} // namespace finish
