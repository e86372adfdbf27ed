#include "SimFiles.h"

#include <windows.h>

#include <map>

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

ULONGLONG hundredNanoseconds(const FILETIME& time) {
    return static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// A file's or folder's size and last-write time, which change with its content.
struct Stamp {
    ULONGLONG lastWrite;
    ULONGLONG size;

    bool operator==(const Stamp& other) const { return lastWrite == other.lastWrite && size == other.size; }
    // Written long enough ago that a later change would show as a later last-write time.
    bool settled() const {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        return hundredNanoseconds(now) > lastWrite + settledAfterMs * 10000ULL;
    }
};

std::optional<Stamp> stampOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attributes))
        return std::nullopt;
    return Stamp{hundredNanoseconds(attributes.ftLastWriteTime),
                 static_cast<ULONGLONG>(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow};
}

// "C:\\Bench\\" as "C:\\Bench"; a drive's root keeps its separator.
std::string withoutSeparator(const std::string& folder) {
    const bool root = folder.size() <= 1 || (folder.size() == 3 && folder[1] == ':');
    return !root && (folder.back() == '\\' || folder.back() == '/') ? folder.substr(0, folder.size() - 1) : folder;
}

// Writes the content into the file, created anew (CREATE_ALWAYS) or added at its end (OPEN_ALWAYS). Win32 calls rather
// than file streams, which would bring the stream library's start-up into every program that loads the library.
bool writeAll(const std::string& path, const std::string& content, DWORD creation) {
    HANDLE file = CreateFileA(path.c_str(), creation == OPEN_ALWAYS ? FILE_APPEND_DATA : GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, creation,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                    written == content.size();
    return CloseHandle(file) && ok;
}

// The module that holds this code, i.e. TRELUSB.dll.
std::string findLibraryPath() {
    HMODULE library = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&findLibraryPath), &library);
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
    // The library does not move while it is loaded.
    static const std::string libraryPath = findLibraryPath();
    return folderOf(libraryPath) + configBesideLibrary;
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
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string content;
    char chunk[4096];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ReadFile(file, chunk, sizeof chunk, &read, nullptr)) && read > 0)
        content.append(chunk, read);
    CloseHandle(file);
    return ok ? std::optional<std::string>(content) : std::nullopt;
}

std::optional<std::string> readWhenChanged(const std::string& path) {
    // What this process last saw of a file; for one that did not exist, its folder's last-write time then.
    struct Seen {
        bool exists;
        Stamp stamp;
        std::string content;
    };
    // The exports hold their lock around every call, so the cache needs none of its own.
    static std::map<std::string, Seen> seen;

    auto known = seen.find(path);
    // A file comes into a folder only through an entry made there, which changes the folder's last-write time; looking
    // at an existing folder costs less than looking for a missing file.
    const std::string folder = withoutSeparator(folderOf(path));
    if (known != seen.end() && !known->second.exists) {
        const std::optional<Stamp> folderStamp = stampOf(folder);
        if (folderStamp && folderStamp->settled() && *folderStamp == known->second.stamp)
            return std::nullopt;
    }
    const std::optional<Stamp> stamp = stampOf(path);
    if (!stamp) {
        const std::optional<Stamp> folderStamp = stampOf(folder);
        if (folderStamp)
            seen[path] = Seen{false, *folderStamp, std::string()};
        else
            seen.erase(path);
        return std::nullopt;
    }
    if (known != seen.end() && known->second.exists && stamp->settled() && *stamp == known->second.stamp)
        return known->second.content;
    std::optional<std::string> content = readWholeFile(path);
    if (content)
        seen[path] = Seen{true, *stamp, *content};
    else
        seen.erase(path);
    return content;
}

bool replaceFile(const std::string& path, const std::string& content) {
    std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    if (!writeAll(temporary, content, CREATE_ALWAYS)) {
        DeleteFileA(temporary.c_str());
        return false;
    }
    if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

void appendLine(const std::string& path, const std::string& line) {
    writeAll(path, line + '\n', OPEN_ALWAYS);
}

} // namespace boardsim
