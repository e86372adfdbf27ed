// The service's errors and warnings in the Windows Event Log under the source "Korvel kio", whose sentences come
// from kio.exe's message table (KioMessages.mc), so Event Viewer shows them whole.
#pragma once

#include <windows.h>

#include <string>

namespace kio::service {

constexpr const wchar_t* EventSourceName = L"Korvel kio";

// Registers the source under the Application log with `program` (the installed kio.exe) as its message file;
// false when the registry refuses (GetLastError tells why). Needs an administrator's rights.
bool InstallEventSource(const std::wstring& program);
// Removes that registration; nothing happens when there is none.
void RemoveEventSource();

// The source opened for reporting; reports nothing when it could not be opened.
class EventLog {
public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // `message` one of KioMessages.h's; `insert` (UTF-8) fills its %1.
    bool Report(WORD type, DWORD message, const std::string& insert = {});

private:
    HANDLE FSource;
};

} // namespace kio::service
