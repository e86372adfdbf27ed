// The table the board lies on, and the bare board: laminate edge and solder mask.
#pragma once

#include "copper.h"

// The board lies on the table on small feet; its top face is height 0.
constexpr float kTableHeight = -14;

void paintTable(Surface& surface);
void paintBoardBase(Surface& surface, const Shape& outline);
