/*
 * Paints from the table upwards: each part's artwork must be gathered before copper and legend are
 * printed, and bodies follow so that they cover their footprints, with dust last.
 */
#include "board.h"
#include "board_design.h"
#include "dust.h"

Surface paintBoard(BoardDesign& design, int supersample) {
    Surface surface(kPictureWidth, kPictureHeight, supersample);
    paintTable(surface);
    paintBoardBase(surface, design.outline);
    for (const auto& part : design.parts)
        part->artwork(design.copper, design.legend);
    design.copper.paintUnderMask(surface, design.pourArea);
    design.legend.paint(surface);
    design.copper.paintExposed(surface);
    for (const auto& part : design.parts)
        part->body(surface);
    scatterDust(surface);
    return surface;
}
