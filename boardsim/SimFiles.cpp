#include "SimFiles.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace boardsim {

namespace {

constexpr char configVariable[] = "TRELUSB_SIM";
constexpr char configBesideLibrary[] = "TRELUSB.sim";

std::string folderOf(const std::string& path) {
    size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool isAbsolute(const std::string& path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// The module that holds this code, i.e. TRELUSB.dll.
std::string libraryPath() {
    HMODULE library = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&libraryPath), &library);
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(library, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

} // namespace

std::string locateConfigFile() {
    char value[MAX_PATH];
    DWORD length = GetEnvironmentVariableA(configVariable, value, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        return std::string(value, length);
    return folderOf(libraryPath()) + configBesideLibrary;
}

std::string locateStateFile(const std::string& configFile, const std::string& statePathInConfig) {
    if (statePathInConfig.empty())
        return configFile + ".state";
    return besideConfig(configFile, statePathInConfig);
}

std::string besideConfig(const std::string& configFile, const std::string& pathInConfig) {
    if (isAbsolute(pathInConfig))
        return pathInConfig;
    return folderOf(configFile) + pathInConfig;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool replaceFile(const std::string& path, const std::string& content) {
    std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(content.data(), static_cast<std::streamsize>(content.size())) || !file.flush()) {
            file.close();
            DeleteFileA(temporary.c_str());
            return false;
        }
    }
    if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

void appendLine(const std::string& path, const std::string& line) {
    std::ofstream(path, std::ios::binary | std::ios::app) << line << '\n';
}

} // namespace boardsim
