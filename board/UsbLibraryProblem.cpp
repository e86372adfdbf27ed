/*
 * Turns a library problem into a text for the user and into an exit code. Both public text
 * functions go through ProblemText, which picks the builder for the fault and hands it a Wording;
 * the sentences are thus shared, and message box and console differ only in breaks, folder list
 * and verb. Each builder reads just the fields of the problem that belong to its fault, so these
 * must be filled in for that fault.
 */
#include "board/UsbLibraryProblem.h"

#include "board/Prose.h"
#include "board/UsbLibrary.h"

#include <vector>

namespace board {

namespace {

using platform::LibraryFault;
using platform::LibraryProblem;

std::string Bitness(int bits) {
    return std::to_string(bits) + "-bit";
}

// How a text is laid out: for a message box in paragraphs, the folders a line each; for a console on one line.
struct Wording {
    // Stands between two sentences and is the only separator there, so the text before it ends
    // with its full stop and without a blank.
    const char* ParagraphBreak;
    bool FoldersOnLinesOfTheirOwn;
    // What a user does with the program: starts it from a shortcut, runs it from a prompt.
    const char* Start;
};

// With the console's single blank the paragraphs run on as ordinary sentences on one line.
const Wording MessageBoxWording{"\n\n", true, "start"};
const Wording ConsoleWording{" ", false, "run"};

std::string NotInstalledText(const LibraryProblem& problem, const std::string& program, const Wording& wording) {
    std::string text = program + " needs the board's USB library " + UsbLibraryFileName + ", which is not installed." +
                       wording.ParagraphBreak + "It was looked for in";
    // The message box gets a colon and then a line for each folder, with no full stop after the
    // last; the console gets the folders inside the sentence, which then needs its full stop.
    if (wording.FoldersOnLinesOfTheirOwn) {
        text += ":";
        for (const std::string& folder : problem.SearchedFolders)
            text += "\n" + folder;
    } else {
        text += " " + ListInProse(problem.SearchedFolders) + ".";
    }
    return text + wording.ParagraphBreak + "Install the board's software, then " + wording.Start + " " + program +
           " again.";
}

std::string OtherBitnessText(const LibraryProblem& problem, const std::string& program, const Wording& wording) {
    // The two remedies use opposite bit counts. With a 64-bit library and a 32-bit program, the
    // user is told to use the 64-bit program or to install the 32-bit library.
    return "The USB library " + problem.LibraryPath + " is a " + Bitness(problem.LibraryBits) +
           " library. This is the " + Bitness(problem.ProgramBits) + " " + program + ", which cannot use it." +
           wording.ParagraphBreak + "Use the " + Bitness(problem.LibraryBits) + " " + program +
           " instead, or install the " + Bitness(problem.ProgramBits) + " " + UsbLibraryFileName + ".";
}

std::string EntryMissingText(const LibraryProblem& problem, const std::string& program, const Wording& wording) {
    // Only a count of exactly one takes the singular.
    const char* functions = problem.MissingEntries.size() == 1 ? "function " : "functions ";
    return "The USB library " + problem.LibraryPath + " lacks the " + functions + ListInProse(problem.MissingEntries) +
           ", which " + program + " needs. It may be an older or a different library of the same name." +
           wording.ParagraphBreak + "Install the board's current software, then " + wording.Start + " " + program +
           " again.";
}

std::string NotLoadableText(const LibraryProblem& problem, const std::string& program, const Wording& wording) {
    std::string text = "The USB library " + problem.LibraryPath + " could not be loaded";
    // The full stop is added here, so SystemError is expected without one; when it is empty the
    // sentence ends after "loaded".
    text += problem.SystemError.empty() ? "." : ": " + problem.SystemError + ".";
    return text + " It may be damaged, or a library it needs may be missing." + wording.ParagraphBreak +
           "Install the board's software again, then " + wording.Start + " " + program + " again.";
}

std::string ProblemText(const LibraryProblem& problem, const std::string& program, const Wording& wording) {
    // Without a default label, a compiler that warns about unhandled enumerators can point here
    // when a fault is added.
    switch (problem.Fault) {
    case LibraryFault::NotInstalled:
        return NotInstalledText(problem, program, wording);
    case LibraryFault::OtherBitness:
        return OtherBitnessText(problem, program, wording);
    case LibraryFault::EntryMissing:
        return EntryMissingText(problem, program, wording);
    case LibraryFault::NotLoadable:
        return NotLoadableText(problem, program, wording);
    }
    // Reached only by a value outside the four enumerators, which gets the most general text.
    return NotLoadableText(problem, program, wording);
}

} // namespace

std::string UsbLibraryProblemText(const LibraryProblem& problem, const std::string& programName) {
    return ProblemText(problem, programName, MessageBoxWording);
}

std::string UsbLibraryProblemLine(const LibraryProblem& problem, const std::string& programName) {
    return ProblemText(problem, programName, ConsoleWording);
}

int UsbLibraryExitCode(LibraryFault fault) {
    // Callers of the program may depend on these numbers, so a new fault needs a number of its own
    // rather than a shift of the others.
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
    // The same fallback as in ProblemText: an unknown value counts as not loadable in both, so
    // text and exit code agree.
    return 5;
}

} // namespace board
