/*
 * Fills the caller's bitmap from the executable, which a null module name selects.
 */
#include "PolarityDrawing.h"

void LoadPolarityDrawing(vcl::TBitmap& drawing) {
    drawing.LoadFromResourceName(GetModuleHandleA(nullptr), PolarityDrawingResource);
}
