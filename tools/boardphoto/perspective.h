// The camera's view of the lit relief: tall parts lean away from the middle of the picture and show a sliver of
// their outer sides, as in any photograph taken from a finite distance.
#pragma once

#include "shading.h"

Radiance viewFrom(const Radiance& light, const Surface& surface, Vec3 camera);
