// Resource guards: each gives back, when its scope ends, what it took when it began, on every way out (an
// exception's included), so that cleanup is written once, next to what it cleans up.
#pragma once

#include "Graphics.h"
#include "OwnedHandles.h"

#include <memory>
#include <utility>

namespace vcl {

// Device-context state: SaveDC now, RestoreDC at the end (origin, clip and selected objects come back).
class TSavedDC {
public:
    explicit TSavedDC(HDC dc) : FDC(dc), FSaved(SaveDC(dc)) {}
    ~TSavedDC() {
        if (FSaved)
            RestoreDC(FDC, FSaved);
    }
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;

private:
    HDC FDC;
    int FSaved;
};

// An object selected into a device context; the one it replaced is put back at the end.
class TSelectedObject {
public:
    TSelectedObject(HDC dc, HGDIOBJ object) : FDC(dc), FPrevious(SelectObject(dc, object)) {}
    ~TSelectedObject() {
        if (FPrevious)
            SelectObject(FDC, FPrevious);
    }
    TSelectedObject(const TSelectedObject&) = delete;
    TSelectedObject& operator=(const TSelectedObject&) = delete;

private:
    HDC FDC;
    HGDIOBJ FPrevious;
};

// A canvas bound to a device context for the scope; detached (its objects taken out) at the end.
class TCanvasBinding {
public:
    TCanvasBinding(TCanvas& canvas, HDC dc) : FCanvas(canvas) { canvas.SetHandle(dc); }
    ~TCanvasBinding() { FCanvas.SetHandle(nullptr); }
    TCanvasBinding(const TCanvasBinding&) = delete;
    TCanvasBinding& operator=(const TCanvasBinding&) = delete;

private:
    TCanvas& FCanvas;
};

// A flag (or any field) set for the scope; it gets back the value it had before at the end.
template <class T> class TFlagRestorer {
public:
    TFlagRestorer(T& variable, T value) : FVariable(variable), FPrevious(std::exchange(variable, std::move(value))) {}
    ~TFlagRestorer() { FVariable = std::move(FPrevious); }
    TFlagRestorer(const TFlagRestorer&) = delete;
    TFlagRestorer& operator=(const TFlagRestorer&) = delete;

private:
    T& FVariable;
    T FPrevious;
};

// A memory device context compatible with another (nullptr: with the screen), deleted at the end. Raises
// EOutOfResources when the system cannot make one.
class TMemoryDC {
public:
    explicit TMemoryDC(HDC compatibleWith);
    HDC Get() const { return FDC.Get(); }

private:
    TMadeDC FDC;
};

// A window's device context (nullptr: the screen's), released at the end; null when the system gave none.
class TWindowDC {
public:
    explicit TWindowDC(HWND window) : FWindow(window), FDC(GetDC(window)) {}
    ~TWindowDC() {
        if (FDC)
            ReleaseDC(FWindow, FDC);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC Get() const { return FDC; }
    explicit operator bool() const { return FDC != nullptr; }

private:
    HWND FWindow;
    HDC FDC;
};

// A paint pass of a window: BeginPaint now, EndPaint at the end.
class TPaintDC {
public:
    explicit TPaintDC(HWND window) : FWindow(window), FDC(BeginPaint(window, &FPaint)) {}
    ~TPaintDC() { EndPaint(FWindow, &FPaint); }
    TPaintDC(const TPaintDC&) = delete;
    TPaintDC& operator=(const TPaintDC&) = delete;
    HDC Get() const { return FDC; }
    // The region to paint, in client coordinates.
    const RECT& Region() const { return FPaint.rcPaint; }

private:
    HWND FWindow;
    PAINTSTRUCT FPaint{};
    HDC FDC;
};

// Frees a component with Free, which runs its destruction handling (a form's OnDestroy) first, as an owner does.
struct TComponentFree {
    void operator()(TComponent* component) const { component->Free(); }
};

// A component made and freed in one function, or held by a test: freed with Free when the holder goes. Made without
// an owner, or released before an owner frees it.
template <class T> using TOwned = std::unique_ptr<T, TComponentFree>;

} // namespace vcl
