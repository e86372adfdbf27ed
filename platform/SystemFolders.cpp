#include "platform/SystemFolders.h"

namespace platform {

namespace {

// The longest path the system handles at all.
constexpr DWORD LongestPath = 32768;

// Asks again with a larger buffer until the whole text fits, since a path may be longer than MAX_PATH. `query` takes
// a buffer and its size and returns the length written, or at least the size when the text did not fit.
template <typename Query> std::string GrowingText(Query query) {
    std::string text(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = query(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0)
            return std::string();
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        if (text.size() >= LongestPath)
            return std::string();
        text.resize(text.size() * 2);
    }
}

// A trailing separator goes ("C:\Tools\" gives "C:\Tools"); a drive's root keeps it ("C:\").
std::string WithoutTrailingSeparator(std::string folder) {
    if (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

} // namespace

std::string ModulePath(HMODULE module) {
    return GrowingText([module](char* buffer, DWORD size) { return GetModuleFileNameA(module, buffer, size); });
}

std::string ProgramPath() {
    return ModulePath(nullptr);
}

std::string ProgramFolder() {
    const std::string program = ProgramPath();
    const std::string::size_type separator = program.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : WithoutTrailingSeparator(program.substr(0, separator + 1));
}

std::string SystemFolder() {
    std::string folder;
    // A 32-bit program on 64-bit Windows gets its system libraries from there; on 32-bit Windows the call fails.
    if (ProgramBits == 32)
        folder = GrowingText([](char* buffer, DWORD size) { return GetSystemWow64DirectoryA(buffer, size); });
    if (folder.empty())
        folder = GrowingText([](char* buffer, DWORD size) { return GetSystemDirectoryA(buffer, size); });
    return WithoutTrailingSeparator(folder);
}

std::string PathInFolder(const std::string& folder, const std::string& fileName) {
    return folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\") + fileName;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace platform
