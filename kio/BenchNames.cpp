/*
 * Reads the bench's signal names, reporting a board error on standard error instead of ending the
 * command, and gives single names as UTF-8.
 */
#include "BenchNames.h"

#include "Console.h"

#include "board/BoardDocument.h"
#include "board/BoardError.h"

namespace kio {

board::SignalNameList LoadBenchNames() {
    // Declared outside the try so that names filled in before an error survive it.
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
    return board::Utf8SignalName(names, signal);
}

} // namespace kio
