/*
 * Works out why a library could not be used and fills a LibraryProblem for the caller to report.
 * DiagnoseLoadFailure is for a load that failed and goes from the plainest cause to the vaguest:
 * no such file, built for another bitness, and otherwise the system's own error.
 * EntryMissingProblem is for a library that did load but lacks entries.
 */
#include "platform/LibraryProblem.h"

#include "platform/ImageBitness.h"
#include "platform/SystemFolders.h"
#include "platform/SystemMessage.h"

namespace platform {

std::string SystemErrorText(DWORD error, const std::string& fileName) {
    std::string text = SystemMessage(error);
    // System messages may hold "%1" where the file name belongs. The search goes on behind the
    // inserted name, so a name that itself contains "%1" cannot make the loop endless.
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + fileName.size()))
        text.replace(at, 2, fileName);
    return (text.empty() ? std::string() : text + " ") + "(error " + std::to_string(error) + ")";
}

LibraryProblem DiagnoseLoadFailure(const std::string& fileName, const std::vector<std::string>& folders,
                                   DWORD loadError) {
    LibraryProblem problem;
    problem.ProgramBits = ProgramBits;
    // The first folder that has the file wins, so the order of the folders decides which copy is
    // examined.
    for (const std::string& folder : folders) {
        if (FileExists(PathInFolder(folder, fileName))) {
            problem.LibraryPath = PathInFolder(folder, fileName);
            break;
        }
    }
    if (problem.LibraryPath.empty()) {
        problem.Fault = LibraryFault::NotInstalled;
        problem.SearchedFolders = folders;
        return problem;
    }
    const int libraryBits = ImageBitsOfFile(problem.LibraryPath);
    // 0 means the bitness could not be told, which proves no mismatch, so such a file falls
    // through to the system's error.
    if (libraryBits != 0 && libraryBits != ProgramBits) {
        problem.Fault = LibraryFault::OtherBitness;
        problem.LibraryBits = libraryBits;
        return problem;
    }
    problem.Fault = LibraryFault::NotLoadable;
    problem.SystemError = SystemErrorText(loadError, fileName);
    return problem;
}

LibraryProblem EntryMissingProblem(HMODULE library, const std::string& fileName,
                                   std::vector<std::string> missingEntries) {
    LibraryProblem problem;
    problem.Fault = LibraryFault::EntryMissing;
    problem.ProgramBits = ProgramBits;
    const std::string path = ModulePath(library);
    problem.LibraryPath = path.empty() ? fileName : path;
    problem.MissingEntries = std::move(missingEntries);
    return problem;
}

} // namespace platform
