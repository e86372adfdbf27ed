/*
 * Wraps stream and Win32 file calls for the tests: a whole file is read, written or swapped in one
 * call, and a folder is listed by name. The streams are opened in binary mode, so bytes pass
 * through without line-ending translation. Replacing builds on writing: the content goes to a
 * neighbouring file first, which is then renamed over the target, with retries while the rename
 * fails.
 */
#include "TestFiles.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

void ReplaceWholeFile(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".new";
    WriteWholeFile(temporary, content);
    // A reader that has the file open without FILE_SHARE_DELETE holds the rename off for a moment.
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        if (GetTickCount64() > deadline)
            throw std::runtime_error("cannot replace " + path + " (error " + std::to_string(GetLastError()) + ")");
        Sleep(1);
    }
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The pattern is plain concatenation, hence the separator the folder must end in: "C:\T\"
    // becomes "C:\T\*".
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..")
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // The order in which Windows returns names depends on the file system, so sorting is what lets
    // callers compare lists.
    std::sort(names.begin(), names.end());
    return names;
}

bool MakeUnwritable(const std::string& path) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // Opening for writing decides the result, since the attribute does not bind every user;
    // OPEN_EXISTING keeps the probe from creating or emptying the file.
    HANDLE probe = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return true;
    CloseHandle(probe);
    return false;
}

std::vector<std::string> FilesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}
