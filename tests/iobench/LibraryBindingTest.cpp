// IoBench started as a real process where TRELUSB.dll cannot be used: absent, only in the current folder, of the
// other bitness, lacking an entry point, or no library at all. Each time one error box names the problem, the
// program ends with the problem's exit code once the box is answered, and nothing has been written.
#include "IoBenchTest.h"
#include "ShownMessageBox.h"
#include "SimulatedLibraries.h"

#include "board/UsbLibraryProblem.h"

#include "harness/ProgramProcess.h"
#include "harness/TempFolder.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

std::string WithoutTrailingSeparator(const std::string& folder) {
    return folder.substr(0, folder.size() - 1);
}

std::string SystemFolder() {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    return system;
}

// IoBench in a fresh folder of its own, started from another fresh folder as its current folder.
class LibraryBinding : public IoBenchTest {
protected:
    void SetUp() override {
        IoBenchTest::SetUp();
        ASSERT_TRUE(harness::CopyFromBesideTestExecutable("IoBench.exe", programFolder_.Path()));
    }

    std::string ProgramPath() const { return programFolder_.Path() + "IoBench.exe"; }
    std::string LibraryBesideProgram() const { return programFolder_.Path() + "TRELUSB.dll"; }

    void PutLibrary(const std::string& source, const std::string& target) {
        ASSERT_TRUE(CopyFileA(source.c_str(), target.c_str(), FALSE)) << source;
    }

    struct Outcome {
        ShownMessageBox box;
        bool ended = false;
        DWORD exitCode = 0;
    };

    // Starts the program, reads its message box, answers it, and waits for the end. The board's call log is
    // forgotten first, so that any call the program makes shows.
    Outcome Run() {
        board_.ForgetCalls();
        Outcome outcome;
        harness::ProgramProcess program(harness::Quoted(ProgramPath()), currentFolder_.Path());
        EXPECT_TRUE(program.Started());
        HWND box = program.WaitForWindow("#32770", nullptr, 20000);
        EXPECT_NE(box, nullptr) << "no message box";
        if (box) {
            outcome.box = ReadMessageBox(box);
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        outcome.ended = program.WaitForExit(20000);
        outcome.exitCode = program.ExitCode();
        return outcome;
    }

    // One error box with the expected text, the fault's exit code after it, and nothing written or called.
    void ExpectRefused(const Outcome& outcome, const std::string& expectedText, platform::LibraryFault fault) {
        EXPECT_EQ(outcome.box.Caption, "IoBench");
        EXPECT_EQ(outcome.box.Text, expectedText);
        EXPECT_GT(outcome.box.IconRedShare, 0.2) << "the error icon";
        EXPECT_TRUE(outcome.ended) << "the program ends once its one box is answered";
        EXPECT_EQ(outcome.exitCode, static_cast<DWORD>(board::UsbLibraryExitCode(fault)));
        EXPECT_EQ(FilesInFolder(programFolder_.Path()), programFiles_) << "nothing is written beside the program";
        EXPECT_EQ(FilesInFolder(currentFolder_.Path()), currentFiles_) << "nothing is written in the current folder";
        EXPECT_FALSE(NamesKeyExists());
        EXPECT_TRUE(board_.Calls().empty()) << "the library is not called";
    }

    // What the folders hold before the run, to compare with after it.
    void NoteFiles() {
        programFiles_ = FilesInFolder(programFolder_.Path());
        currentFiles_ = FilesInFolder(currentFolder_.Path());
    }

    platform::LibraryProblem NotInstalled() const {
        platform::LibraryProblem problem;
        problem.Fault = platform::LibraryFault::NotInstalled;
        problem.SearchedFolders = {WithoutTrailingSeparator(programFolder_.Path()), SystemFolder()};
        return problem;
    }

    harness::TempFolder programFolder_{"iop"};
    harness::TempFolder currentFolder_{"ioc"};
    std::vector<std::string> programFiles_;
    std::vector<std::string> currentFiles_;
};

TEST_F(LibraryBinding, AbsentLibraryIsNamedWithTheFoldersSearched) {
    NoteFiles();
    Outcome outcome = Run();
    ExpectRefused(outcome, board::UsbLibraryProblemText(NotInstalled(), "IoBench"),
                  platform::LibraryFault::NotInstalled);
    EXPECT_NE(outcome.box.Text.find("TRELUSB.dll"), std::string::npos);
    EXPECT_NE(outcome.box.Text.find(WithoutTrailingSeparator(programFolder_.Path())), std::string::npos);
}

TEST_F(LibraryBinding, CopyOnlyInTheCurrentFolderIsNotLoaded) {
    PutLibrary(harness::BesideTestExecutable("TRELUSB.dll"), currentFolder_.Path() + "TRELUSB.dll");
    NoteFiles();
    ExpectRefused(Run(), board::UsbLibraryProblemText(NotInstalled(), "IoBench"), platform::LibraryFault::NotInstalled);
}

TEST_F(LibraryBinding, ThirtyTwoBitLibraryBesideTheSixtyFourBitProgramAsksForThe32BitBuild) {
    const std::string win32Library = harness::WindowsPathOfBuildFile(Win32SimulatedLibrary);
    ASSERT_NE(GetFileAttributesA(win32Library.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the 32-bit build's simulated board is missing at " << win32Library
        << ": build win32 first (scripts/test does)";
    PutLibrary(win32Library, LibraryBesideProgram());
    NoteFiles();

    platform::LibraryProblem expected;
    expected.Fault = platform::LibraryFault::OtherBitness;
    expected.LibraryPath = LibraryBesideProgram();
    expected.ProgramBits = 64;
    expected.LibraryBits = 32;
    Outcome outcome = Run();
    ExpectRefused(outcome, board::UsbLibraryProblemText(expected, "IoBench"), platform::LibraryFault::OtherBitness);
    EXPECT_NE(outcome.box.Text.find("This is the 64-bit IoBench"), std::string::npos);
    EXPECT_NE(outcome.box.Text.find("Use the 32-bit IoBench instead"), std::string::npos);
}

TEST_F(LibraryBinding, MissingEntryPointIsNamed) {
    ASSERT_EQ(std::size(IncompleteLibraries), 4u) << "a library lacking each of the four entries";
    for (const IncompleteLibrary& library : IncompleteLibraries) {
        SCOPED_TRACE(std::string("without ") + library.MissingEntry);
        PutLibrary(harness::WindowsPathOfBuildFile(library.Path), LibraryBesideProgram());
        NoteFiles();

        platform::LibraryProblem expected;
        expected.Fault = platform::LibraryFault::EntryMissing;
        expected.LibraryPath = LibraryBesideProgram();
        expected.MissingEntries = {library.MissingEntry};
        Outcome outcome = Run();
        ExpectRefused(outcome, board::UsbLibraryProblemText(expected, "IoBench"), platform::LibraryFault::EntryMissing);
        EXPECT_NE(outcome.box.Text.find(library.MissingEntry), std::string::npos);
    }
}

TEST_F(LibraryBinding, FileThatIsNoLibraryIsReportedAsNotLoadable) {
    WriteWholeFile(LibraryBesideProgram(), "not a library");
    NoteFiles();
    Outcome outcome = Run();
    const std::string opening = "The USB library " + LibraryBesideProgram() + " could not be loaded: ";
    EXPECT_EQ(outcome.box.Text.substr(0, opening.size()), opening);
    EXPECT_NE(outcome.box.Text.find("(error "), std::string::npos);
    ExpectRefused(outcome, outcome.box.Text, platform::LibraryFault::NotLoadable);
}

} // namespace
