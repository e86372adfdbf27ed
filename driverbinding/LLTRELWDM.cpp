#include "driverbinding/LLTRELWDM.h"

#include "platform/SafeLibraryLoad.h"

namespace driverbinding {

bool LibraryBound = false;

#define DRIVERBINDING_DEFINE_SLOT(entryPoint) T##entryPoint entryPoint = nullptr;
TRELWDM_ENTRY_POINTS(DRIVERBINDING_DEFINE_SLOT)
#undef DRIVERBINDING_DEFINE_SLOT

void BindLibrary() {
    if (LibraryBound)
        return;
    HMODULE library = platform::LoadFromProgramOrSystemFolder("TRELWDM.dll");
    if (!library)
        return;
    // Every name is looked up even after one is missing, so that the others can still be used. The slot's own name
    // is the entry point's name, so the two cannot drift apart.
    bool found = true;
#define DRIVERBINDING_LOOK_UP(entryPoint)                                                                              \
    entryPoint = platform::LookUpEntry<T##entryPoint>(library, #entryPoint);                                           \
    found = entryPoint != nullptr && found;
    TRELWDM_ENTRY_POINTS(DRIVERBINDING_LOOK_UP)
#undef DRIVERBINDING_LOOK_UP
    // The library stays loaded even when incomplete: the slots that were found point into it.
    LibraryBound = found;
}

} // namespace driverbinding
