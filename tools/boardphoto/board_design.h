// The USB-QUVO-16 board: where each part sits, the traces between them, and the legend.
#pragma once

#include "part.h"

#include <memory>
#include <vector>

constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = 659;

struct BoardDesign {
    Shape outline = Shape::box(0, 0, 1, 1);
    Shape pourArea = Shape::box(0, 0, 1, 1);
    CopperArtwork copper;
    Legend legend;
    std::vector<std::unique_ptr<Part>> parts;
};

BoardDesign designBoard();

// Paints table, board, copper, legend and parts, in the order they are made.
Surface paintBoard(BoardDesign& design, int supersample);
