#include "ServiceLocations.h"

#include "kio/CommandError.h"

#include "board/CodePages.h"
#include "platform/SafeLibraryLoad.h"

#include <shlobj.h>

namespace kio::service {

namespace {

using FolderPathFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);

std::string SystemFolderPath(int folder) {
    static const FolderPathFunction folderPath = [] {
        const HMODULE shell = platform::LoadSystemLibrary("shell32.dll");
        return shell ? platform::LookUpEntry<FolderPathFunction>(shell, "SHGetFolderPathW") : nullptr;
    }();
    wchar_t path[MAX_PATH] = {};
    if (!folderPath || FAILED(folderPath(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)))
        throw CommandError(ExitServiceFailed, "the system does not tell where its program and data folders are");
    return board::Utf16ToUtf8(path);
}

} // namespace

ServiceLocations InstalledLocations() {
    ServiceLocations locations;
    locations.ProgramFolder = SystemFolderPath(CSIDL_PROGRAM_FILES) + "\\Korvel USB IO\\Service";
    locations.DataFolder = SystemFolderPath(CSIDL_COMMON_APPDATA) + "\\Korvel USB IO";
    locations.LogFolder = locations.DataFolder + "\\logs";
    return locations;
}

ServiceLocations RunningLocations(const std::string& configuration) {
    ServiceLocations locations;
    wchar_t program[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameW(nullptr, program, static_cast<DWORD>(std::size(program)));
    const std::string path = length > 0 && length < std::size(program) ? board::Utf16ToUtf8(program) : "";
    locations.ProgramFolder =
        path.substr(0, path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\'));
    const size_t slash = configuration.find_last_of("\\/");
    locations.DataFolder = slash == std::string::npos ? "." : configuration.substr(0, slash);
    locations.LogFolder = locations.DataFolder + "\\logs";
    return locations;
}

} // namespace kio::service
