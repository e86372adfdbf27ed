// The table the board lies on, and the bare board: laminate edge and solder mask.
#pragma once

#include "copper.h"

void paintTable(Surface& surface);
void paintBoardBase(Surface& surface, const Shape& outline);
