#include "driverbinding/LLTRELWDM.h"

#include "driverbinding/SafeLibraryLoad.h"

#include <windows.h>

namespace driverbinding {

bool LibraryBound = false;

TGetNumCards GetNumCards = nullptr;
TQueryCardInfo QueryCardInfo = nullptr;
TQueryBARBase QueryBARBase = nullptr;
TWaitForIRQ WaitForIRQ = nullptr;
TCOSWaitForIRQ COSWaitForIRQ = nullptr;
TWDGHandleIRQ WDGHandleIRQ = nullptr;
TAbortRequest AbortRequest = nullptr;
TCloseCard CloseCard = nullptr;
TWDGInit WDGInit = nullptr;
TWDGSetTimeout WDGSetTimeout = nullptr;
TWDGSetResetDuration WDGSetResetDuration = nullptr;
TWDGPet WDGPet = nullptr;
TWDGReadTemp WDGReadTemp = nullptr;
TWDGReadStatus WDGReadStatus = nullptr;
TWDGStart WDGStart = nullptr;
TWDGStop WDGStop = nullptr;
TEmergencyReboot EmergencyReboot = nullptr;
TInPortB InPortB = nullptr;
TOutPortB OutPortB = nullptr;
TInPort InPort = nullptr;
TOutPort OutPort = nullptr;
TInPortL InPortL = nullptr;
TOutPortL OutPortL = nullptr;
TInPortDWord InPortDWord = nullptr;
TOutPortDWord OutPortDWord = nullptr;
TRelInPortB RelInPortB = nullptr;
TRelOutPortB RelOutPortB = nullptr;
TRelInPort RelInPort = nullptr;
TRelOutPort RelOutPort = nullptr;
TRelInPortL RelInPortL = nullptr;
TRelOutPortL RelOutPortL = nullptr;
TRelInPortDWord RelInPortDWord = nullptr;
TRelOutPortDWord RelOutPortDWord = nullptr;

namespace {

// Stores the library's address of `name` in `slot`, or nullptr when the library lacks it; says whether it was found.
template <typename Slot> bool LookUp(HMODULE library, const char* name, Slot& slot) {
    // Through the generic function pointer type, which converts to any other without a cast warning.
    using AnyFunction = void (*)();
    slot = reinterpret_cast<Slot>(reinterpret_cast<AnyFunction>(GetProcAddress(library, name)));
    return slot != nullptr;
}

} // namespace

// The slot's own name is the entry point's name, so the two cannot drift apart.
#define LOOK_UP(entryPoint) found = LookUp(library, #entryPoint, entryPoint) && found

void BindLibrary() {
    if (LibraryBound)
        return;
    HMODULE library = LoadFromProgramOrSystemFolder("TRELWDM.dll");
    if (!library)
        return;
    // Every name is looked up even after one is missing, so that the others can still be used.
    bool found = true;
    LOOK_UP(GetNumCards);
    LOOK_UP(QueryCardInfo);
    LOOK_UP(QueryBARBase);
    LOOK_UP(WaitForIRQ);
    LOOK_UP(COSWaitForIRQ);
    LOOK_UP(WDGHandleIRQ);
    LOOK_UP(AbortRequest);
    LOOK_UP(CloseCard);
    LOOK_UP(WDGInit);
    LOOK_UP(WDGSetTimeout);
    LOOK_UP(WDGSetResetDuration);
    LOOK_UP(WDGPet);
    LOOK_UP(WDGReadTemp);
    LOOK_UP(WDGReadStatus);
    LOOK_UP(WDGStart);
    LOOK_UP(WDGStop);
    LOOK_UP(EmergencyReboot);
    LOOK_UP(InPortB);
    LOOK_UP(OutPortB);
    LOOK_UP(InPort);
    LOOK_UP(OutPort);
    LOOK_UP(InPortL);
    LOOK_UP(OutPortL);
    LOOK_UP(InPortDWord);
    LOOK_UP(OutPortDWord);
    LOOK_UP(RelInPortB);
    LOOK_UP(RelOutPortB);
    LOOK_UP(RelInPort);
    LOOK_UP(RelOutPort);
    LOOK_UP(RelInPortL);
    LOOK_UP(RelOutPortL);
    LOOK_UP(RelInPortDWord);
    LOOK_UP(RelOutPortDWord);
    // The library stays loaded even when incomplete: the slots that were found point into it.
    LibraryBound = found;
}

#undef LOOK_UP

} // namespace driverbinding
