/*
 * Pairs each exit code with the sentence that explains it, in one table built on first use and
 * shared by reference afterwards.
 */
#include "ExitCodes.h"

namespace kio {

// The table is constant and outlives its callers, so they may keep the reference or the Meaning
// pointers, which point to string literals.
const std::vector<ExitCodeMeaning>& ExitCodeMeanings() {
    // Nothing sorts the entries: the increasing order, 0 to 12 and then 130, is kept by hand, so a
    // new code must be inserted at its place. Where a sentence spans several literals they are
    // joined as they stand, so the space at the end of a piece is needed.
    static const std::vector<ExitCodeMeaning> meanings = {
        {ExitDone, "done"},
        {ExitUsage, "usage error: unknown command or option, bad OUT=STATE, name not found or ambiguous, bad "
                    "duration or number, options that exclude each other"},
        {ExitLibraryNotInstalled, "the USB library TRELUSB.dll is not installed"},
        {ExitLibraryOtherBitness, "the USB library is of the other bitness (use the other kio)"},
        {ExitLibraryEntryMissing, "the USB library lacks a function kio needs"},
        {ExitLibraryNotLoadable, "the USB library cannot be loaded"},
        {ExitBoardFailed, "the board did not do what was asked (verification failed, read failed)"},
        {ExitNoBoard, "no supported board, or several to choose from with --device"},
        {ExitPortInUse, "kio serve cannot listen: the port is in use, or the address is not this machine's"},
        {ExitWatchTimedOut, "kio watch --count N ended by its --duration before N changes"},
        {ExitBrokerRefused, "kio serve --mqtt: the broker refused the login at start (wrong user or password, not "
                            "authorised); later losses of the connection are only connected again"},
        {ExitNotAdministrator, "kio service install, uninstall, start or stop needs an administrator's command prompt"},
        {ExitServiceFailed, "the service manager refused or failed what kio service asked, or the service is not "
                            "installed"},
        {ExitInterrupted, "a pulse was interrupted (the output was switched off)"},
    };
    return meanings;
}

} // namespace kio
