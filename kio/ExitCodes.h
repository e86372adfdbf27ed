// How kio ends: the exit codes that scripts test, and the one table of their meanings that --help prints.
#pragma once

#include <vector>

namespace kio {

enum ExitCode : int {
    ExitDone = 0,
    ExitUsage = 1,
    // 2 to 5: the USB library cannot be used (board::UsbLibraryExitCode).
    ExitLibraryNotInstalled = 2,
    ExitLibraryOtherBitness = 3,
    ExitLibraryEntryMissing = 4,
    ExitLibraryNotLoadable = 5,
    ExitBoardFailed = 6,
    ExitNoBoard = 7,
    // kio serve cannot listen: the port is in use, or the address is not this machine's.
    ExitPortInUse = 8,
    // kio watch --count N --duration T: the duration ran out before N changes came.
    ExitWatchTimedOut = 9,
    // kio serve --mqtt: the broker refused the first connection (a wrong user or password, not authorised).
    ExitBrokerRefused = 10,
    // kio service install, uninstall, start or stop without an administrator's rights.
    ExitNotAdministrator = 11,
    // The service manager refused or failed what kio service asked (the sentence says what and why).
    ExitServiceFailed = 12,
    ExitInterrupted = 130,
};

struct ExitCodeMeaning {
    int Code;
    // Wrapped to the console by --help.
    const char* Meaning;
};

// Every exit code in increasing order.
const std::vector<ExitCodeMeaning>& ExitCodeMeanings();

} // namespace kio
