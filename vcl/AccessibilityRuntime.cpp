/*
 * Binds by name, at run time, the few COM and accessibility functions that accessible objects
 * need, and prepares COM on the calling thread. The first call of AccessibilityRuntime builds one
 * static object that does all the loading; later calls repeat its outcome, so a failure is not
 * tried again. The function table is handed out only when each lookup and the COM set-up
 * succeeded.
 */
#include "AccessibilityRuntime.h"

#include "platform/SafeLibraryLoad.h"

#include <vector>

namespace vcl {

namespace {

// A null library counts as a missing function, so the constructor needs no separate check of the
// library handles.
template <class Function> bool LookUp(HMODULE library, const char* name, Function& function) {
    function = library ? platform::LookUpEntry<Function>(library, name) : nullptr;
    return function != nullptr;
}

// Loaded once; COM stays set up on the thread that first asked until the program ends.
class TLoadedRuntime {
public:
    TLoadedRuntime() {
        HMODULE oleacc = platform::LoadSystemLibrary("oleacc.dll");
        HMODULE ole32 = platform::LoadSystemLibrary("ole32.dll");
        HMODULE oleaut32 = platform::LoadSystemLibrary("oleaut32.dll");
        decltype(&::CoInitializeEx) initialize = nullptr;
        // The chain stops at the first miss and leaves the later pointers null; FUsable then stays
        // false, which keeps the partly filled table from callers.
        const bool found = LookUp(oleacc, "LresultFromObject", FFunctions.LresultFromObject) &&
                           LookUp(oleacc, "CreateStdAccessibleObject", FFunctions.CreateStdAccessibleObject) &&
                           LookUp(oleacc, "AccessibleObjectFromWindow", FFunctions.AccessibleObjectFromWindow) &&
                           LookUp(ole32, "CoDisconnectObject", FFunctions.CoDisconnectObject) &&
                           LookUp(ole32, "CoInitializeEx", initialize) &&
                           LookUp(ole32, "CoUninitialize", FUninitialize) &&
                           LookUp(oleaut32, "SysAllocStringLen", FFunctions.SysAllocStringLen);
        if (!found)
            return;
        // The programs are single-threaded apartments; a thread already set up otherwise keeps its set-up.
        const HRESULT result = initialize(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(result) && result != RPC_E_CHANGED_MODE)
            return;
        // S_FALSE also counts as success and must be balanced by CoUninitialize;
        // RPC_E_CHANGED_MODE must not be, so no thread is recorded for it.
        if (SUCCEEDED(result))
            FInitializedThread = GetCurrentThreadId();
        FUsable = true;
    }
    ~TLoadedRuntime() {
        // CoUninitialize acts on the calling thread, so it runs only on the one that was
        // initialized; 0 means there is nothing to undo.
        if (FInitializedThread && FInitializedThread == GetCurrentThreadId())
            FUninitialize();
    }
    TLoadedRuntime(const TLoadedRuntime&) = delete;
    TLoadedRuntime& operator=(const TLoadedRuntime&) = delete;
    const TAccessibilityRuntime* Get() const { return FUsable ? &FFunctions : nullptr; }

private:
    TAccessibilityRuntime FFunctions;
    decltype(&::CoUninitialize) FUninitialize = nullptr;
    DWORD FInitializedThread = 0;
    bool FUsable = false;
};

} // namespace

const TAccessibilityRuntime* AccessibilityRuntime() {
    static const TLoadedRuntime runtime;
    return runtime.Get();
}

BSTR NewAccessibleString(const TAccessibilityRuntime& runtime, const std::string& text) {
    if (text.empty())
        return nullptr;
    const int size = static_cast<int>(text.size());
    // This call only measures. The explicit size keeps a terminator out of the count.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0)
        return nullptr;
    std::vector<wchar_t> wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return runtime.SysAllocStringLen(wide.data(), static_cast<UINT>(length));
}

} // namespace vcl
