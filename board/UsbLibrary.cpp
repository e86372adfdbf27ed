/*
 * Defines the functions that TRELUSB.h declares and passes each call on through a table of
 * pointers, which BindUsbLibrary fills from the DLL. The module handle doubles as the "bound"
 * flag, and it is set together with the table only after every lookup has succeeded. A failed
 * binding therefore leaves the calls raising their error, and binding can be tried again. No lock
 * guards this state, so bind before other threads make calls.
 */
#include "board/UsbLibrary.h"

#include "board/BoardError.h"

#include "platform/SafeLibraryLoad.h"

#include "TRELUSB.h"

#include <string>
#include <vector>

namespace board {

const char* const UsbLibraryFileName = "TRELUSB.dll";

namespace {

// The pointer types are taken from the header's own declarations, so parameters and calling
// convention follow any change made there.
struct UsbEntries {
    decltype(&::GetDevices) GetDevices = nullptr;
    decltype(&::QueryDeviceInfo) QueryDeviceInfo = nullptr;
    decltype(&::DIO_ReadAll) DIO_ReadAll = nullptr;
    decltype(&::DIO_Write1) DIO_Write1 = nullptr;
};

// Nothing here releases the module once it is stored, because the pointers in Entries lead into
// it.
HMODULE Library = nullptr;
UsbEntries Entries;

// Notes a missing name and carries on, so that the problem reported can list all the missing
// entries at once.
template <class Entry> void LookUp(HMODULE module, const char* name, Entry& entry, std::vector<std::string>& missing) {
    entry = platform::LookUpEntry<Entry>(module, name);
    if (!entry)
        missing.push_back(name);
}

// Where the calls of TRELUSB.h below go; an error until the library is bound.
const UsbEntries& BoundEntries() {
    if (!Library)
        throw BoardError(std::string(UsbLibraryFileName) + " is not bound");
    return Entries;
}

} // namespace

std::optional<platform::LibraryProblem> BindUsbLibrary() {
    if (Library)
        return std::nullopt;
    platform::LoadedLibrary loaded = platform::LoadLibraryOrTellWhy(UsbLibraryFileName);
    if (!loaded.Module)
        return loaded.Problem;

    // Filled locally first: a library that lacks an entry never leaves a half-filled table in
    // Entries.
    UsbEntries entries;
    std::vector<std::string> missing;
    LookUp(loaded.Module, "GetDevices", entries.GetDevices, missing);
    LookUp(loaded.Module, "QueryDeviceInfo", entries.QueryDeviceInfo, missing);
    LookUp(loaded.Module, "DIO_ReadAll", entries.DIO_ReadAll, missing);
    LookUp(loaded.Module, "DIO_Write1", entries.DIO_Write1, missing);
    if (!missing.empty()) {
        // The problem has to be built before FreeLibrary, since it is given the module handle,
        // which is no longer valid afterwards.
        platform::LibraryProblem problem = platform::EntryMissingProblem(loaded.Module, UsbLibraryFileName, missing);
        FreeLibrary(loaded.Module);
        return problem;
    }
    Library = loaded.Module;
    Entries = entries;
    return std::nullopt;
}

} // namespace board

// The calls of TRELUSB.h, forwarded to the bound library.

extern "C" int32_t __cdecl GetDevices(void) {
    return board::BoundEntries().GetDevices();
}

extern "C" int32_t __cdecl QueryDeviceInfo(int32_t index, int32_t* productId, int32_t* nameLength, char* name,
                                           void* reserved1, void* reserved2) {
    return board::BoundEntries().QueryDeviceInfo(index, productId, nameLength, name, reserved1, reserved2);
}

extern "C" int32_t __cdecl DIO_ReadAll(int32_t index, uint8_t* buffer) {
    return board::BoundEntries().DIO_ReadAll(index, buffer);
}

extern "C" int32_t __cdecl DIO_Write1(int32_t index, int32_t output, int32_t value) {
    return board::BoundEntries().DIO_Write1(index, output, value);
}
