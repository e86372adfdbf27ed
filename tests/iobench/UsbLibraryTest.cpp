// Where the library is looked for, and the loading by full path that stands in where Windows does not understand the
// flags that restrict the search.
#include "UsbLibrary.h"
#include "SimulatedBoard.h"

#include "harness/ProgramProcess.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The test folders' paths end in a backslash, so that a file name can be appended directly, while
// the search folders are given without one.
std::string WithoutTrailingSeparator(std::string folder) {
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

// For a null module Windows gives the path of the running program, so the result says something
// about a library only when one was loaded.
std::string ModulePath(HMODULE module) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    return path;
}

TEST(UsbLibrary, SearchesTheProgramsFolderThenTheSystemFolder) {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(UsbLibrarySearchFolders(),
              (std::vector<std::string>{WithoutTrailingSeparator(harness::BesideTestExecutable("")), system}));
}

enum Content { Nothing, Library, Text };

// Says what lies under the library's name in the two search folders and in the current folder, and
// which of them must win.
struct LoadCase {
    const char* label;
    Content first;
    Content second;
    Content current;
    // 1 or 2: the folder whose library is loaded; 0: none is.
    int loadedFrom;
};

// Puts TRELUSB.dll into a folder: the simulated library, or a text file of that name.
void Place(Content content, const std::string& folder) {
    if (content == Library)
        harness::CopyFromBesideTestExecutable("TRELUSB.dll", folder);
    else if (content == Text)
        WriteWholeFile(folder + "TRELUSB.dll", "not a library");
}

// The fourth case sets the rule for a bad file: a text file in the first folder ends the search
// with null, even though the second folder holds a good library.
TEST(UsbLibrary, LoadingByFullPathTakesTheFirstFolderThatHasTheLibraryAndNeverTheCurrentFolder) {
    const LoadCase cases[] = {
        {"in the first folder", Library, Library, Library, 1},
        {"in the second folder only", Nothing, Library, Library, 2},
        {"in the current folder only", Nothing, Nothing, Library, 0},
        {"the first folder's file is no library", Text, Library, Nothing, 0},
        {"nowhere", Nothing, Nothing, Nothing, 0},
    };
    // The current folder belongs to the whole process, so it is put back right after each load,
    // before the checks and before the temporary folders go.
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        harness::TempFolder first("ld1");
        harness::TempFolder second("ld2");
        harness::TempFolder current("ldc");
        Place(c.first, first.Path());
        Place(c.second, second.Path());
        Place(c.current, current.Path());
        SetCurrentDirectoryA(current.Path().c_str());

        HMODULE module =
            LoadUsbLibraryFrom({WithoutTrailingSeparator(first.Path()), WithoutTrailingSeparator(second.Path())});
        SetCurrentDirectoryA(previous);
        if (c.loadedFrom == 0) {
            EXPECT_EQ(module, nullptr) << "loaded " << ModulePath(module);
        } else {
            const std::string& folder = c.loadedFrom == 1 ? first.Path() : second.Path();
            // The comparison ignores case because Windows paths do.
            EXPECT_EQ(lstrcmpiA(ModulePath(module).c_str(), (folder + "TRELUSB.dll").c_str()), 0)
                << "loaded " << ModulePath(module);
        }
        // Windows does not delete the file of a loaded library, so it must be released before the
        // temporary folders are removed at the end of the round.
        if (module)
            FreeLibrary(module);
    }
}

} // namespace
