// Plain value types and message records shared by every part of the component layer.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vcl {

struct TPoint {
    int X = 0;
    int Y = 0;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    RECT ToRECT() const { return RECT{Left, Top, Right, Bottom}; }
    static TRect FromRECT(const RECT& r) { return TRect{r.left, r.top, r.right, r.bottom}; }
    static TRect Bounds(int left, int top, int width, int height) {
        return TRect{left, top, left + width, top + height};
    }
    bool operator==(const TRect& o) const {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

// One record for every message, windowed or not, so a handler can pass on exactly what it received.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    // Pointer messages carry client coordinates as two signed 16-bit halves.
    int XPos() const { return static_cast<short>(LOWORD(LParam)); }
    int YPos() const { return static_cast<short>(HIWORD(LParam)); }
    TPoint Pos() const { return TPoint{XPos(), YPos()}; }
};

inline LPARAM PointToLParam(TPoint p) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.X)), static_cast<WORD>(static_cast<short>(p.Y)));
}

// Notifications of the component layer itself, outside the system's message range.
constexpr UINT CM_BASE = 0xB000;
// Enter or Esc (WParam: the virtual key) offered to the controls of a form; a control that acts on it answers 1.
constexpr UINT CM_DIALOGKEY = CM_BASE + 0x05;
constexpr UINT CM_MOUSEENTER = CM_BASE + 0x13;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 0x14;
// Posted to a form when its menu bar changed: several changes in one go redraw the bar once.
constexpr UINT CM_MENUCHANGED = CM_BASE + 0x31;
// Posted to a windowed control when a screen reader asks for a default action; LParam: the control to act.
constexpr UINT CM_ACCESSIBLEACTION = CM_BASE + 0x40;
// Sent to a windowed control so that it handles its own WM_COMMAND / WM_NOTIFY (reflection).
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

} // namespace vcl
