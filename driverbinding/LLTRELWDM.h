#pragma once

// The maker's kernel-driver library TRELWDM.dll, bound at run time: Settings does not link it, and runs the same
// whether it is installed or not. BindLibrary loads it and fills one slot per entry point; LibraryBound says whether
// the whole set was found.
//
// Within this system only GetNumCards is ever called. The signatures of the other 32 entry points are our own simple
// choice: nothing calls them, they are looked up only so that LibraryBound can require the complete library. Every
// entry point uses the platform's standard calling convention (WINAPI) and 32-bit integers; a card is named by its
// number counted from 0, a port by its absolute address, a register of a card by its offset from the card's base.

#include <windef.h>

#include <cstdint>

namespace driverbinding {

// True once a call of BindLibrary has loaded the library and found all 33 entry points.
extern bool LibraryBound;

// Loads the library and looks up all 33 entry points in the order below, unless LibraryBound is already true. A
// missing library leaves LibraryBound false and the slots as they were; a missing name leaves its slot unset. The
// library is never released, and a later call after an incomplete or failed one loads it and looks everything up
// again. No error is reported: callers check LibraryBound or the slot they need. Call it from the GUI thread only.
void BindLibrary();

// The number of installed cards; 0 or a negative value means that there is none.
using TGetNumCards = int32_t(WINAPI*)();
// Fills the card's device identifier, the base address of its registers and its name (`*nameLength` is the size of
// `name` on entry, the length of the name on return). Results of every entry point that has one: 0 means success.
using TQueryCardInfo = int32_t(WINAPI*)(int32_t card, int32_t* deviceId, uint32_t* base, int32_t* nameLength,
                                        char* name);
using TQueryBARBase = int32_t(WINAPI*)(int32_t card, int32_t barIndex, uint32_t* base);
using TWaitForIRQ = int32_t(WINAPI*)(int32_t card);
using TCOSWaitForIRQ = int32_t(WINAPI*)(int32_t card, int32_t portCount, uint8_t* changed);
using TWDGHandleIRQ = int32_t(WINAPI*)(int32_t card, uint32_t action);
using TAbortRequest = int32_t(WINAPI*)(int32_t card);
using TCloseCard = int32_t(WINAPI*)(int32_t card);
using TWDGInit = int32_t(WINAPI*)(int32_t card);
using TWDGSetTimeout = int32_t(WINAPI*)(int32_t card, uint32_t milliseconds);
using TWDGSetResetDuration = int32_t(WINAPI*)(int32_t card, uint32_t milliseconds);
using TWDGPet = int32_t(WINAPI*)(int32_t card);
// Tenths of a degree Celsius.
using TWDGReadTemp = int32_t(WINAPI*)(int32_t card);
using TWDGReadStatus = int32_t(WINAPI*)(int32_t card);
using TWDGStart = int32_t(WINAPI*)(int32_t card);
using TWDGStop = int32_t(WINAPI*)(int32_t card);
using TEmergencyReboot = int32_t(WINAPI*)();
using TInPortB = uint8_t(WINAPI*)(uint32_t port);
using TOutPortB = void(WINAPI*)(uint32_t port, uint8_t value);
using TInPort = uint16_t(WINAPI*)(uint32_t port);
using TOutPort = void(WINAPI*)(uint32_t port, uint16_t value);
using TInPortL = uint32_t(WINAPI*)(uint32_t port);
using TOutPortL = void(WINAPI*)(uint32_t port, uint32_t value);
using TInPortDWord = uint32_t(WINAPI*)(uint32_t port);
using TOutPortDWord = void(WINAPI*)(uint32_t port, uint32_t value);
using TRelInPortB = uint8_t(WINAPI*)(int32_t card, uint32_t offset);
using TRelOutPortB = void(WINAPI*)(int32_t card, uint32_t offset, uint8_t value);
using TRelInPort = uint16_t(WINAPI*)(int32_t card, uint32_t offset);
using TRelOutPort = void(WINAPI*)(int32_t card, uint32_t offset, uint16_t value);
using TRelInPortL = uint32_t(WINAPI*)(int32_t card, uint32_t offset);
using TRelOutPortL = void(WINAPI*)(int32_t card, uint32_t offset, uint32_t value);
using TRelInPortDWord = uint32_t(WINAPI*)(int32_t card, uint32_t offset);
using TRelOutPortDWord = void(WINAPI*)(int32_t card, uint32_t offset, uint32_t value);

// One slot per entry point, in the order BindLibrary looks them up; nullptr while unset.
extern TGetNumCards GetNumCards;
extern TQueryCardInfo QueryCardInfo;
extern TQueryBARBase QueryBARBase;
extern TWaitForIRQ WaitForIRQ;
extern TCOSWaitForIRQ COSWaitForIRQ;
extern TWDGHandleIRQ WDGHandleIRQ;
extern TAbortRequest AbortRequest;
extern TCloseCard CloseCard;
extern TWDGInit WDGInit;
extern TWDGSetTimeout WDGSetTimeout;
extern TWDGSetResetDuration WDGSetResetDuration;
extern TWDGPet WDGPet;
extern TWDGReadTemp WDGReadTemp;
extern TWDGReadStatus WDGReadStatus;
extern TWDGStart WDGStart;
extern TWDGStop WDGStop;
extern TEmergencyReboot EmergencyReboot;
extern TInPortB InPortB;
extern TOutPortB OutPortB;
extern TInPort InPort;
extern TOutPort OutPort;
extern TInPortL InPortL;
extern TOutPortL OutPortL;
extern TInPortDWord InPortDWord;
extern TOutPortDWord OutPortDWord;
extern TRelInPortB RelInPortB;
extern TRelOutPortB RelOutPortB;
extern TRelInPort RelInPort;
extern TRelOutPort RelOutPort;
extern TRelInPortL RelInPortL;
extern TRelOutPortL RelOutPortL;
extern TRelInPortDWord RelInPortDWord;
extern TRelOutPortDWord RelOutPortDWord;

} // namespace driverbinding
