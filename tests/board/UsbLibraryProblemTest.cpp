// What a program tells its user when the board's USB library cannot be used, and the exit code of each case.
#include "board/UsbLibraryProblem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using platform::LibraryFault;
using platform::LibraryProblem;

// Fills in just the fault and the folders. The order of the folders matters, because the expected
// texts list them in the order given here.
LibraryProblem NotInstalled(std::vector<std::string> folders) {
    LibraryProblem problem;
    problem.Fault = LibraryFault::NotInstalled;
    problem.SearchedFolders = std::move(folders);
    return problem;
}

// The program's bitness comes first and the library's second, and both are plain ints, so swapped
// arguments would still compile. OtherBitness(64, 32) stands for a 64-bit program that met a
// 32-bit library.
LibraryProblem OtherBitness(int programBits, int libraryBits) {
    LibraryProblem problem;
    problem.Fault = LibraryFault::OtherBitness;
    problem.LibraryPath = "C:\\Bench\\TRELUSB.dll";
    problem.ProgramBits = programBits;
    problem.LibraryBits = libraryBits;
    return problem;
}

// The entries keep their order in the text: {"DIO_ReadAll", "DIO_Write1"} is expected as
// "DIO_ReadAll and DIO_Write1". The path differs from the one in the other builders, so these
// cases also show that the text takes the path from the problem.
LibraryProblem EntryMissing(std::vector<std::string> entries) {
    LibraryProblem problem;
    problem.Fault = LibraryFault::EntryMissing;
    problem.LibraryPath = "C:\\Windows\\system32\\TRELUSB.dll";
    problem.MissingEntries = std::move(entries);
    return problem;
}

// An empty systemError stands for a failure without a reason. The expected sentence then ends
// after "could not be loaded", with neither the colon nor an empty reason behind it.
LibraryProblem NotLoadable(std::string systemError) {
    LibraryProblem problem;
    problem.Fault = LibraryFault::NotLoadable;
    problem.LibraryPath = "C:\\Bench\\TRELUSB.dll";
    problem.SystemError = std::move(systemError);
    return problem;
}

// One row of the tables below: the problem and the program name go into the function under test,
// and the whole result must equal the expected text. The label serves only to identify the row
// when it fails.
struct TextCase {
    const char* label;
    const char* program;
    LibraryProblem problem;
    std::string expected;
};

// The texts name the program they are given wherever they name a program; IoBench's are fixed to the letter.
TEST(UsbLibraryProblem, EachCaseSaysWhatIsWrongAndWhatToDo) {
    // Adjacent literals join into one string, so the source line breaks inside a text mean nothing
    // and only a written \n starts a new line. The rows cover where the wording branches: one, two
    // or four missing entries ("function X", "functions X and Y", "functions W, X, Y and Z"), both
    // directions of the bitness mismatch, and a load error with and without a reason. The "kio"
    // rows repeat each fault under a second name, so a program name fixed in the text would fail.
    const TextCase cases[] = {
        {"not installed", "IoBench", NotInstalled({"C:\\Program Files\\IoBench", "C:\\Windows\\system32"}),
         "IoBench needs the board's USB library TRELUSB.dll, which is not installed.\n\n"
         "It was looked for in:\n"
         "C:\\Program Files\\IoBench\n"
         "C:\\Windows\\system32\n\n"
         "Install the board's software, then start IoBench again."},
        {"32-bit library for the 64-bit program", "IoBench", OtherBitness(64, 32),
         "The USB library C:\\Bench\\TRELUSB.dll is a 32-bit library. This is the 64-bit IoBench, which cannot use "
         "it.\n\n"
         "Use the 32-bit IoBench instead, or install the 64-bit TRELUSB.dll."},
        {"64-bit library for the 32-bit program", "IoBench", OtherBitness(32, 64),
         "The USB library C:\\Bench\\TRELUSB.dll is a 64-bit library. This is the 32-bit IoBench, which cannot use "
         "it.\n\n"
         "Use the 64-bit IoBench instead, or install the 32-bit TRELUSB.dll."},
        {"one entry missing", "IoBench", EntryMissing({"DIO_Write1"}),
         "The USB library C:\\Windows\\system32\\TRELUSB.dll lacks the function DIO_Write1, which IoBench needs. It "
         "may be an older or a different library of the same name.\n\n"
         "Install the board's current software, then start IoBench again."},
        {"two entries missing", "IoBench", EntryMissing({"DIO_ReadAll", "DIO_Write1"}),
         "The USB library C:\\Windows\\system32\\TRELUSB.dll lacks the functions DIO_ReadAll and DIO_Write1, which "
         "IoBench needs. It may be an older or a different library of the same name.\n\n"
         "Install the board's current software, then start IoBench again."},
        {"every entry missing", "IoBench", EntryMissing({"GetDevices", "QueryDeviceInfo", "DIO_ReadAll", "DIO_Write1"}),
         "The USB library C:\\Windows\\system32\\TRELUSB.dll lacks the functions GetDevices, QueryDeviceInfo, "
         "DIO_ReadAll and DIO_Write1, which IoBench needs. It may be an older or a different library of the same "
         "name.\n\n"
         "Install the board's current software, then start IoBench again."},
        {"not loadable", "IoBench", NotLoadable("Bad EXE format for TRELUSB.dll (error 193)"),
         "The USB library C:\\Bench\\TRELUSB.dll could not be loaded: Bad EXE format for TRELUSB.dll (error 193). "
         "It may be damaged, or a library it needs may be missing.\n\n"
         "Install the board's software again, then start IoBench again."},
        {"not loadable, no reason given", "IoBench", NotLoadable(""),
         "The USB library C:\\Bench\\TRELUSB.dll could not be loaded. It may be damaged, or a library it needs may "
         "be missing.\n\n"
         "Install the board's software again, then start IoBench again."},
        {"not installed, for another program", "kio", NotInstalled({"C:\\Tools"}),
         "kio needs the board's USB library TRELUSB.dll, which is not installed.\n\n"
         "It was looked for in:\n"
         "C:\\Tools\n\n"
         "Install the board's software, then start kio again."},
        {"other bitness, for another program", "kio", OtherBitness(64, 32),
         "The USB library C:\\Bench\\TRELUSB.dll is a 32-bit library. This is the 64-bit kio, which cannot use "
         "it.\n\n"
         "Use the 32-bit kio instead, or install the 64-bit TRELUSB.dll."},
        {"entry missing, for another program", "kio", EntryMissing({"DIO_Write1"}),
         "The USB library C:\\Windows\\system32\\TRELUSB.dll lacks the function DIO_Write1, which kio needs. It "
         "may be an older or a different library of the same name.\n\n"
         "Install the board's current software, then start kio again."},
        {"not loadable, for another program", "kio", NotLoadable(""),
         "The USB library C:\\Bench\\TRELUSB.dll could not be loaded. It may be damaged, or a library it needs may "
         "be missing.\n\n"
         "Install the board's software again, then start kio again."},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every row that differs, each with its
    // label.
    for (const TextCase& c : cases)
        EXPECT_EQ(board::UsbLibraryProblemText(c.problem, c.program), c.expected) << c.label;
}

// For a console: one line, the same sentences, the folders named in the sentence, "run" for "start".
TEST(UsbLibraryProblem, TheConsoleFormIsOneLineWithTheSameSentences) {
    // No expected text here contains a \n. The paragraph breaks of the long form become single
    // spaces, and the list of folders becomes "C:\Tools and C:\Windows\system32" within its
    // sentence. One row for each fault is enough, since the finer variants of the wording are
    // covered by the test above.
    const TextCase cases[] = {
        {"not installed", "kio", NotInstalled({"C:\\Tools", "C:\\Windows\\system32"}),
         "kio needs the board's USB library TRELUSB.dll, which is not installed. It was looked for in C:\\Tools and "
         "C:\\Windows\\system32. Install the board's software, then run kio again."},
        {"other bitness", "kio", OtherBitness(32, 64),
         "The USB library C:\\Bench\\TRELUSB.dll is a 64-bit library. This is the 32-bit kio, which cannot use it. "
         "Use the 64-bit kio instead, or install the 32-bit TRELUSB.dll."},
        {"entries missing", "kio", EntryMissing({"GetDevices", "DIO_Write1"}),
         "The USB library C:\\Windows\\system32\\TRELUSB.dll lacks the functions GetDevices and DIO_Write1, which kio "
         "needs. It may be an older or a different library of the same name. Install the board's current software, "
         "then run kio again."},
        {"not loadable", "kio", NotLoadable("Bad EXE format for TRELUSB.dll (error 193)"),
         "The USB library C:\\Bench\\TRELUSB.dll could not be loaded: Bad EXE format for TRELUSB.dll (error 193). "
         "It may be damaged, or a library it needs may be missing. Install the board's software again, then run kio "
         "again."},
    };
    // Calls the one-line function, not the multi-line one used above, with the same pair of
    // problem and program name.
    for (const TextCase& c : cases)
        EXPECT_EQ(board::UsbLibraryProblemLine(c.problem, c.program), c.expected) << c.label;
}

// The numbers are fixed here because whoever starts the program, such as a script, can tell the
// faults apart only by them. They run from 2 to 5, which keeps them clear of 0, the usual code for
// success, and of 1, the usual code for a general failure. A new fault needs a row and an unused
// number.
TEST(UsbLibraryProblem, EveryFaultEndsTheProgramWithAnExitCodeOfItsOwn) {
    const std::pair<LibraryFault, int> codes[] = {
        {LibraryFault::NotInstalled, 2},
        {LibraryFault::OtherBitness, 3},
        {LibraryFault::EntryMissing, 4},
        {LibraryFault::NotLoadable, 5},
    };
    // The fault is cast to int so that a failure message can name it by its number.
    for (const auto& [fault, code] : codes)
        EXPECT_EQ(board::UsbLibraryExitCode(fault), code) << "fault " << static_cast<int>(fault);
}

} // namespace
