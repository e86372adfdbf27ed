// Turns the painted surface into light: shadows cast over the height field, occlusion in crevices,
// diffuse and reflected light from the studio.
#pragma once

#include "copper.h"
#include "lighting.h"

using Radiance = Raster<Rgb>;

Radiance shade(const Surface& surface, const Studio& studio);
