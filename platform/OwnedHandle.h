// Owners of the system's handles: each closes what it holds when it goes, or when it is given another, on every way
// out. A local or a member holds a handle this way rather than closing it by hand.
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

// One owned handle of a kind that Traits describes: its type, its empty value, whether a value holds anything, and how
// it is given back. Moves hand the ownership over; copies are not possible.
template <class Traits> class Owned {
public:
    using Handle = typename Traits::Handle;

    Owned() = default;
    explicit Owned(Handle handle) : FHandle(handle) {}
    ~Owned() { Close(); }
    Owned(Owned&& other) noexcept : FHandle(other.Release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle Get() const { return FHandle; }
    bool Valid() const { return Traits::Holds(FHandle); }
    explicit operator bool() const { return Valid(); }
    // Closes what is held and takes `handle` instead.
    void Reset(Handle handle = Traits::None()) {
        Close();
        FHandle = handle;
    }
    // Gives the handle up without closing it: the caller owns it now.
    Handle Release() { return std::exchange(FHandle, Traits::None()); }

private:
    void Close() {
        if (Traits::Holds(FHandle))
            Traits::Close(FHandle);
        FHandle = Traits::None();
    }
    Handle FHandle = Traits::None();
};

// A kernel object's handle (a file, an event, a timer, a process); null and INVALID_HANDLE_VALUE hold nothing.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static HANDLE None() { return nullptr; }
    static bool Holds(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};
using OwnedHandle = Owned<KernelHandleTraits>;

// A loaded library, freed when its owner goes.
struct LibraryTraits {
    using Handle = HMODULE;
    static HMODULE None() { return nullptr; }
    static bool Holds(HMODULE library) { return library != nullptr; }
    static void Close(HMODULE library) { FreeLibrary(library); }
};
using OwnedLibrary = Owned<LibraryTraits>;

} // namespace platform
