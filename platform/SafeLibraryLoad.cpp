#include "platform/SafeLibraryLoad.h"

#include "platform/SystemFolders.h"

namespace platform {

std::vector<std::string> LibrarySearchFolders() {
    std::vector<std::string> folders;
    for (const std::string& folder : {ProgramFolder(), SystemFolder()}) {
        if (!folder.empty())
            folders.push_back(folder);
    }
    return folders;
}

HMODULE LoadFromProgramOrSystemFolder(const std::string& fileName, LibraryLoader load) {
    HMODULE library = load(fileName.c_str(), nullptr, ProgramAndSystemFolderSearch);
    if (library || GetLastError() != ERROR_INVALID_PARAMETER)
        return library;
    return LoadFromFolders(fileName, LibrarySearchFolders(), load);
}

HMODULE LoadFromFolders(const std::string& fileName, const std::vector<std::string>& folders, LibraryLoader load) {
    for (const std::string& folder : folders) {
        const std::string path = PathInFolder(folder, fileName);
        if (!FileExists(path))
            continue;
        // The library's own dependencies are still looked for by the system's standard search, which on the systems
        // that come here includes the current folder; taking the current folder out of it is the one thing this
        // process-wide setting does, and it is the only way these systems offer. The altered search path then looks
        // for the dependencies beside the library first.
        SetDllDirectoryA("");
        return load(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

LoadedLibrary LoadLibraryOrTellWhy(const std::string& fileName, LibraryLoader load) {
    LoadedLibrary loaded;
    loaded.Module = LoadFromProgramOrSystemFolder(fileName, load);
    if (!loaded.Module) {
        const DWORD loadError = GetLastError();
        loaded.Problem = DiagnoseLoadFailure(fileName, LibrarySearchFolders(), loadError);
    }
    return loaded;
}

} // namespace platform
