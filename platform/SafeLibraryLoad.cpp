#include "platform/SafeLibraryLoad.h"

#include "platform/ImageImports.h"
#include "platform/SystemFolders.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Names the loader resolves to system libraries itself (API sets), never by a search of folders.
bool IsApiSetName(const std::string& name) {
    return _strnicmp(name.c_str(), "api-ms-", 7) == 0 || _strnicmp(name.c_str(), "ext-ms-", 7) == 0;
}

// Whether the loader meets every library that the image at `path` imports, and those that they import in turn, in
// `folder` (the image's own, which the altered search looks in first), in the system folder, as an API set or as a
// library this process has loaded already: where none holds one, the altered search would go on to the current folder
// and PATH. An image whose imports cannot be read is left to the loader to judge.
bool DependenciesFoundInSafeFolders(const std::string& path, const std::string& folder,
                                    std::vector<std::string>& checked) {
    const std::optional<std::vector<std::string>> imports = ImportedLibrariesOfFile(path);
    if (!imports)
        return true;
    const std::string systemFolder = SystemFolder();
    for (const std::string& name : *imports) {
        // In the order the loader takes them.
        if (IsApiSetName(name) || GetModuleHandleA(name.c_str()))
            continue;
        const std::string beside = PathInFolder(folder, name);
        if (FileExists(beside)) {
            const bool seen = std::any_of(checked.begin(), checked.end(), [&](const std::string& done) {
                return lstrcmpiA(done.c_str(), beside.c_str()) == 0;
            });
            if (seen)
                continue;
            checked.push_back(beside);
            if (!DependenciesFoundInSafeFolders(beside, folder, checked))
                return false;
            continue;
        }
        if (systemFolder.empty() || !FileExists(PathInFolder(systemFolder, name)))
            return false;
    }
    return true;
}

} // namespace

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
        // after those in the current folder and on PATH. Without a process-wide setting that takes those out, a
        // library whose dependencies are not all in the first two is not loaded.
        std::vector<std::string> checked{path};
        if (!DependenciesFoundInSafeFolders(path, folder, checked)) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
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
