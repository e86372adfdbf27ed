// Where the safe loader looks for a library: which loads it asks of the system's loader (recorded by a loader of our
// own that loads nothing), and what the system's own loader then takes from real folders.
#include "BuiltLibraries.h"

#include "platform/SafeLibraryLoad.h"
#include "platform/SystemFolders.h"

#include "harness/ProgramProcess.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::ProgramAndSystemFolderSearch;

void WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// An empty path, or one without a final backslash, comes back unchanged.
std::string WithoutTrailingSeparator(std::string folder) {
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

// The order of the two folders is part of the comparison. GetSystemDirectoryA gives its path
// without a final backslash, so only the program's folder needs trimming.
TEST(SafeLibraryLoad, SearchesTheProgramsFolderThenTheSystemFolder) {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(platform::LibrarySearchFolders(),
              (std::vector<std::string>{WithoutTrailingSeparator(harness::BesideTestExecutable("")), system}));
}

// One call received by the recording loader. The file name shows whether the library was asked for
// by bare name or by full path.
struct Request {
    std::string fileName;
    DWORD flags;
    // Lets whole lists of requests be compared, so a missing, extra or reordered call fails a
    // case. The names have to match in letter case too.
    bool operator==(const Request& other) const { return fileName == other.fileName && flags == other.flags; }
};

// Used by GoogleTest to print requests when a comparison fails. The stream is set back to decimal
// so that later numbers are not printed in hexadecimal.
std::ostream& operator<<(std::ostream& out, const Request& request) {
    return out << "\"" << request.fileName << "\" flags 0x" << std::hex << request.flags << std::dec;
}

// What the recording loader does: whether it knows the search flags, and which file names it loads. Any other name
// fails as missing, or as no library when `refused` lists it.
struct LoaderBehaviour {
    // False plays a system that rejects the search flags with ERROR_INVALID_PARAMETER.
    bool knowsSearchFlags;
    std::vector<std::string> loadable;
    std::vector<std::string> refused;
};

// Kept outside the loader because its signature has no room for a context argument. It points into
// the case being run, so that case must outlive the load.
const LoaderBehaviour* behaviour = nullptr;
std::vector<Request> requests;
// Any distinct non-null value: the result is only compared, never used as a module.
const HMODULE loadedLibrary = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x5A0000));

bool Lists(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Stands in for the system's loader. The request is recorded before anything is decided, so
// rejected and failing calls appear in the list as well. A name in neither list fails with
// ERROR_MOD_NOT_FOUND, as a missing file would.
HMODULE WINAPI RecordingLoader(LPCSTR fileName, HANDLE, DWORD flags) {
    requests.push_back({fileName, flags});
    // One shared bit is enough, so a request with just part of the combined flags is rejected too.
    // The flags are judged before the name: a rejected request fails even when its name is listed
    // as loadable.
    if ((flags & ProgramAndSystemFolderSearch) && !behaviour->knowsSearchFlags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (Lists(behaviour->loadable, fileName))
        return loadedLibrary;
    SetLastError(Lists(behaviour->refused, fileName) ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
    return nullptr;
}

// A loader's behaviour, the exact calls expected of the code under test, and whether it should
// return a library in the end.
struct LoadCase {
    const char* name;
    LoaderBehaviour loader;
    std::vector<Request> expectedRequests;
    bool loads;
};

// Runs the same load once per case against the recording loader. The files a case depends on must
// already be in place, since this function prepares only the loader's state.
void RunLoadCases(const std::vector<LoadCase>& cases, const std::function<HMODULE()>& load) {
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        behaviour = &c.loader;
        // Drops the calls of the case before, which would otherwise be counted against this one.
        requests.clear();
        const HMODULE library = load();
        // Read straight after the load, before another system call can replace the error.
        const DWORD error = GetLastError();
        EXPECT_EQ(library, c.loads ? loadedLibrary : nullptr);
        if (!library) {
            EXPECT_NE(error, 0u) << "the reason is left for GetLastError";
        }
        EXPECT_EQ(requests, c.expectedRequests);
    }
    // The cases may be gone once this returns, so no pointer into them is kept.
    behaviour = nullptr;
}

// A file of this name lies beside the test executable while a case runs; no folder of the system holds one.
const char* const ProbeName = "PlatformProbe.dll";

// The fallback depends on a real file: with the probe beside the program a second request by full
// path follows the rejected one, and with the file deleted the rejected request stays the last.
TEST(SafeLibraryLoad, AsksOnlyForTheProgramAndSystemFoldersAndWithoutTheFlagsTakesTheProgramFoldersFile) {
    const std::string besideProgram = harness::BesideTestExecutable(ProbeName);
    WriteWholeFile(besideProgram, "any content: the recording loader loads nothing");
    // The loader's lists are set to expose a wrong attempt. In the second case the full path would
    // load, so asking for it would show. In the last the bare name is loadable, so a retry by bare
    // name without the flags would return a library where none is expected.
    const std::vector<LoadCase> cases = {
        {"search flags known, library found",
         {true, {ProbeName}, {}},
         {{ProbeName, ProgramAndSystemFolderSearch}},
         true},
        {"search flags known, library absent: no other attempt",
         {true, {besideProgram}, {}},
         {{ProbeName, ProgramAndSystemFolderSearch}},
         false},
        {"search flags rejected: the program folder's file by full path, the library's folder searched first for "
         "its own dependencies",
         {false, {besideProgram}, {}},
         {{ProbeName, ProgramAndSystemFolderSearch}, {besideProgram, LOAD_WITH_ALTERED_SEARCH_PATH}},
         true},
        {"search flags rejected, the file is no library: nothing else is tried",
         {false, {ProbeName}, {besideProgram}},
         {{ProbeName, ProgramAndSystemFolderSearch}, {besideProgram, LOAD_WITH_ALTERED_SEARCH_PATH}},
         false},
    };
    RunLoadCases(cases, [] { return platform::LoadFromProgramOrSystemFolder(ProbeName, RecordingLoader); });
    // Has to happen before the next list, whose case needs the file to be in neither folder.
    DeleteFileA(besideProgram.c_str());

    const std::vector<LoadCase> nowhere = {
        {"search flags rejected, in neither folder: never by bare name",
         {false, {ProbeName}, {}},
         {{ProbeName, ProgramAndSystemFolderSearch}},
         false},
    };
    RunLoadCases(nowhere, [] { return platform::LoadFromProgramOrSystemFolder(ProbeName, RecordingLoader); });
}

// A file in the first folder settles the matter even when it cannot be loaded, while a folder of
// that name is passed over and the search goes on.
TEST(SafeLibraryLoad, ByFullPathTheFirstFolderHoldingTheFileDecides) {
    harness::TempFolder first("lf1");
    harness::TempFolder second("lf2");
    const std::string inFirst = first.Path() + ProbeName;
    const std::string inSecond = second.Path() + ProbeName;
    const std::vector<std::string> folders = {WithoutTrailingSeparator(first.Path()),
                                              WithoutTrailingSeparator(second.Path())};
    // The first folder can hold a file or a folder of the probe's name, not both, as they would
    // share one path.
    struct FolderCase {
        LoadCase load;
        bool fileInFirst;
        bool folderInFirst;
        bool fileInSecond;
    };
    // Most of these loaders would accept the second folder's file, so the list of requests is what
    // shows whether it was wrongly asked for. The last one would accept the bare name, and still
    // no request may reach it.
    const FolderCase cases[] = {
        {{"in both: the first", {true, {inFirst, inSecond}, {}}, {{inFirst, LOAD_WITH_ALTERED_SEARCH_PATH}}, true},
         true,
         false,
         true},
        {{"in the second only", {true, {inFirst, inSecond}, {}}, {{inSecond, LOAD_WITH_ALTERED_SEARCH_PATH}}, true},
         false,
         false,
         true},
        {{"a folder of the file's name in the first is no file",
          {true, {inFirst, inSecond}, {}},
          {{inSecond, LOAD_WITH_ALTERED_SEARCH_PATH}},
          true},
         false,
         true,
         true},
        {{"the first's file is no library: the second is not tried",
          {true, {inSecond}, {inFirst}},
          {{inFirst, LOAD_WITH_ALTERED_SEARCH_PATH}},
          false},
         true,
         false,
         true},
        {{"in neither: nothing is asked of the loader", {true, {ProbeName}, {}}, {}, false}, false, false, false},
    };
    for (const FolderCase& c : cases) {
        // The case before may have left a file or a folder at this path, so both removals are
        // tried; the one that does not fit fails without effect.
        DeleteFileA(inFirst.c_str());
        RemoveDirectoryA(inFirst.c_str());
        DeleteFileA(inSecond.c_str());
        if (c.fileInFirst)
            WriteWholeFile(inFirst, "first");
        if (c.folderInFirst)
            CreateDirectoryA(inFirst.c_str(), nullptr);
        if (c.fileInSecond)
            WriteWholeFile(inSecond, "second");
        // The list holding the case lives until the call returns, which covers the time the
        // recording loader reads from it.
        RunLoadCases({c.load}, [&] { return platform::LoadFromFolders(ProbeName, folders, RecordingLoader); });
    }
    RemoveDirectoryA(inFirst.c_str());
}

TEST(SafeLibraryLoad, ASystemLibraryIsAskedForInTheSystemFolderOnlyAndWithoutTheFlagByItsFullPathThere) {
    const std::string inSystem = platform::PathInFolder(platform::SystemFolder(), "oleacc.dll");
    // The fallback by full path is expected to find this file, so without it the cases below would
    // fail for the wrong reason.
    ASSERT_TRUE(platform::FileExists(inSystem));
    // When the flag is known, a refusal is final and one request is expected. When it is rejected,
    // the same library is asked for again by its path in the system folder, such as the system
    // folder's path followed by oleacc.dll.
    const std::vector<LoadCase> cases = {
        {"search flag known", {true, {"oleacc.dll"}, {}}, {{"oleacc.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}}, true},
        {"search flag known, the system refuses: no other attempt",
         {true, {}, {}},
         {{"oleacc.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}},
         false},
        {"search flag rejected: the system folder's file by full path",
         {false, {inSystem}, {}},
         {{"oleacc.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}, {inSystem, LOAD_WITH_ALTERED_SEARCH_PATH}},
         true},
    };
    RunLoadCases(cases, [] { return platform::LoadSystemLibrary("oleacc.dll", RecordingLoader); });

    // A file of that name beside the program is never taken, with the flag or without it.
    const std::string besideProgram = harness::BesideTestExecutable(ProbeName);
    WriteWholeFile(besideProgram, "any content: the recording loader loads nothing");
    // The loader would accept the file beside the program, so a search reaching that folder would
    // show up both as a second request and as a loaded library.
    const std::vector<LoadCase> besideOnly = {
        {"search flag rejected, beside the program only",
         {false, {besideProgram}, {}},
         {{ProbeName, LOAD_LIBRARY_SEARCH_SYSTEM32}},
         false},
    };
    RunLoadCases(besideOnly, [] { return platform::LoadSystemLibrary(ProbeName, RecordingLoader); });
    DeleteFileA(besideProgram.c_str());

    // From here on the system's own loader is used, and the module's path proves which folder the
    // library came from.
    HMODULE loaded = platform::LoadSystemLibrary("oleacc.dll");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(lstrcmpiA(platform::ModulePath(loaded).c_str(), inSystem.c_str()), 0) << platform::ModulePath(loaded);
    // Gives back the reference that the successful load above added.
    FreeLibrary(loaded);
}

// The simulated library with its import of the C runtime renamed to `dependency` (a name of the same length).
std::string LibraryImporting(const std::string& dependency) {
    // Opened as binary so that no byte of the image is changed by line-end translation.
    std::ifstream in(harness::WindowsPathOfBuildFile(Win64SimulatedLibrary), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Ten characters and the terminating zero, so the search finds a complete name.
    const std::string runtime("msvcrt.dll\0", 11);
    const size_t at = bytes.find(runtime);
    // An equal length keeps every offset in the image valid and leaves the terminating zero where
    // it was. With another length, or when the name is not found, the library comes back
    // unchanged.
    if (at != std::string::npos && dependency.size() == runtime.size() - 1)
        bytes.replace(at, dependency.size(), dependency);
    return bytes;
}

// Before asking the system's loader, the code under test has to find the library's dependencies
// beside it or in the system folder. A dependency in neither place leaves the list of requests
// empty, even though the recording loader would accept the library.
TEST(SafeLibraryLoad, ByFullPathALibraryWhoseDependencyTheSearchWouldSeekInTheCurrentFolderIsNotLoaded) {
    harness::TempFolder folder("ldp");
    const std::string library = folder.Path() + "TRELUSB.dll";
    const std::string dependency = folder.Path() + "kvnone.dll";
    struct DependencyCase {
        LoadCase load;
        // The library's content, and the dependency's beside it (none when empty).
        std::string libraryContent;
        std::string dependencyContent;
    };
    // The check must follow dependencies of dependencies: in the fourth case kvnone.dll is there,
    // but it imports kvgone.dll, which is not, so nothing is loaded. In the last case kvnone.dll
    // imports itself, and the check must end rather than go round for ever.
    const DependencyCase cases[] = {
        {{"its dependencies in the system folder",
          {true, {library}, {}},
          {{library, LOAD_WITH_ALTERED_SEARCH_PATH}},
          true},
         LibraryImporting("msvcrt.dll"),
         ""},
        {{"a dependency in neither folder: the loader is not asked", {true, {library}, {}}, {}, false},
         LibraryImporting("kvnone.dll"),
         ""},
        {{"the dependency beside it", {true, {library}, {}}, {{library, LOAD_WITH_ALTERED_SEARCH_PATH}}, true},
         LibraryImporting("kvnone.dll"),
         LibraryImporting("msvcrt.dll")},
        {{"the dependency beside it imports one that is nowhere", {true, {library}, {}}, {}, false},
         LibraryImporting("kvnone.dll"),
         LibraryImporting("kvgone.dll")},
        {{"the dependency beside it imports itself",
          {true, {library}, {}},
          {{library, LOAD_WITH_ALTERED_SEARCH_PATH}},
          true},
         LibraryImporting("kvnone.dll"),
         LibraryImporting("kvnone.dll")},
    };
    for (const DependencyCase& c : cases) {
        WriteWholeFile(library, c.libraryContent);
        // A dependency left by the case before would make a case that expects none find one.
        DeleteFileA(dependency.c_str());
        if (!c.dependencyContent.empty())
            WriteWholeFile(dependency, c.dependencyContent);
        RunLoadCases({c.load}, [&] {
            return platform::LoadFromFolders("TRELUSB.dll", {WithoutTrailingSeparator(folder.Path())}, RecordingLoader);
        });
    }
    DeleteFileA(dependency.c_str());
    DeleteFileA(library.c_str());
}

TEST(SafeLibraryLoad, LoadingByFullPathLeavesTheProcesssLibraryFolderAsItWas) {
    // A folder set for the whole process belongs to the program; the loader never changes it.
    harness::TempFolder chosen("ldd");
    // This setting holds for the whole process, so it must be taken back before other tests run.
    ASSERT_TRUE(SetDllDirectoryA(chosen.Path().c_str()));
    // Nothing is loadable here; what counts is the state of the process after the attempt, not its
    // result.
    const LoaderBehaviour loader{true, {}, {}};
    behaviour = &loader;
    const std::string besideProgram = harness::BesideTestExecutable(ProbeName);
    WriteWholeFile(besideProgram, "any content");
    platform::LoadFromFolders(ProbeName, {WithoutTrailingSeparator(harness::BesideTestExecutable(""))},
                              RecordingLoader);
    DeleteFileA(besideProgram.c_str());
    behaviour = nullptr;
    char folder[MAX_PATH] = {};
    // Read before the reset below, which would wipe out the value to be checked.
    GetDllDirectoryA(MAX_PATH, folder);
    // Null brings back the default search order for the tests that follow.
    SetDllDirectoryA(nullptr);
    EXPECT_EQ(std::string(folder), chosen.Path());
}

// What a folder holds under the library's name in the tests with the system's own loader.
enum Content { Nothing, Library, Text };

// Puts TRELUSB.dll into a folder: the simulated library, or a text file of that name.
void Place(Content content, const std::string& folder) {
    if (content == Library)
        CopyFileA(harness::WindowsPathOfBuildFile(Win64SimulatedLibrary).c_str(), (folder + "TRELUSB.dll").c_str(),
                  FALSE);
    else if (content == Text)
        WriteWholeFile(folder + "TRELUSB.dll", "not a library");
}

// The contents of the two searched folders and of the current folder, which is never passed to the
// loader, with the folder the library should come from.
struct RealLoadCase {
    const char* label;
    Content first;
    Content second;
    Content current;
    // 1 or 2: the folder whose library is loaded; 0: none is.
    int loadedFrom;
};

TEST(SafeLibraryLoad, TheSystemsLoaderByFullPathTakesTheFirstFolderThatHasTheLibraryAndNeverTheCurrentFolder) {
    // The current folder holds a good library in the first three cases, to tempt the loader. In
    // the third it is the sole copy and nothing may be loaded. In the fourth the first folder's
    // text file ends the search, although the second folder has a good library.
    const RealLoadCase cases[] = {
        {"in the first folder", Library, Library, Library, 1},
        {"in the second folder only", Nothing, Library, Library, 2},
        {"in the current folder only", Nothing, Nothing, Library, 0},
        {"the first folder's file is no library", Text, Library, Nothing, 0},
        {"nowhere", Nothing, Nothing, Nothing, 0},
    };
    // The current folder belongs to the whole process, so it is remembered here and put back after
    // each load.
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    for (const RealLoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        harness::TempFolder first("ld1");
        harness::TempFolder second("ld2");
        harness::TempFolder current("ldc");
        Place(c.first, first.Path());
        Place(c.second, second.Path());
        Place(c.current, current.Path());
        SetCurrentDirectoryA(current.Path().c_str());

        HMODULE module = platform::LoadFromFolders(
            "TRELUSB.dll", {WithoutTrailingSeparator(first.Path()), WithoutTrailingSeparator(second.Path())});
        // Put back before the checks and before the temporary folders go out of scope, since
        // Windows does not delete a folder that is a process's current one.
        SetCurrentDirectoryA(previous);
        if (c.loadedFrom == 0) {
            EXPECT_EQ(module, nullptr) << "loaded " << platform::ModulePath(module);
        } else {
            const std::string& folder = c.loadedFrom == 1 ? first.Path() : second.Path();
            EXPECT_EQ(lstrcmpiA(platform::ModulePath(module).c_str(), (folder + "TRELUSB.dll").c_str()), 0)
                << "loaded " << platform::ModulePath(module);
        }
        // Windows does not delete the file of a loaded library, so the module is released while
        // the temporary folders still exist. It also keeps one case's library from staying loaded
        // during the next.
        if (module)
            FreeLibrary(module);
    }
}

} // namespace
