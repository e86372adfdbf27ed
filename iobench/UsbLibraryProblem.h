// Why the board's USB library cannot be used, what IoBench tells the user about it, and the exit code it ends with.
#pragma once

#include <string>
#include <vector>

// The file name under which the library is looked for.
extern const char* const UsbLibraryFileName;

enum class TUsbLibraryFault {
    // In none of the folders searched.
    ulNotInstalled,
    // Found, but built for the other bitness (a 32-bit library for the 64-bit program, or the reverse).
    ulOtherBitness,
    // Loaded, but one or more of the four entry points are not in it.
    ulEntryMissing,
    // Found and of this program's bitness (or of no bitness that could be read), yet the system refused to load it.
    ulNotLoadable,
};

struct TUsbLibraryProblem {
    TUsbLibraryFault Fault = TUsbLibraryFault::ulNotInstalled;
    // ulNotInstalled: the folders searched, in order, as full paths.
    std::vector<std::string> SearchedFolders;
    // Every other fault: the full path of the library that was found.
    std::string LibraryPath;
    // ulOtherBitness: 32 or 64 each.
    int ProgramBits = 0;
    int LibraryBits = 0;
    // ulEntryMissing: the entry points not found, in the order they were looked for.
    std::vector<std::string> MissingEntries;
    // ulNotLoadable: the system's description of its refusal.
    std::string SystemError;
};

// The text of the one message box, for a user.
std::string UsbLibraryProblemText(const TUsbLibraryProblem& problem);

// The program's exit code for each fault; none is 0:
//   2  the library is not installed
//   3  the library is of the other bitness
//   4  an entry point is missing from the library
//   5  the library cannot be loaded
int UsbLibraryExitCode(TUsbLibraryFault fault);
