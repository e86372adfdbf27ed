// Owners of the service manager's handles (OpenSCManagerW, OpenServiceW, CreateServiceW), closed with
// CloseServiceHandle when the owner goes, as platform/OwnedHandle.h does for kernel handles.
#pragma once

#include "OwnedHandle.h"

#include <windows.h>
#include <winsvc.h>

namespace platform {

struct ServiceHandleTraits {
    using Handle = SC_HANDLE;
    static SC_HANDLE None() { return nullptr; }
    static bool Holds(SC_HANDLE handle) { return handle != nullptr; }
    static void Close(SC_HANDLE handle) { CloseServiceHandle(handle); }
};
using OwnedServiceHandle = Owned<ServiceHandleTraits>;

} // namespace platform
