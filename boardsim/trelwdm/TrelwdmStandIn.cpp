// Our stand-in for the maker's kernel-driver library TRELWDM.dll, for tests only and never shipped: it drives no
// hardware. GetNumCards reports the card count this copy was built with (TRELWDM_CARD_COUNT); every other entry point
// does nothing and reports failure, since nothing in the system calls it. The declarations in TRELWDM.h fix the
// shape of every export. Which names a copy exports is up to its .def file, so one copy can lack an entry point.
#include "TRELWDM.h"

namespace {

// Every call that reports a result fails: there is no card behind this library.
constexpr int32_t noCard = -1;

} // namespace

extern "C" {

int32_t WINAPI GetNumCards() {
    return TRELWDM_CARD_COUNT;
}

int32_t WINAPI QueryCardInfo(int32_t, int32_t*, uint32_t*, int32_t*, char*) {
    return noCard;
}

int32_t WINAPI QueryBARBase(int32_t, int32_t, uint32_t*) {
    return noCard;
}

int32_t WINAPI WaitForIRQ(int32_t) {
    return noCard;
}

int32_t WINAPI COSWaitForIRQ(int32_t, int32_t, uint8_t*) {
    return noCard;
}

int32_t WINAPI WDGHandleIRQ(int32_t, uint32_t) {
    return noCard;
}

int32_t WINAPI AbortRequest(int32_t) {
    return noCard;
}

int32_t WINAPI CloseCard(int32_t) {
    return noCard;
}

int32_t WINAPI WDGInit(int32_t) {
    return noCard;
}

int32_t WINAPI WDGSetTimeout(int32_t, uint32_t) {
    return noCard;
}

int32_t WINAPI WDGSetResetDuration(int32_t, uint32_t) {
    return noCard;
}

int32_t WINAPI WDGPet(int32_t) {
    return noCard;
}

int32_t WINAPI WDGReadTemp(int32_t) {
    return noCard;
}

int32_t WINAPI WDGReadStatus(int32_t) {
    return noCard;
}

int32_t WINAPI WDGStart(int32_t) {
    return noCard;
}

int32_t WINAPI WDGStop(int32_t) {
    return noCard;
}

int32_t WINAPI EmergencyReboot() {
    return noCard;
}

uint8_t WINAPI InPortB(uint32_t) {
    return 0;
}

void WINAPI OutPortB(uint32_t, uint8_t) {}

uint16_t WINAPI InPort(uint32_t) {
    return 0;
}

void WINAPI OutPort(uint32_t, uint16_t) {}

uint32_t WINAPI InPortL(uint32_t) {
    return 0;
}

void WINAPI OutPortL(uint32_t, uint32_t) {}

uint32_t WINAPI InPortDWord(uint32_t) {
    return 0;
}

void WINAPI OutPortDWord(uint32_t, uint32_t) {}

uint8_t WINAPI RelInPortB(int32_t, uint32_t) {
    return 0;
}

void WINAPI RelOutPortB(int32_t, uint32_t, uint8_t) {}

uint16_t WINAPI RelInPort(int32_t, uint32_t) {
    return 0;
}

void WINAPI RelOutPort(int32_t, uint32_t, uint16_t) {}

uint32_t WINAPI RelInPortL(int32_t, uint32_t) {
    return 0;
}

void WINAPI RelOutPortL(int32_t, uint32_t, uint32_t) {}

uint32_t WINAPI RelInPortDWord(int32_t, uint32_t) {
    return 0;
}

void WINAPI RelOutPortDWord(int32_t, uint32_t, uint32_t) {}

} // extern "C"
