// What the commands that work with the board share: the USB library bound, and the device settled as the bench
// settles it (the library's own choice, else the only supported board of a scan) unless the user named one with
// --device. Each raises CommandError with its exit code and sentence when it cannot.
#pragma once

#include "Arguments.h"

#include <cstdint>
#include <string>

namespace kio {

// Binds TRELUSB.dll from kio's own folder or the system folder (exit codes 2 to 5).
void BindUsbLibrary();

// The device index every call of the command uses (exit code 7 when there is no board to use).
int32_t SettleDevice(const GlobalOptions& global);

// What to say when DIO_ReadAll failed with that result.
std::string ReadFailure(int32_t device, int32_t result);

} // namespace kio
