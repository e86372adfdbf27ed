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
        // The altered search looks for the library's dependencies beside it first, then in the system folders, and
        // only after those in the current folder (the safe search order every supported system has by default).
        return load(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadSystemLibrary(const std::string& fileName, LibraryLoader load) {
    HMODULE library = load(fileName.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library || GetLastError() != ERROR_INVALID_PARAMETER)
        return library;
    const std::string systemFolder = SystemFolder();
    if (systemFolder.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return LoadFromFolders(fileName, {systemFolder}, load);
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
