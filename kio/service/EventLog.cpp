/*
 * Registers the event source for the whole machine and reports events through a handle that
 * EventLog holds for its lifetime. Report passes a message number and its insert; the sentence
 * itself comes from the file named in the registration. The last part of SourceKey must equal
 * EventSourceName, since Windows finds the registration by that name.
 */
#include "EventLog.h"

#include "board/CodePages.h"
#include "platform/OwnedHandle.h"

namespace kio::service {

namespace {

// An open registry key, closed when its owner goes.
struct RegistryKeyTraits {
    using Handle = HKEY;
    static HKEY None() { return nullptr; }
    static bool Holds(HKEY key) { return key != nullptr; }
    static void Close(HKEY key) { RegCloseKey(key); }
};

const wchar_t* const SourceKey = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Korvel kio";

} // namespace

bool InstallEventSource(const std::wstring& program) {
    HKEY created = nullptr;
    LONG result =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, SourceKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr);
    // Takes ownership before the result is looked at, so an opened key is closed on either path.
    const platform::Owned<RegistryKeyTraits> key(created);
    if (result == ERROR_SUCCESS) {
        const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
        // The size is in bytes and includes the closing null: a path of 10 characters takes 22.
        result =
            RegSetValueExW(key.Get(), L"EventMessageFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(program.c_str()),
                           static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t)));
        if (result == ERROR_SUCCESS)
            result = RegSetValueExW(key.Get(), L"TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&types),
                                    sizeof types);
    }
    // Registry calls return their error instead of setting the last error, where callers look for
    // it.
    SetLastError(static_cast<DWORD>(result));
    return result == ERROR_SUCCESS;
}

void RemoveEventSource() {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, SourceKey);
}

EventLog::EventLog() : FSource(RegisterEventSourceW(nullptr, EventSourceName)) {}

EventLog::~EventLog() {
    if (FSource)
        DeregisterEventSource(FSource);
}

bool EventLog::Report(WORD type, DWORD message, const std::string& insert) {
    if (!FSource)
        return false;
    const std::wstring text = board::Utf8ToUtf16(insert);
    const wchar_t* strings[] = {text.c_str()};
    return ReportEventW(FSource, type, 0, message, nullptr, 1, 0, strings, nullptr) != FALSE;
}

} // namespace kio::service
