#include "board/SignalIo.h"

#include "TRELUSB.h"

namespace board {

std::optional<SignalStates> ReadSignals(int32_t device) {
    ReadBackBuffer bytes{};
    if (DIO_ReadAll(device, bytes.data()) != 0)
        return std::nullopt;
    return SignalStates(bytes);
}

int32_t WriteOutput(int32_t device, int output, bool on) {
    return DIO_Write1(device, output, on ? 0 : -1);
}

} // namespace board
