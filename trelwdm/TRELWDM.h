// TRELWDM.dll: the board maker's kernel-driver library. Settings binds it at run time and looks these 33 entry points
// up by name (driverbinding/LLTRELWDM.h); the stand-ins export them as TRELWDM.def lists them.
//
// Within this system only GetNumCards is ever called. The signatures of the other 32 entry points are our own simple
// choice: nothing calls them, they are looked up only so that the binding can require the complete library. Every
// entry point uses the platform's standard calling convention (WINAPI) and 32-bit integers; a card is named by its
// number counted from 0, a port by its absolute address, a register of a card by its offset from the card's base.
// Results of every entry point that has one: 0 means success.
#pragma once

#include <windef.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The number of installed cards; 0 or a negative value means that there is none.
int32_t WINAPI GetNumCards(void);
// Fills the card's device identifier, the base address of its registers and its name (`*nameLength` is the size of
// `name` on entry, the length of the name on return).
int32_t WINAPI QueryCardInfo(int32_t card, int32_t* deviceId, uint32_t* base, int32_t* nameLength, char* name);
int32_t WINAPI QueryBARBase(int32_t card, int32_t barIndex, uint32_t* base);
int32_t WINAPI WaitForIRQ(int32_t card);
int32_t WINAPI COSWaitForIRQ(int32_t card, int32_t portCount, uint8_t* changed);
int32_t WINAPI WDGHandleIRQ(int32_t card, uint32_t action);
int32_t WINAPI AbortRequest(int32_t card);
int32_t WINAPI CloseCard(int32_t card);
int32_t WINAPI WDGInit(int32_t card);
int32_t WINAPI WDGSetTimeout(int32_t card, uint32_t milliseconds);
int32_t WINAPI WDGSetResetDuration(int32_t card, uint32_t milliseconds);
int32_t WINAPI WDGPet(int32_t card);
// Tenths of a degree Celsius.
int32_t WINAPI WDGReadTemp(int32_t card);
int32_t WINAPI WDGReadStatus(int32_t card);
int32_t WINAPI WDGStart(int32_t card);
int32_t WINAPI WDGStop(int32_t card);
int32_t WINAPI EmergencyReboot(void);
uint8_t WINAPI InPortB(uint32_t port);
void WINAPI OutPortB(uint32_t port, uint8_t value);
uint16_t WINAPI InPort(uint32_t port);
void WINAPI OutPort(uint32_t port, uint16_t value);
uint32_t WINAPI InPortL(uint32_t port);
void WINAPI OutPortL(uint32_t port, uint32_t value);
uint32_t WINAPI InPortDWord(uint32_t port);
void WINAPI OutPortDWord(uint32_t port, uint32_t value);
uint8_t WINAPI RelInPortB(int32_t card, uint32_t offset);
void WINAPI RelOutPortB(int32_t card, uint32_t offset, uint8_t value);
uint16_t WINAPI RelInPort(int32_t card, uint32_t offset);
void WINAPI RelOutPort(int32_t card, uint32_t offset, uint16_t value);
uint32_t WINAPI RelInPortL(int32_t card, uint32_t offset);
void WINAPI RelOutPortL(int32_t card, uint32_t offset, uint32_t value);
uint32_t WINAPI RelInPortDWord(int32_t card, uint32_t offset);
void WINAPI RelOutPortDWord(int32_t card, uint32_t offset, uint32_t value);

#ifdef __cplusplus
}
#endif

// Every entry point's name, in the order in which a binding looks them up (the order of TRELWDM.def): X(name) for
// each, so that a list over all of them is written once.
#define TRELWDM_ENTRY_POINTS(X)                                                                                        \
    X(GetNumCards)                                                                                                     \
    X(QueryCardInfo)                                                                                                   \
    X(QueryBARBase)                                                                                                    \
    X(WaitForIRQ)                                                                                                      \
    X(COSWaitForIRQ)                                                                                                   \
    X(WDGHandleIRQ)                                                                                                    \
    X(AbortRequest)                                                                                                    \
    X(CloseCard)                                                                                                       \
    X(WDGInit)                                                                                                         \
    X(WDGSetTimeout)                                                                                                   \
    X(WDGSetResetDuration)                                                                                             \
    X(WDGPet)                                                                                                          \
    X(WDGReadTemp)                                                                                                     \
    X(WDGReadStatus)                                                                                                   \
    X(WDGStart)                                                                                                        \
    X(WDGStop)                                                                                                         \
    X(EmergencyReboot)                                                                                                 \
    X(InPortB)                                                                                                         \
    X(OutPortB)                                                                                                        \
    X(InPort)                                                                                                          \
    X(OutPort)                                                                                                         \
    X(InPortL)                                                                                                         \
    X(OutPortL)                                                                                                        \
    X(InPortDWord)                                                                                                     \
    X(OutPortDWord)                                                                                                    \
    X(RelInPortB)                                                                                                      \
    X(RelOutPortB)                                                                                                     \
    X(RelInPort)                                                                                                       \
    X(RelOutPort)                                                                                                      \
    X(RelInPortL)                                                                                                      \
    X(RelOutPortL)                                                                                                     \
    X(RelInPortDWord)                                                                                                  \
    X(RelOutPortDWord)
