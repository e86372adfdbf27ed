#include "driverbinding/SafeLibraryLoad.h"

#include <string>

namespace driverbinding {

namespace {

// Grows the buffer until the whole text fits: a path may be longer than MAX_PATH.
template <typename Query> std::string QueryText(Query query) {
    std::string text(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = query(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0)
            return std::string();
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        if (text.size() >= 32768)
            return std::string();
        text.resize(text.size() * 2);
    }
}

std::string ProgramFolder() {
    const std::string program =
        QueryText([](char* buffer, DWORD size) { return GetModuleFileNameA(nullptr, buffer, size); });
    const std::string::size_type separator = program.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : program.substr(0, separator + 1);
}

std::string SystemFolder() {
    const std::string folder = QueryText([](char* buffer, DWORD size) { return GetSystemDirectoryA(buffer, size); });
    if (folder.empty() || folder.back() == '\\')
        return folder;
    return folder + "\\";
}

} // namespace

HMODULE LoadFromProgramOrSystemFolder(const char* fileName, LibraryLoader load) {
    HMODULE library = load(fileName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library || GetLastError() != ERROR_INVALID_PARAMETER)
        return library;
    // A full path makes the loader take exactly that file and search nowhere else for it.
    for (const std::string& folder : {ProgramFolder(), SystemFolder()}) {
        if (folder.empty())
            continue;
        library = load((folder + fileName).c_str(), nullptr, 0);
        if (library)
            return library;
    }
    return nullptr;
}

} // namespace driverbinding
