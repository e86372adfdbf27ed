// The binding of the board's USB library TRELUSB.dll at run time, looked for in the program's own folder and in the
// system folder only, never in the current folder; the program decides itself what happens when it cannot be used.
// Once bound, the four calls of TRELUSB.h (GetDevices, QueryDeviceInfo, DIO_ReadAll, DIO_Write1) go to the library;
// called before, each raises BoardError "TRELUSB.dll is not bound" instead.
#pragma once

#include "platform/LibraryProblem.h"

#include <optional>

namespace board {

// The file name under which the library is looked for.
extern const char* const UsbLibraryFileName;

// Loads the library and looks up its four entry points; nothing else is read or written. Returns nothing when the
// calls are ready (also when they were bound before), otherwise why the library cannot be used; it is then released.
std::optional<platform::LibraryProblem> BindUsbLibrary();

} // namespace board
