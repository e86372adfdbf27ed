/*
 * Reads the bench's signal names and gives each out as UTF-8. A BoardError while reading becomes a
 * line on standard error, and the command goes on.
 */
#include "BenchNames.h"

#include "Console.h"

#include "board/BoardError.h"
#include "board/CodePages.h"

namespace kio {

board::SignalNameList LoadBenchNames() {
    // Declared outside the try block, so that what was filled in before an exception can still be
    // returned.
    board::SignalNameList names;
    try {
        board::ReadSignalNames(board::BenchNamesIniPath(), names);
    } catch (const board::BoardError& error) {
        StandardError().WriteLine(std::string("kio: the signal names in the registry could not all be read: ") +
                                  error.what() + "; the names from there on are left empty.");
    }
    return names;
}

std::string NameOf(const board::SignalNameList& names, const board::SignalId& signal) {
    return board::AnsiToUtf8(names[static_cast<size_t>(board::SignalNameIndex(signal))]);
}

} // namespace kio
