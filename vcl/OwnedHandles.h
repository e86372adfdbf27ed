// Owners of what the component layer makes of the system: GDI objects, device contexts, menus and COM references.
// A local or a member holds such a resource through one of these and never frees it by hand; moves hand the
// ownership over. Kernel handles and libraries have theirs in platform/OwnedHandle.h.
#pragma once

#include "platform/OwnedHandle.h"

#include <windows.h>

#include <utility>

namespace vcl {

// A GDI object (bitmap, brush, pen, font), deleted when its owner goes or is given another; a null one is none.
template <class H> struct TGdiTraits {
    using Handle = H;
    static H None() { return nullptr; }
    static bool Holds(H handle) { return handle != nullptr; }
    static void Close(H handle) { DeleteObject(handle); }
};
template <class H> using TGdiObject = platform::Owned<TGdiTraits<H>>;

// A device context made with CreateCompatibleDC, deleted with DeleteDC.
struct TMadeDCTraits {
    using Handle = HDC;
    static HDC None() { return nullptr; }
    static bool Holds(HDC dc) { return dc != nullptr; }
    static void Close(HDC dc) { DeleteDC(dc); }
};
using TMadeDC = platform::Owned<TMadeDCTraits>;

// A menu that belongs to no window and no other menu, destroyed with its submenus.
struct TMenuTraits {
    using Handle = HMENU;
    static HMENU None() { return nullptr; }
    static bool Holds(HMENU menu) { return menu != nullptr; }
    static void Close(HMENU menu) { DestroyMenu(menu); }
};
using TOwnedMenu = platform::Owned<TMenuTraits>;

// One reference to a COM object, released when its owner goes or is given another.
template <class T> class TComRef {
public:
    TComRef() = default;
    // Takes over a reference the caller holds (a new object's first, or one an interface call handed out).
    explicit TComRef(T* adopted) : FObject(adopted) {}
    ~TComRef() { Reset(); }
    TComRef(TComRef&& other) noexcept : FObject(std::exchange(other.FObject, nullptr)) {}
    TComRef& operator=(TComRef&& other) noexcept {
        if (this != &other)
            Reset(std::exchange(other.FObject, nullptr));
        return *this;
    }
    TComRef(const TComRef&) = delete;
    TComRef& operator=(const TComRef&) = delete;

    T* Get() const { return FObject; }
    T* operator->() const { return FObject; }
    T& operator*() const { return *FObject; }
    explicit operator bool() const { return FObject != nullptr; }
    // Releases what is held and takes over `adopted`.
    void Reset(T* adopted = nullptr) {
        if (T* previous = std::exchange(FObject, adopted))
            previous->Release();
    }
    // Gives the reference up without releasing it: the caller owns it now, or it was none.
    T* Detach() { return std::exchange(FObject, nullptr); }
    // For a call that hands out a reference through a void** (QueryInterface and its kind): what was held is released
    // first, and what the call stores is owned.
    void** Receive() {
        Reset();
        return reinterpret_cast<void**>(&FObject);
    }

private:
    T* FObject = nullptr;
};

} // namespace vcl
