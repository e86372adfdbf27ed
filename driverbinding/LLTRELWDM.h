#pragma once

// The maker's kernel-driver library TRELWDM.dll (trelwdm/TRELWDM.h), bound at run time: Settings does not link it,
// and runs the same whether it is installed or not. BindLibrary loads it and fills one slot per entry point;
// LibraryBound says whether the whole set was found.

#include "TRELWDM.h"

namespace driverbinding {

// True once a call of BindLibrary has loaded the library and found all 33 entry points.
extern bool LibraryBound;

// Loads the library from the program's folder or the system folder and looks up all 33 entry points in the order of
// TRELWDM_ENTRY_POINTS, unless LibraryBound is already true. A missing library leaves LibraryBound false and the
// slots as they were; a missing name leaves its slot unset. The library is never released, and a later call after
// an incomplete or failed one loads it and looks everything up again. No error is reported: callers check
// LibraryBound or the slot they need. Call it from the GUI thread only.
void BindLibrary();

// One slot per entry point, named as the entry point and of the type T<name> (TGetNumCards, TQueryCardInfo, ...),
// the shape of its declaration in TRELWDM.h; nullptr while unset.
#define DRIVERBINDING_DECLARE_SLOT(entryPoint)                                                                         \
    using T##entryPoint = decltype(&::entryPoint);                                                                     \
    extern T##entryPoint entryPoint;
TRELWDM_ENTRY_POINTS(DRIVERBINDING_DECLARE_SLOT)
#undef DRIVERBINDING_DECLARE_SLOT

} // namespace driverbinding
