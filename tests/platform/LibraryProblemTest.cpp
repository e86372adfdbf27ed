// Why a library cannot be used, told from what lies in the searched folders, and the system's words for it.
#include "BuiltLibraries.h"

#include "platform/SafeLibraryLoad.h"
#include "platform/SystemFolders.h"

#include "harness/ProgramProcess.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::LibraryFault;
using platform::LibraryProblem;

void WriteWholeFile(const std::string& path, const std::string& content) {
    // The temporary stream is closed at the end of the statement, so the content is in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Drops the last character without looking at it, so the path passed in must end with a separator.
std::string WithoutTrailingSeparator(const std::string& folder) {
    return folder.substr(0, folder.size() - 1);
}

enum Content { Nothing, Win64Library, Win32Library, Text };

// Puts the chosen content into the folder as TRELUSB.dll; Nothing leaves the folder untouched. The
// folder must end with a separator, as the file name is simply appended. A failed copy ends this
// function and marks the test as failed, but the calling test runs on.
void Place(Content content, const std::string& folder) {
    const std::string target = folder + "TRELUSB.dll";
    if (content == Win64Library || content == Win32Library) {
        const char* built = content == Win64Library ? Win64SimulatedLibrary : Win32SimulatedLibrary;
        ASSERT_TRUE(CopyFileA(harness::WindowsPathOfBuildFile(built).c_str(), target.c_str(), FALSE))
            << built << ": build win32 first (scripts/test does)";
    } else if (content == Text) {
        WriteWholeFile(target, "not a library");
    }
}

// One arrangement of two searched folders, with the diagnosis expected from it. No library is
// loaded in these cases.
struct DiagnosisCase {
    const char* label;
    Content first;
    Content second;
    // Handed to the diagnosis as the error a failed load would have left behind.
    DWORD loadError;
    LibraryFault fault;
    // 1 or 2: the folder whose library the problem names; 0: none.
    int namedFolder;
    // 0 where no bitness is expected in the answer, which includes the library of the right
    // bitness that the system refused.
    int libraryBits;
};

// The folders are examined in order and the first one holding a file of that name settles the
// fault. With text in the first and a good library in the second, the answer is NotLoadable and
// names the first folder's file.
TEST(LibraryProblem, TheFirstFolderHoldingTheLibraryTellsWhy) {
    const DiagnosisCase cases[] = {
        {"nowhere: not installed, with the folders searched", Nothing, Nothing, ERROR_MOD_NOT_FOUND,
         LibraryFault::NotInstalled, 0, 0},
        {"a 32-bit library in the second folder", Nothing, Win32Library, ERROR_BAD_EXE_FORMAT,
         LibraryFault::OtherBitness, 2, 32},
        {"no library in the first folder, a good one in the second: the first was met", Text, Win64Library,
         ERROR_BAD_EXE_FORMAT, LibraryFault::NotLoadable, 1, 0},
        {"a library of this bitness that the system refused", Win64Library, Nothing, ERROR_ACCESS_DENIED,
         LibraryFault::NotLoadable, 1, 0},
    };
    for (const DiagnosisCase& c : cases) {
        SCOPED_TRACE(c.label);
        harness::TempFolder first("lp1");
        harness::TempFolder second("lp2");
        Place(c.first, first.Path());
        Place(c.second, second.Path());
        // The searched folders are passed without their trailing separator, while the expected
        // library path below is built from the paths that still have it.
        const std::vector<std::string> folders = {WithoutTrailingSeparator(first.Path()),
                                                  WithoutTrailingSeparator(second.Path())};

        const LibraryProblem problem = platform::DiagnoseLoadFailure("TRELUSB.dll", folders, c.loadError);
        EXPECT_EQ(problem.Fault, c.fault);
        EXPECT_EQ(problem.ProgramBits, 64);
        EXPECT_EQ(problem.LibraryBits, c.libraryBits);
        // The list of folders is expected only when the library was found in none of them;
        // otherwise LibraryPath tells where it was met.
        EXPECT_EQ(problem.SearchedFolders, c.namedFolder == 0 ? folders : std::vector<std::string>{});
        // The file name is appended to whichever folder the inner choice gives; for namedFolder 0
        // the whole path stays empty.
        const std::string named =
            c.namedFolder == 0 ? "" : (c.namedFolder == 1 ? first.Path() : second.Path()) + "TRELUSB.dll";
        EXPECT_EQ(problem.LibraryPath, named);
        const bool notLoadable = c.fault == LibraryFault::NotLoadable;
        // The system's words belong to NotLoadable alone; the other two faults are explained
        // without them.
        EXPECT_EQ(problem.SystemError, notLoadable ? platform::SystemErrorText(c.loadError, "TRELUSB.dll") : "");
        EXPECT_TRUE(problem.MissingEntries.empty());
    }
}

TEST(LibraryProblem, SystemErrorTextNamesTheFileWhereTheSystemLeavesAPlaceAndEndsWithTheNumber) {
    // The system's text for this error holds the placeholder %1, which has to be replaced by the
    // file name.
    const std::string badFormat = platform::SystemErrorText(ERROR_BAD_EXE_FORMAT, "TRELUSB.dll");
    EXPECT_NE(badFormat.find("TRELUSB.dll"), std::string::npos) << badFormat;
    EXPECT_EQ(badFormat.find("%1"), std::string::npos) << badFormat;
    const std::string number = " (error 193)";
    // Keeps the subtractions below from wrapping around when the text is too short to have
    // anything before the number.
    ASSERT_GT(badFormat.size(), number.size());
    EXPECT_EQ(badFormat.substr(badFormat.size() - number.size()), number);
    const char beforeNumber = badFormat[badFormat.size() - number.size() - 1];
    EXPECT_TRUE(beforeNumber != '.' && beforeNumber != '\n' && beforeNumber != '\r' && beforeNumber != ' ')
        << "the system's full stop and line end go: " << badFormat;

    // 0x2000FFFF has bit 29 set, which Windows reserves for codes defined by applications. Without
    // a text there is no leading space before the bracket either; 536936447 is the same number in
    // decimal.
    EXPECT_EQ(platform::SystemErrorText(0x2000FFFF, "TRELUSB.dll"), "(error 536936447)")
        << "an error the system has no text for";
}

// A result carries either a module or a problem, and the three loads here cover a library found,
// one that is nowhere, and a file that is no library.
TEST(LibraryProblem, LoadingTellsWhyOrGivesTheLibrary) {
    const platform::LoadedLibrary system = platform::LoadLibraryOrTellWhy("kernel32.dll");
    EXPECT_NE(system.Module, nullptr) << "from the system folder";
    EXPECT_FALSE(system.Problem.has_value());

    const platform::LoadedLibrary absent = platform::LoadLibraryOrTellWhy("PlatformAbsent.dll");
    EXPECT_EQ(absent.Module, nullptr);
    ASSERT_TRUE(absent.Problem.has_value());
    EXPECT_EQ(absent.Problem->Fault, LibraryFault::NotInstalled);
    EXPECT_EQ(absent.Problem->SearchedFolders, platform::LibrarySearchFolders());

    const std::string besideProgram = harness::BesideTestExecutable("PlatformText.dll");
    WriteWholeFile(besideProgram, "not a library");
    const platform::LoadedLibrary text = platform::LoadLibraryOrTellWhy("PlatformText.dll");
    // Deleted before the first check, so that a failing assertion cannot leave the file beside the
    // test executable.
    DeleteFileA(besideProgram.c_str());
    EXPECT_EQ(text.Module, nullptr);
    ASSERT_TRUE(text.Problem.has_value());
    EXPECT_EQ(text.Problem->Fault, LibraryFault::NotLoadable);
    // Compared without regard to letter case, since two spellings of a Windows path may differ in
    // that alone.
    EXPECT_EQ(lstrcmpiA(text.Problem->LibraryPath.c_str(), besideProgram.c_str()), 0) << text.Problem->LibraryPath;
    EXPECT_NE(text.Problem->SystemError.find("(error "), std::string::npos) << text.Problem->SystemError;
}

TEST(LibraryProblem, MissingEntriesNameTheLoadedLibrary) {
    // GetModuleHandleA does not raise the module's reference count, so there is nothing to free
    // afterwards.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const LibraryProblem problem = platform::EntryMissingProblem(kernel, "kernel32.dll", {"First", "Second"});
    EXPECT_EQ(problem.Fault, LibraryFault::EntryMissing);
    EXPECT_EQ(problem.LibraryPath, platform::ModulePath(kernel));
    EXPECT_EQ(problem.MissingEntries, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(problem.ProgramBits, 64);
}

} // namespace
