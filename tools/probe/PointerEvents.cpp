#include "PointerEvents.h"

namespace probe {

namespace {

// The normalised coordinate (0 to 65535 across the extent) whose mapping back to pixels gives the pixel at offset.
// The system maps n to origin + n * extent / 65536, rounded down; the middle of the pixel's range keeps the result
// on the pixel whatever the extent.
LONG Normalised(LONG offset, LONG extent) {
    if (extent <= 0)
        return 0;
    const long long middle = ((2LL * offset + 1) * 65536) / (2LL * extent);
    return static_cast<LONG>(middle < 0 ? 0 : middle > 65535 ? 65535 : middle);
}

} // namespace

INPUT PointerEventAt(POINT screenPosition, DWORD buttonFlags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx =
        Normalised(screenPosition.x - GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN));
    input.mi.dy =
        Normalised(screenPosition.y - GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | buttonFlags;
    return input;
}

bool SendClickAt(POINT screenPosition) {
    INPUT click[] = {PointerEventAt(screenPosition, MOUSEEVENTF_LEFTDOWN),
                     PointerEventAt(screenPosition, MOUSEEVENTF_LEFTUP)};
    return SendInput(2, click, sizeof(INPUT)) == 2;
}

} // namespace probe
