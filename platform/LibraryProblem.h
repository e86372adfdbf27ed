// Why a maker's library cannot be used, as data: the caller decides what to tell the user and how to end.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform {

enum class LibraryFault {
    // In none of the folders searched.
    NotInstalled,
    // Found, but built for the other bitness (a 32-bit library for a 64-bit program, or the reverse).
    OtherBitness,
    // Loaded, but one or more of the entry points the caller needs are not in it.
    EntryMissing,
    // Found and of this program's bitness (or of no bitness that could be read), yet the system refused to load it.
    NotLoadable,
};

struct LibraryProblem {
    LibraryFault Fault = LibraryFault::NotInstalled;
    // NotInstalled: the folders searched, in order, as full paths.
    std::vector<std::string> SearchedFolders;
    // Every other fault: the full path of the library that was found.
    std::string LibraryPath;
    // This program's bitness, and for OtherBitness the library's: 32 or 64 each.
    int ProgramBits = 0;
    int LibraryBits = 0;
    // EntryMissing: the entry points not found, in the order they were looked for.
    std::vector<std::string> MissingEntries;
    // NotLoadable: the system's description of its refusal with its error number, e.g.
    // "Bad EXE format for TRELUSB.dll (error 193)".
    std::string SystemError;
};

// Why loading `fileName` from `folders` failed with the loader's error `loadError`, decided from what is on disk: the
// library in the first folder that has one is the one the search met first.
LibraryProblem DiagnoseLoadFailure(const std::string& fileName, const std::vector<std::string>& folders,
                                   DWORD loadError);

// The problem of a loaded library that lacks entry points; the caller releases the library.
LibraryProblem EntryMissingProblem(HMODULE library, const std::string& fileName,
                                   std::vector<std::string> missingEntries);

// The system's text for an error, with `fileName` where the text leaves a place for a file's name, followed by the
// error number: "Bad EXE format for TRELUSB.dll (error 193)"; "(error <n>)" alone when the system has no text.
std::string SystemErrorText(DWORD error, const std::string& fileName);

} // namespace platform
