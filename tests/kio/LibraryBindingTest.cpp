// kio where TRELUSB.dll cannot be used: absent, only in the current folder, of the other bitness, lacking an entry
// point, or no library at all. Each time one line on standard error names the problem as IoBench's message does, in
// the console's words, kio ends with the problem's exit code, and nothing is printed, written or called.
#include "KioTest.h"
#include "SimulatedLibraries.h"
#include "TestFiles.h"

#include "board/UsbLibraryProblem.h"

#include "harness/ProgramProcess.h"

#include "platform/SystemFolders.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

// kio alone in a fresh folder, started from another fresh folder.
class LibraryBinding : public KioTest {
protected:
    void SetUp() override {
        KioTest::SetUp();
        DeleteFileA((board_.Folder() + "TRELUSB.dll").c_str());
    }

    std::string LibraryBesideKio() const { return board_.Folder() + "TRELUSB.dll"; }

    // For each command that needs the library: the problem's line, its exit code, and nothing else happened.
    void ExpectRefused(const platform::LibraryProblem& problem) {
        const std::vector<std::string> programFiles = FilesIn(board_.Folder());
        const std::vector<std::string> currentFiles = FilesIn(currentFolder_.Path());
        for (const wchar_t* arguments : {L"get", L"list", L"set 3=on", L"pulse 3 1s", L"watch"}) {
            SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
            board_.ForgetCalls();
            const KioOutcome outcome = Run(arguments);
            EXPECT_EQ(outcome.ExitCode, static_cast<DWORD>(board::UsbLibraryExitCode(problem.Fault)));
            EXPECT_EQ(outcome.Out, "");
            EXPECT_EQ(outcome.Err, "kio: " + board::UsbLibraryProblemLine(problem, "kio") + "\r\n");
            EXPECT_EQ(board_.Calls(), std::vector<std::string>{}) << "the library is not called";
            EXPECT_EQ(FilesIn(board_.Folder()), programFiles) << "nothing is written beside kio";
            EXPECT_EQ(FilesIn(currentFolder_.Path()), currentFiles) << "nothing is written in the current folder";
        }
    }

    platform::LibraryProblem NotInstalled() const {
        platform::LibraryProblem problem;
        problem.Fault = platform::LibraryFault::NotInstalled;
        problem.SearchedFolders = {board_.Folder().substr(0, board_.Folder().size() - 1), platform::SystemFolder()};
        return problem;
    }
};

TEST_F(LibraryBinding, AbsentLibraryIsNamedWithTheFoldersSearched) {
    ExpectRefused(NotInstalled());
}

TEST_F(LibraryBinding, CopyOnlyInTheCurrentFolderIsNotLoaded) {
    ASSERT_TRUE(harness::CopyFromBesideTestExecutable("TRELUSB.dll", currentFolder_.Path()));
    ExpectRefused(NotInstalled());
}

TEST_F(LibraryBinding, ThirtyTwoBitLibraryAsksForThe32BitKio) {
    const std::string win32Library = harness::WindowsPathOfBuildFile(Win32SimulatedLibrary);
    ASSERT_TRUE(CopyFileA(win32Library.c_str(), LibraryBesideKio().c_str(), FALSE))
        << "the 32-bit build's simulated board is missing at " << win32Library << ": build win32 first (scripts/test "
        << "does)";
    platform::LibraryProblem expected;
    expected.Fault = platform::LibraryFault::OtherBitness;
    expected.LibraryPath = LibraryBesideKio();
    expected.ProgramBits = 64;
    expected.LibraryBits = 32;
    ExpectRefused(expected);
}

TEST_F(LibraryBinding, MissingEntryPointIsNamed) {
    ASSERT_EQ(std::size(IncompleteLibraries), 4u) << "a library lacking each of the four entries";
    for (const IncompleteLibrary& library : IncompleteLibraries) {
        SCOPED_TRACE(std::string("without ") + library.MissingEntry);
        ASSERT_TRUE(
            CopyFileA(harness::WindowsPathOfBuildFile(library.Path).c_str(), LibraryBesideKio().c_str(), FALSE));
        platform::LibraryProblem expected;
        expected.Fault = platform::LibraryFault::EntryMissing;
        expected.LibraryPath = LibraryBesideKio();
        expected.MissingEntries = {library.MissingEntry};
        ExpectRefused(expected);
    }
}

TEST_F(LibraryBinding, FileThatIsNoLibraryIsReportedAsNotLoadable) {
    WriteWholeFile(LibraryBesideKio(), "not a library");
    const KioOutcome outcome = Run(L"get");
    EXPECT_EQ(outcome.ExitCode, 5u);
    EXPECT_EQ(outcome.Out, "");
    const std::string opening = "kio: The USB library " + LibraryBesideKio() + " could not be loaded: ";
    EXPECT_EQ(outcome.Err.substr(0, opening.size()), opening);
    EXPECT_NE(outcome.Err.find("(error "), std::string::npos);
    EXPECT_EQ(LinesOf(outcome.Err).size(), 1u) << "one line";
}

} // namespace
