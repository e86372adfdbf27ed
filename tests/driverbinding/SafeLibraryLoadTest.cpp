// Which loads LoadFromProgramOrSystemFolder asks of the system's loader, recorded by a loader of our own that loads
// nothing, so that every case can run in this one process.
#include "driverbinding/SafeLibraryLoad.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using driverbinding::LoadFromProgramOrSystemFolder;

struct Request {
    std::string fileName;
    DWORD flags;
    bool operator==(const Request& other) const { return fileName == other.fileName && flags == other.flags; }
};

// Google Test prints a mismatch with this operator; std::dec keeps the hexadecimal setting from
// reaching what the stream prints next.
std::ostream& operator<<(std::ostream& out, const Request& request) {
    return out << "\"" << request.fileName << "\" flags 0x" << std::hex << request.flags << std::dec;
}

// What the recording loader does: which file names load, and how it answers the search flags.
struct LoaderBehaviour {
    bool knowsSearchFlags;
    std::vector<std::string> loadable;
};

// The loader is passed as a plain function that carries no state of its own, so its instructions
// and its record live here. `behaviour` must point to a case before the loader is called.
const LoaderBehaviour* behaviour = nullptr;
std::vector<Request> requests;
// Any distinct non-null value: the result is only compared, never used as a module.
const HMODULE loadedLibrary = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x5A0000));

HMODULE WINAPI RecordingLoader(LPCSTR fileName, HANDLE, DWORD flags) {
    // Recorded before the answer is decided, so that refused attempts count too.
    requests.push_back({fileName, flags});
    // Only requests with flags are refused here; a full-path request comes with flags 0 and goes
    // on to the lookup, which compares names exactly.
    if (flags != 0 && !behaviour->knowsSearchFlags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::vector<std::string>& loadable = behaviour->loadable;
    if (std::find(loadable.begin(), loadable.end(), fileName) == loadable.end()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return loadedLibrary;
}

std::string ProgramFolder() {
    char path[MAX_PATH];
    // The call fills path before the string is built from it, and its result is the length to
    // copy. Cutting after the last backslash keeps the separator.
    const std::string program(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return program.substr(0, program.find_last_of('\\') + 1);
}

std::string SystemFolder() {
    char path[MAX_PATH];
    const std::string folder(path, GetSystemDirectoryA(path, MAX_PATH));
    return folder + "\\";
}

struct LoadCase {
    const char* name;
    LoaderBehaviour loader;
    std::vector<Request> expectedRequests;
    bool loads;
};

TEST(LoadFromProgramOrSystemFolder, AsksOnlyForTheProgramAndSystemFolders) {
    const DWORD searchFlags = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;
    const std::string inProgramFolder = ProgramFolder() + "TRELWDM.dll";
    const std::string inSystemFolder = SystemFolder() + "TRELWDM.dll";
    // The loadable names in the failing cases are chosen to expose a wrong attempt. In the second
    // case both full paths would load if they were tried after the flags were accepted; in the
    // last the bare name would load if it were tried with flags 0.
    const std::vector<LoadCase> cases = {
        {"search flags known, library found", {true, {"TRELWDM.dll"}}, {{"TRELWDM.dll", searchFlags}}, true},
        {"search flags known, library absent: no other attempt",
         {true, {inProgramFolder, inSystemFolder}},
         {{"TRELWDM.dll", searchFlags}},
         false},
        {"search flags rejected: the program folder by full path",
         {false, {inProgramFolder, inSystemFolder}},
         {{"TRELWDM.dll", searchFlags}, {inProgramFolder, 0}},
         true},
        {"search flags rejected, not in the program folder: the system folder by full path",
         {false, {inSystemFolder}},
         {{"TRELWDM.dll", searchFlags}, {inProgramFolder, 0}, {inSystemFolder, 0}},
         true},
        {"search flags rejected, in neither folder: never by bare name",
         {false, {"TRELWDM.dll"}},
         {{"TRELWDM.dll", searchFlags}, {inProgramFolder, 0}, {inSystemFolder, 0}},
         false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        behaviour = &c.loader;
        // Without this, requests of earlier cases would stay in front of this case's and break the
        // comparison, which includes their order.
        requests.clear();
        const HMODULE library = LoadFromProgramOrSystemFolder("TRELWDM.dll", RecordingLoader);
        EXPECT_EQ(library, c.loads ? loadedLibrary : nullptr);
        EXPECT_EQ(requests, c.expectedRequests);
    }
    // The pointer would otherwise outlive the cases it points into.
    behaviour = nullptr;
}

} // namespace
