// The binding of the board's USB library TRELUSB.dll at run time. IoBench looks for it in its own folder and in the
// system folder only, never in the current folder, and decides itself what happens when it cannot be used. Once
// bound, the four calls of TRELUSB.h (GetDevices, QueryDeviceInfo, DIO_ReadAll, DIO_Write1) go to the library; called
// before, each raises an error instead.
#pragma once

#include "UsbLibraryProblem.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// Loads the library and looks up its four entry points; nothing else is read or written. Returns nothing when the
// calls are ready (also when they were bound before), otherwise why the library cannot be used; it is then released.
std::optional<TUsbLibraryProblem> BindUsbLibrary();

// The folders searched, in order, as full paths without a trailing separator: the program's folder, then the system
// folder (for a 32-bit program on 64-bit Windows, the folder of the 32-bit system libraries).
std::vector<std::string> UsbLibrarySearchFolders();

// Loads the library by its full path from the first of the folders that holds a file of its name, or returns null.
// This is the way where Windows does not understand the flags that restrict the search to those folders.
HMODULE LoadUsbLibraryFrom(const std::vector<std::string>& folders);
