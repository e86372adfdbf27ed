// Specks of dust and a stray fibre or two, as on any board photographed outside a clean room.
#pragma once

#include "copper.h"

void scatterDust(Surface& surface);
