#include "board/UsbLibraryProblem.h"

#include "board/UsbLibrary.h"

#include <vector>

namespace board {

namespace {

using platform::LibraryFault;
using platform::LibraryProblem;

std::string Bitness(int bits) {
    return std::to_string(bits) + "-bit";
}

// "A", "A and B", "A, B and C".
std::string ListInProse(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string NotInstalledText(const LibraryProblem& problem, const std::string& program) {
    std::string text = program + " needs the board's USB library " + UsbLibraryFileName +
                       ", which is not installed.\n\nIt was looked for in:\n";
    for (const std::string& folder : problem.SearchedFolders)
        text += folder + "\n";
    return text + "\nInstall the board's software, then start " + program + " again.";
}

std::string OtherBitnessText(const LibraryProblem& problem, const std::string& program) {
    return "The USB library " + problem.LibraryPath + " is a " + Bitness(problem.LibraryBits) +
           " library. This is the " + Bitness(problem.ProgramBits) + " " + program +
           ", which cannot use it.\n\nUse the " + Bitness(problem.LibraryBits) + " " + program +
           " instead, or install the " + Bitness(problem.ProgramBits) + " " + UsbLibraryFileName + ".";
}

std::string EntryMissingText(const LibraryProblem& problem, const std::string& program) {
    const char* functions = problem.MissingEntries.size() == 1 ? "function " : "functions ";
    return "The USB library " + problem.LibraryPath + " lacks the " + functions + ListInProse(problem.MissingEntries) +
           ", which " + program + " needs. It may be an older or a different library of the same name.\n\n" +
           "Install the board's current software, then start " + program + " again.";
}

std::string NotLoadableText(const LibraryProblem& problem, const std::string& program) {
    std::string text = "The USB library " + problem.LibraryPath + " could not be loaded";
    text += problem.SystemError.empty() ? "." : ": " + problem.SystemError + ".";
    return text + " It may be damaged, or a library it needs may be missing.\n\nInstall the board's software " +
           "again, then start " + program + " again.";
}

} // namespace

std::string UsbLibraryProblemText(const LibraryProblem& problem, const std::string& programName) {
    switch (problem.Fault) {
    case LibraryFault::NotInstalled:
        return NotInstalledText(problem, programName);
    case LibraryFault::OtherBitness:
        return OtherBitnessText(problem, programName);
    case LibraryFault::EntryMissing:
        return EntryMissingText(problem, programName);
    case LibraryFault::NotLoadable:
        return NotLoadableText(problem, programName);
    }
    return NotLoadableText(problem, programName);
}

int UsbLibraryExitCode(LibraryFault fault) {
    switch (fault) {
    case LibraryFault::NotInstalled:
        return 2;
    case LibraryFault::OtherBitness:
        return 3;
    case LibraryFault::EntryMissing:
        return 4;
    case LibraryFault::NotLoadable:
        return 5;
    }
    return 5;
}

} // namespace board
