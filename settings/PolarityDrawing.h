// The drawing of the external power plug's polarity, stored in the program's resources.
#pragma once

#include "vcl/Pictures.h"

// Name of the bitmap resource of the drawing (resources.rc).
constexpr const char* PolarityDrawingResource = "POLARITY_DRAWING";

// Loads the drawing from the program's resources.
void LoadPolarityDrawing(vcl::TBitmap& drawing);
