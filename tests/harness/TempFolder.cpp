/*
 * Makes a uniquely named folder in the constructor and deletes it with its contents in the
 * destructor. The stored path ends in a backslash, which the recursive removal relies on when it
 * appends names and the search pattern.
 */
#include "harness/TempFolder.h"

#include <windows.h>

#include <stdexcept>

namespace harness {

namespace {

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these two entries would recurse into the same folder or its parent.
            if (name == "." || name == "..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + name + "\\");
            else
                DeleteFileA((folder + name).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // RemoveDirectoryA removes only empty folders, so the contents go first.
    RemoveDirectoryA(folder.c_str());
}

} // namespace

TempFolder::TempFolder(const char* prefix) {
    char temp[MAX_PATH];
    char unique[MAX_PATH];
    // A unique file name becomes the folder's name.
    if (!GetTempPathA(MAX_PATH, temp) || !GetTempFileNameA(temp, prefix, 0, unique))
        throw std::runtime_error("no temporary name");
    // GetTempFileNameA with 0 creates the file, which would block a folder of the same name.
    DeleteFileA(unique);
    if (!CreateDirectoryA(unique, nullptr))
        throw std::runtime_error("cannot create the temporary folder");
    path_ = std::string(unique) + "\\";
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

} // namespace harness
