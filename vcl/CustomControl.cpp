// The windowed control of our own class that paints itself through a canvas (TCustomControl).
#include "Controls.h"

#include "Guards.h"

namespace vcl {

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(HDC dc) {
    TCanvasBinding binding(FCanvas, dc);
    Paint();
}

} // namespace vcl
