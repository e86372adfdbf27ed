// Reports one error through the service's Event Log source, as the service does when it cannot run: the test runs
// it with Wine's eventlog debug channel on and reads what the channel shows. Exit code 0 when the report was taken.
#include "kio/service/EventLog.h"

#include "board/CodePages.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    kio::service::EventLog events;
    // MSG_SERVICE_FAILED of KioMessages.mc.
    return events.Report(EVENTLOG_ERROR_TYPE, 0xC0000003, board::Utf16ToUtf8(argv[1])) ? 0 : 1;
}
