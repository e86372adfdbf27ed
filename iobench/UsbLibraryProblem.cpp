/*
 * Turns a TUsbLibraryProblem into the text shown to the user, and its fault into an exit code.
 * UsbLibraryProblemText picks one builder by Fault, and each builder reads just the fields that
 * belong to that fault, so Fault and fields have to be filled in together. Both switches end in a
 * fallback that treats any other value like ulNotLoadable, which keeps text and exit code in step.
 */
#include "UsbLibraryProblem.h"

const char* const UsbLibraryFileName = "TRELUSB.dll";

namespace {

const char* const ProgramName = "IoBench";

std::string Bitness(int bits) {
    return std::to_string(bits) + "-bit";
}

// "A", "A and B", "A, B and C".
std::string ListInProse(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        // The separator goes before each item but the first: of three items the second gets ", "
        // and the third, where i + 1 equals the size, gets " and ". An empty list gives an empty
        // text.
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string NotInstalledText(const TUsbLibraryProblem& problem) {
    std::string text = std::string(ProgramName) + " needs the board's USB library " + UsbLibraryFileName +
                       ", which is not installed.\n\nIt was looked for in:\n";
    for (const std::string& folder : problem.SearchedFolders)
        text += folder + "\n";
    return text + "\nInstall the board's software, then start " + ProgramName + " again.";
}

std::string OtherBitnessText(const TUsbLibraryProblem& problem) {
    // The advice crosses the two numbers: a 32-bit library met by the 64-bit program suggests the
    // 32-bit program or a 64-bit library.
    return "The USB library " + problem.LibraryPath + " is a " + Bitness(problem.LibraryBits) +
           " library. This is the " + Bitness(problem.ProgramBits) + " " + ProgramName +
           ", which cannot use it.\n\nUse the " + Bitness(problem.LibraryBits) + " " + ProgramName +
           " instead, or install the " + Bitness(problem.ProgramBits) + " " + UsbLibraryFileName + ".";
}

std::string EntryMissingText(const TUsbLibraryProblem& problem) {
    const char* functions = problem.MissingEntries.size() == 1 ? "function " : "functions ";
    return "The USB library " + problem.LibraryPath + " lacks the " + functions + ListInProse(problem.MissingEntries) +
           ", which " + ProgramName + " needs. It may be an older or a different library of the same name.\n\n" +
           "Install the board's current software, then start " + ProgramName + " again.";
}

std::string NotLoadableText(const TUsbLibraryProblem& problem) {
    std::string text = "The USB library " + problem.LibraryPath + " could not be loaded";
    // The full stop is added here, so SystemError has to come without one; when it is empty the
    // colon goes too.
    text += problem.SystemError.empty() ? "." : ": " + problem.SystemError + ".";
    return text + " It may be damaged, or a library it needs may be missing.\n\nInstall the board's software " +
           "again, then start " + ProgramName + " again.";
}

} // namespace

std::string UsbLibraryProblemText(const TUsbLibraryProblem& problem) {
    switch (problem.Fault) {
    case TUsbLibraryFault::ulNotInstalled:
        return NotInstalledText(problem);
    case TUsbLibraryFault::ulOtherBitness:
        return OtherBitnessText(problem);
    case TUsbLibraryFault::ulEntryMissing:
        return EntryMissingText(problem);
    case TUsbLibraryFault::ulNotLoadable:
        return NotLoadableText(problem);
    }
    return NotLoadableText(problem);
}

int UsbLibraryExitCode(TUsbLibraryFault fault) {
    switch (fault) {
    case TUsbLibraryFault::ulNotInstalled:
        return 2;
    case TUsbLibraryFault::ulOtherBitness:
        return 3;
    case TUsbLibraryFault::ulEntryMissing:
        return 4;
    case TUsbLibraryFault::ulNotLoadable:
        return 5;
    }
    return 5;
}
